#!/usr/bin/env bash
# With German regional settings the program speaks German: the task editor
# opens as "Aufgabe hinzufügen", the list's and the tree's context menus
# open, and a task added with the priority shown as "Mittel" is stored as
# "Medium", as every installation stores it. With E2E_SHOTS set, the main
# window, its menus and the editor are kept as pictures there.
source "$(dirname "$0")/lib.sh"
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de

e2e_start_display
e2e_start_app
e2e_shot de-main

# The list at 280,30 (456 by 169), the tree at 8,30 (264 by 250): the
# tree's click lands below its categories, so the selection stays.
e2e_context_menu "$E2E_WINDOW" 400 120 de-list-menu
e2e_context_menu "$E2E_WINDOW" 100 240 de-tree-menu

# "Add Task" at 280,205, 256 by 27.
xdotool mousemove --window "$E2E_WINDOW" 408 218 click 1
e2e_wait_for "xdotool search --onlyvisible --name '^Aufgabe hinzufügen\$'" 100 || e2e_fail "the task editor did not open in German"
editor=$(xdotool search --onlyvisible --name '^Aufgabe hinzufügen$' | head -n 1)
xdotool windowactivate --sync "$editor" 2>/dev/null || true
# The due date's check box at 60,96, 112 by 25, shows the date's status.
xdotool mousemove --window "$editor" 70 108 click 1
e2e_shot de-editor
xdotool mousemove --window "$editor" 70 108 click 1
# Typed in ASCII: xdotool cannot always type letters the keyboard map lacks.
xdotool mousemove --window "$editor" 200 16 click 1
xdotool type --delay 20 'Fenster putzen'
xdotool key Return
e2e_wait_for "! xdotool search --onlyvisible --name '^Aufgabe hinzufügen\$'" 100 || e2e_fail "OK did not close the editor"

e2e_close_app || e2e_fail "the program did not end cleanly"
sep=My_Separatora12
e2e_expect_eq "$(e2e_stored '1_Root_1')" "Fenster putzen${sep}Medium${sep}General${sep}${sep}${sep}My_Separatora08" "the stored task"
e2e_expect_eq "$(e2e_stored 'Task Types')" 'General;Idea;Personal;Work;' "the stored task types"
echo "PASS"
