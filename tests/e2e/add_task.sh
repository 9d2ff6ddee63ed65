#!/usr/bin/env bash
# A new user adds a first task: "Add Task", type the text, Enter for OK,
# close. The store then holds that one task under the first category, with
# the editor's defaults, and the task types.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_app

e2e_add_task "$E2E_WINDOW" 'Water the plants' 'Add Task'
e2e_wait_for "! xdotool search --onlyvisible --name '^Add Task\$'" 100 || e2e_fail "OK did not close the editor"

e2e_close_app || e2e_fail "the program did not end cleanly"
sep=My_Separatora12
e2e_expect_eq "$(e2e_stored '1_Root_1')" "Water the plants${sep}Medium${sep}General${sep}${sep}${sep}My_Separatora08" "the stored task"
e2e_expect_eq "$(e2e_stored 'Task Types')" 'General;Idea;Personal;Work;' "the stored task types"
echo "PASS"
