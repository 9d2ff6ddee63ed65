#!/usr/bin/env bash
# With German regional settings the program speaks German: the task editor
# opens as "Aufgabe hinzufügen", and a task added with the priority shown
# as "Mittel" is stored as "Medium", as every installation stores it.
source "$(dirname "$0")/lib.sh"
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de

e2e_start_display
e2e_start_app

# Typed in ASCII: xdotool cannot always type letters the keyboard map lacks.
e2e_add_task "$E2E_WINDOW" 'Fenster putzen' 'Aufgabe hinzufügen'
e2e_wait_for "! xdotool search --onlyvisible --name '^Aufgabe hinzufügen\$'" 100 || e2e_fail "OK did not close the editor"

e2e_close_app || e2e_fail "the program did not end cleanly"
sep=My_Separatora12
e2e_expect_eq "$(e2e_stored '1_Root_1')" "Fenster putzen${sep}Medium${sep}General${sep}${sep}${sep}My_Separatora08" "the stored task"
e2e_expect_eq "$(e2e_stored 'Task Types')" 'General;Idea;Personal;Work;' "the stored task types"
echo "PASS"
