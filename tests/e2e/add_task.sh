#!/usr/bin/env bash
# A new user adds a first task: "Add Task", type the text, Enter for OK,
# close. The store then holds that one task under the first category, with
# the editor's defaults, and the task types.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_app

# "Add Task" sits at 280,205 (256 by 27) in the main window.
xdotool mousemove --window "$E2E_WINDOW" 408 218 click 1
e2e_wait_for "xdotool search --onlyvisible --name '^Add Task\$'" 100 || e2e_fail "the task editor did not open"
editor=$(xdotool search --onlyvisible --name '^Add Task$' | head -n 1)
xdotool windowactivate --sync "$editor" 2>/dev/null || true
# The task text box has the focus when the editor opens.
xdotool type --delay 20 'Water the plants'
xdotool key Return
e2e_wait_for "! xdotool search --onlyvisible --name '^Add Task\$'" 100 || e2e_fail "OK did not close the editor"

e2e_close_app || e2e_fail "the program did not end cleanly"
sep=My_Separatora12
e2e_expect_eq "$(e2e_stored '1_Root_1')" "Water the plants${sep}Medium${sep}General${sep}${sep}${sep}My_Separatora08" "the stored task"
e2e_expect_eq "$(e2e_stored 'Task Types')" 'General;Idea;Personal;Work;' "the stored task types"
echo "PASS"
