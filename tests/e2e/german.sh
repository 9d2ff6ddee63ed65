#!/usr/bin/env bash
# With German regional settings the program speaks German: the task editor
# opens as "Aufgabe hinzufügen", the list's and the tree's context menus
# open, and a task added with the priority shown as "Mittel" is stored as
# "Medium", as every installation stores it. With E2E_SHOTS set, the main
# window, its menus and the editor are kept as pictures there.
source "$(dirname "$0")/lib.sh"
e2e_language de
e2e_speaks de 'Aufgabe hinzufügen' 'Fenster putzen'
echo "PASS"
