#!/usr/bin/env bash
# --import while Brindlemark runs hands the file to its window and ends as
# the window's import did: 0 once the tasks are stored, 2 when the window
# refuses them because its store cannot be written. It ends as soon as the
# window knows, not when the user closes the window's box saying so.
source "$(dirname "$0")/lib.sh"

printf 'Category,Task,Priority,Type,Due Date,Notes,Done\r\nWork,Handed over,Medium,General,,,\r\n' >"$E2E_TMP/plans.csv"

# Runs --import in the background; IMPORT_PID names it.
start_import() {
  "$BRINDLEMARK" --import "$E2E_TMP/plans.csv" >"$E2E_TMP/import.out" 2>"$E2E_TMP/import.err" &
  IMPORT_PID=$!
  E2E_PIDS+=("$IMPORT_PID")
}

# Waits for the --import start to end while the window's box is still up,
# and gives its exit status.
import_status() {
  e2e_wait_for "! kill -0 $IMPORT_PID" 100 || e2e_fail "$1: the import start did not end"
  wait "$IMPORT_PID"
}

e2e_start_display

# A store that cannot be written: the window refuses the import.
mkdir -p "$(dirname "$E2E_DB")"
printf 'these are notes, not a database\n' >"$E2E_DB"
"$BRINDLEMARK" >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
E2E_PIDS+=($E2E_APP_PID)
e2e_wait_for e2e_message_box 150 || e2e_fail "no message about the read-only store appeared"
e2e_answer_message_box "the start-up message"
e2e_wait_for "xdotool search --onlyvisible --name '^Brindlemark \(read-only\)\$'" 150 || e2e_fail "no read-only window"
start_import
e2e_wait_for e2e_message_box 100 || e2e_fail "the window did not refuse the import"
import_status "refused"
rc=$?
((rc == 2)) || { cat "$E2E_TMP/import.out" "$E2E_TMP/import.err" >&2; e2e_fail "a refused import ended with $rc, not 2"; }
grep -q "not imported" "$E2E_TMP/import.err" || e2e_fail "a refused import did not say so: $(cat "$E2E_TMP/import.err")"
e2e_answer_message_box "the refusal"
wmctrl -c 'Brindlemark (read-only)'
e2e_wait_for "! kill -0 $E2E_APP_PID" 100 || e2e_fail "the read-only program did not end"
rm -f "$E2E_DB"

# A store that can be written: the tasks are stored before the start ends.
dump() { sqlite3 -batch "$E2E_DB" "SELECT key || '=' || hex(value) FROM settings ORDER BY key" 2>/dev/null; }
e2e_start_app
before=$(dump)
start_import
e2e_wait_for e2e_message_box 100 || e2e_fail "the window did not say it imported the file"
import_status "imported"
rc=$?
((rc == 0)) || { cat "$E2E_TMP/import.out" "$E2E_TMP/import.err" >&2; e2e_fail "an import ended with $rc, not 0"; }
[[ $(sqlite3 "$E2E_DB" "SELECT count(*) FROM settings WHERE value LIKE '%Handed over%'") -ge 1 ]] \
  || e2e_fail "the import start ended before the tasks were stored"
e2e_answer_message_box "the import's message"

# The import is the window's own last step: Ctrl+Z takes all of it back,
# with no word of another program, and Ctrl+Y brings it again.
imported=$(dump)
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
xdotool key ctrl+z
e2e_wait_for '[[ "$(dump)" == "$before" ]]' 50 || e2e_fail "Ctrl+Z did not put the store back: $(diff <(echo "$before") <(dump))"
e2e_shot import-undone
e2e_message_box >/dev/null && e2e_fail "undoing the import showed a message"
xdotool key ctrl+y
e2e_wait_for '[[ "$(dump)" == "$imported" ]]' 50 || e2e_fail "Ctrl+Y did not bring the import back"
e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
