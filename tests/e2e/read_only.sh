#!/usr/bin/env bash
# A store that cannot be written: here a settings file that is not a
# database. The program says so once, before its window, shows the window
# titled "Brindlemark (read-only)", refuses a storing command with a short
# message, never shows an error report, and never writes the file.
source "$(dirname "$0")/lib.sh"

e2e_start_display
mkdir -p "$(dirname "$E2E_DB")"
printf 'these are notes, not a database\n' >"$E2E_DB"
before=$(md5sum <"$E2E_DB")

no_error_report() { ! xdotool search --onlyvisible --name '^Application Error$' >/dev/null 2>&1; }

"$BRINDLEMARK" >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
E2E_PIDS+=($E2E_APP_PID)
e2e_wait_for e2e_message_box 150 || e2e_fail "no message about the store appeared"
no_error_report || e2e_fail "an error report was shown at start"
e2e_answer_message_box "the start-up message"

e2e_wait_for "xdotool search --onlyvisible --name '^Brindlemark \(read-only\)\$'" 150 \
  || e2e_fail "the main window is not titled \"Brindlemark (read-only)\""
window=$(xdotool search --onlyvisible --name '^Brindlemark \(read-only\)$' | head -n 1)
e2e_message_box >/dev/null && e2e_fail "a second message followed the first"

# "Add Task" is refused with one short message, and no editor opens.
xdotool mousemove --window "$window" 408 218 click 1
e2e_wait_for e2e_message_box 50 || e2e_fail "Add Task was not refused with a message"
xdotool search --onlyvisible --name '^Add Task$' >/dev/null 2>&1 && e2e_fail "the task editor opened"
no_error_report || e2e_fail "an error report was shown for a refused command"
e2e_answer_message_box "the refusal"

wmctrl -c 'Brindlemark (read-only)'
e2e_wait_for "! kill -0 $E2E_APP_PID" 100 || e2e_fail "the program did not end after its window was closed"
no_error_report || e2e_fail "an error report was shown at closing"
e2e_expect_eq "$(md5sum <"$E2E_DB")" "$before" "the settings file"
[[ -e "$E2E_DB-wal" || -e "$E2E_DB-journal" ]] && e2e_fail "a journal was made beside a file that is not a database"
echo "PASS"
