#!/usr/bin/env bash
# Slips undone from the keyboard on the real program: Clear All Tasks with
# the mouse, then Ctrl+Z, gives back the stored task list exactly; deleting
# a category that has a subcategory, then Ctrl+Z, gives back "Tree Nodes"
# exactly. After Ctrl+Z the task it put back is the selected one.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
tasks="Water the plants${sep}High${sep}Personal${sep}12/24/2026${sep}twice a week${sep}${end}Call Bob${sep}Medium${sep}Work${sep}${sep}${sep}Done${end}"
tree='Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Home;1_Root_3;^'
e2e_store 'Tree Nodes' "$tree"
e2e_store '1_Root_1' "$tasks"
e2e_store '2_Sublist_2' "Ring the office${sep}Low${sep}Work${sep}${sep}${sep}${end}"

e2e_start_display
e2e_start_app

# "Clear All Tasks" sits at 544,239 (256 by 27) in the main window.
xdotool mousemove --window "$E2E_WINDOW" 672 252 click 1
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == '' ]]" 50 || e2e_fail "Clear All Tasks did not store an empty list"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
xdotool key ctrl+z
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$tasks\" ]]" 50 || e2e_fail "Ctrl+Z did not give back the task list: [$(e2e_stored '1_Root_1')]"

# Ctrl+Z selects the row it put back: Delete then deletes that task again,
# not the first one. The list sits at 280,30; its rows 14 pixels apart from 56.
water="Water the plants${sep}High${sep}Personal${sep}12/24/2026${sep}twice a week${sep}${end}"
xdotool mousemove --window "$E2E_WINDOW" 330 70 click 1
xdotool key Delete
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$water\" ]]" 50 || e2e_fail "Delete did not delete the second task: [$(e2e_stored '1_Root_1')]"
xdotool key ctrl+z
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$tasks\" ]]" 50 || e2e_fail "Ctrl+Z did not give back the deleted task"
xdotool key Delete
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$water\" ]]" 50 || e2e_fail "after Ctrl+Z, Delete deleted another task: [$(e2e_stored '1_Root_1')]"
xdotool key ctrl+z
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$tasks\" ]]" 50 || e2e_fail "Ctrl+Z did not give back the task list again"

# Work is selected; "Delete Selected Category (or Sub)" sits at 8,352.
xdotool mousemove --window "$E2E_WINDOW" 132 365 click 1
e2e_wait_for "[[ \"\$(e2e_stored 'Tree Nodes')\" == 'Home;1_Root_3;^' ]]" 50 || e2e_fail "the category was not deleted"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
xdotool key ctrl+z
e2e_wait_for "[[ \"\$(e2e_stored 'Tree Nodes')\" == \"\$tree\" ]]" 50 || e2e_fail "Ctrl+Z did not give back the tree: [$(e2e_stored 'Tree Nodes')]"

e2e_close_app || e2e_fail "the program did not end cleanly"
e2e_expect_eq "$(e2e_stored 'Tree Nodes')" "$tree" "the tree after closing"
e2e_expect_eq "$(e2e_stored '1_Root_1')" "$tasks" "the tasks after closing"
echo "PASS"
