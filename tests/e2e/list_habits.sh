#!/usr/bin/env bash
# The list as people use every other to-do list: a double click on a task
# opens "Edit Task" for it, and so does the list's menu.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^'
e2e_store '1_Root_1' "Alpha${sep}High${sep}General${sep}${sep}${sep}${end}Bravo${sep}Low${sep}General${sep}${sep}${sep}${end}"

e2e_start_display
e2e_start_app

# The list sits at 280,30; below its header its rows are 14 pixels apart.
xdotool mousemove --window "$E2E_WINDOW" 330 70 click --repeat 2 --delay 80 1
e2e_wait_for "xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "a double click did not open Edit Task"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Edit Task$' | head -n 1)" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 20 'Bravo edited'
xdotool key Return
e2e_wait_for "! xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "OK did not close the editor"
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == *'Bravo edited'* ]]" 50 || e2e_fail "the edit was not stored: [$(e2e_stored '1_Root_1')]"
[[ "$(e2e_stored '1_Root_1')" == Alpha* ]] || e2e_fail "the first task changed"

# The list's menu, from the keyboard: its second entry edits the task
# clicked. What each entry says, and the keys it names, in every language,
# the widget tests read.
xdotool mousemove --window "$E2E_WINDOW" 330 56 click 3
e2e_wait_for e2e_popup_menu 50 || e2e_fail "the list's menu did not open"
e2e_shot list-menu
xdotool key Down Down Return
e2e_wait_for "xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "the menu's second entry did not open Edit Task"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Edit Task$' | head -n 1)" 2>/dev/null || true
xdotool key Escape
e2e_wait_for "! xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "Escape did not close the editor"
[[ "$(e2e_stored '1_Root_1')" == Alpha*'Bravo edited'* ]] || e2e_fail "Escape in the editor changed the list: [$(e2e_stored '1_Root_1')]"

e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
