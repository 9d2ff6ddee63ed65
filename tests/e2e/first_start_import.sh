#!/usr/bin/env bash
# A first start shows Work, Home and Other and stores them at once: a file
# imported before the window ever closed (here handed over by --import)
# adds its categories to them, and a program killed then leaves all of them
# stored.
source "$(dirname "$0")/lib.sh"

first='Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^'
printf 'Category,Task,Priority,Type,Due Date,Notes,Done\r\nProjects,Plan the shed,Medium,General,,,\r\n' >"$E2E_TMP/plans.csv"

e2e_start_display
e2e_start_app
e2e_wait_for "[[ \"\$(e2e_stored 'Tree Nodes')\" == \"\$first\" ]]" 50 \
  || e2e_fail "the first start's categories were not stored: [$(e2e_stored 'Tree Nodes')]"

"$BRINDLEMARK" --import "$E2E_TMP/plans.csv" >"$E2E_TMP/import.out" 2>&1 || e2e_fail "--import failed: $(cat "$E2E_TMP/import.out")"
e2e_wait_for e2e_message_box 100 || e2e_fail "the window did not say it imported the file"
e2e_shot first-start-import
e2e_answer_message_box "the import's message"
tree=$(e2e_stored 'Tree Nodes')
[[ $tree == "$first"Projects\;1_Root_*\;^ ]] || e2e_fail "the tree after the import: [$tree]"

# Killed, never closed: the store keeps every category.
kill -9 "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null
e2e_expect_eq "$(e2e_stored 'Tree Nodes')" "$tree" "the tree after the kill"
echo "PASS"
