#!/usr/bin/env bash
# With French regional settings the program speaks French: the task editor
# opens as "Ajouter une tâche", the list's and the tree's context menus
# open, and a task added with the priority shown as "Moyenne" is stored as
# "Medium", as every installation stores it. With E2E_SHOTS set, the main
# window, its menus and the editor are kept as pictures there.
source "$(dirname "$0")/lib.sh"
export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 LANGUAGE=fr
e2e_speaks fr 'Ajouter une tâche' 'Laver les vitres'
echo "PASS"
