#!/usr/bin/env bash
# A task dragged from the list onto another category of the tree leaves
# its list and is appended to the other one, with its UID, in one write;
# Ctrl+Z puts both lists back.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
alpha="Alpha${sep}High${sep}General${sep}${sep}${sep}${end}"
bravo="Bravo${sep}Low${sep}General${sep}12/24/2026${sep}notes${sep}${sep}kept${end}"
xray="Xray${sep}Medium${sep}General${sep}${sep}${sep}${end}"
e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^'
e2e_store '1_Root_1' "${alpha}${bravo}"
e2e_store '1_Root_1 UIDs' 'ua;ub'
e2e_store '1_Root_2' "$xray"
e2e_store '1_Root_2 UIDs' 'ux'

e2e_start_display
e2e_start_app

# Work, the tree's first row, is selected; Home is the row below.
home_y=$(e2e_tree_row_centre 1)

# Bravo, the list's second row, 14 pixels below the first at 56, is
# dragged in small steps onto Home.
xdotool mousemove --window "$E2E_WINDOW" 330 70 mousedown 1
for x in 320 300 260 200 140 100 80; do
  xdotool mousemove --window "$E2E_WINDOW" "$x" $((70 + (home_y - 70) * (330 - x) / 250))
  sleep 0.1
done
xdotool mousemove --window "$E2E_WINDOW" 80 "$home_y"
sleep 0.3
xdotool mousemove --window "$E2E_WINDOW" 82 "$home_y"
sleep 0.3
xdotool mouseup 1

e2e_wait_for "[[ \"\$(e2e_stored '1_Root_2')\" == \"\$xray\$bravo\" ]]" 50 || e2e_fail "Home after the drop: [$(e2e_stored '1_Root_2')]"
e2e_expect_eq "$(e2e_stored '1_Root_1')" "$alpha" "Work after the drop"
e2e_expect_eq "$(e2e_stored '1_Root_1 UIDs')" "ua" "Work's UIDs"
e2e_expect_eq "$(e2e_stored '1_Root_2 UIDs')" "ux;ub" "Home's UIDs"
e2e_shot move-dropped

xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
xdotool key ctrl+z
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$alpha\$bravo\" ]]" 50 || e2e_fail "Ctrl+Z did not give Work back: [$(e2e_stored '1_Root_1')]"
e2e_expect_eq "$(e2e_stored '1_Root_2')" "$xray" "Home after Ctrl+Z"
e2e_expect_eq "$(e2e_stored '1_Root_2 UIDs')" "ux" "Home's UIDs after Ctrl+Z"

e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
