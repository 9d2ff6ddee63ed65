#!/usr/bin/env bash
# First start against an empty store, then a second start that finds the
# tree it stored, with a category's tasks listed.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_app
e2e_close_app || e2e_fail "the program did not end cleanly"
e2e_expect_eq "$(e2e_stored 'Tree Nodes')" 'Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^' "tree after first start"

# A deeper tree, stored in an order that differs from the display order.
tree='Work;1_Root_1;^Home;1_Root_2;^Calls;2_Sublist_4;1_Root_1^Urgent;3_Sublist_5;2_Sublist_4^Late;2_Sublist_6;1_Root_1^'
e2e_store 'Tree Nodes' "$tree"
e2e_start_app
e2e_close_app || e2e_fail "the program did not end cleanly"
e2e_expect_eq "$(e2e_stored 'Tree Nodes')" "$tree" "tree stored back"
echo "PASS"
