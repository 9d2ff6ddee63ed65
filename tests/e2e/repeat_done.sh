#!/usr/bin/env bash
# A weekly task marked done in Edit Task stays one task: its due date moves
# to the first day of its series after today (it was overdue), its done
# mark is cleared, the program says when it is due next, and the store
# holds the new date with the rule unchanged.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^'
e2e_store 'Date Format' 'MM/dd/yyyy'
# 7 January 2021 was a Thursday.
e2e_store '1_Root_1' "Weekly review${sep}Medium${sep}General${sep}01/07/2021${sep}${sep}${end}"
e2e_store '1_Root_1 Repeats' 'FREQ=WEEKLY'
next=$(LC_ALL=C date -d 'next thursday' +%m/%d/%Y)

e2e_start_display
e2e_start_app
e2e_shot repeat-list

# A double click on the first row (the list at 280,30, its first row at 56).
xdotool mousemove --window "$E2E_WINDOW" 330 56 click --repeat 2 --delay 80 1
e2e_wait_for "xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "a double click did not open Edit Task"
editor=$(xdotool search --onlyvisible --name '^Edit Task$' | head -n 1)
xdotool windowactivate --sync "$editor" 2>/dev/null || true
# From the task text: priority, type, Use Due Date, then "This task is Done".
xdotool key Tab Tab Tab Tab space
e2e_shot repeat-editor
xdotool key Return
e2e_wait_for "! xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "OK did not close the editor"
e2e_wait_for e2e_message_box 50 || e2e_fail "no message said when the task is due next"
e2e_shot repeat-next-due
e2e_answer_message_box "Next due"

expected="Weekly review${sep}Medium${sep}General${sep}${next}${sep}${sep}${end}"
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$expected\" ]]" 50 || e2e_fail "the task after Done: [$(e2e_stored '1_Root_1')], not [$expected]"
e2e_expect_eq "$(e2e_stored '1_Root_1 Repeats')" 'FREQ=WEEKLY' "the rule"
e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
