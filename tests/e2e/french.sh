#!/usr/bin/env bash
# With French regional settings the program speaks French: the task editor
# opens as "Ajouter une tâche", the list's and the tree's context menus
# open, and a task added with the priority shown as "Moyenne" is stored as
# "Medium", as every installation stores it. With E2E_SHOTS set, the main
# window, its menus and the editor are kept as pictures there.
source "$(dirname "$0")/lib.sh"
e2e_language fr
e2e_speaks fr 'Ajouter une tâche' 'Laver les vitres'
echo "PASS"
