#!/usr/bin/env bash
# Ctrl+H hides the done tasks, which stay stored; Move Up (Alt+Up) then
# exchanges a task with the nearest one shown and leaves the hidden one
# where it is.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
alpha="Alpha${sep}High${sep}General${sep}${sep}${sep}${end}"
bravo="Bravo${sep}Low${sep}General${sep}${sep}${sep}Done${end}"
charlie="Charlie${sep}Medium${sep}General${sep}${sep}${sep}${end}"
e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^'
e2e_store '1_Root_1' "${alpha}${bravo}${charlie}"

e2e_start_display
e2e_start_app
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
xdotool key ctrl+h
e2e_wait_for "[[ \"\$(e2e_stored 'Hide Done')\" == 1 ]]" 50 || e2e_fail "Ctrl+H was not kept: [$(e2e_stored 'Hide Done')]"
e2e_shot hide-done
# Charlie is now the list's second row shown, 14 pixels below the first.
xdotool mousemove --window "$E2E_WINDOW" 330 70 click 1
sleep 0.3
xdotool key alt+Up
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$charlie\$bravo\$alpha\" ]]" 50 || e2e_fail "Move Up across the hidden task: [$(e2e_stored '1_Root_1')]"

# Shown again, every task is where the store has it.
xdotool key ctrl+h
e2e_wait_for "[[ \"\$(e2e_stored 'Hide Done')\" == '<absent>' ]]" 50 || e2e_fail "Ctrl+H again did not take the key away"
e2e_close_app || e2e_fail "the program did not end cleanly"
e2e_expect_eq "$(e2e_stored '1_Root_1')" "$charlie$bravo$alpha" "the tasks after closing"
echo "PASS"
