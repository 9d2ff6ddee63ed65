#!/usr/bin/env bash
# A weekly task marked done in Edit Task stays one task: its due date moves
# to the first day of its series after today (it was overdue), its done
# mark is cleared, and the store holds the new date with the rule unchanged
# before the program says when it is due next: a program killed while that
# box is up has lost nothing.
#
# A task whose rule never falls on a day again (stored by an earlier
# version) is marked done at once and stays done, the window answering;
# an import of such a rule leaves its to-do out and names it.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^'
e2e_store 'Date Format' 'MM/dd/yyyy'
# 7 January 2021 was a Thursday.
e2e_store '1_Root_1' "Weekly review${sep}Medium${sep}General${sep}01/07/2021${sep}${sep}${end}"
e2e_store '1_Root_1 Repeats' 'FREQ=WEEKLY'
next=$(LC_ALL=C date -d 'next thursday' +%m/%d/%Y)

# Marks the first row of the shown list done in Edit Task and presses OK.
mark_first_row_done() {
  # A double click on the first row (the list at 280,30, its first row at 56).
  xdotool mousemove --window "$E2E_WINDOW" 330 56 click --repeat 2 --delay 80 1
  e2e_wait_for "xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "a double click did not open Edit Task"
  local editor
  editor=$(xdotool search --onlyvisible --name '^Edit Task$' | head -n 1)
  xdotool windowactivate --sync "$editor" 2>/dev/null || true
  # From the task text: priority, type, Use Due Date, then "This task is Done".
  xdotool key Tab Tab Tab Tab space
  e2e_shot "$1"
  xdotool key Return
  e2e_wait_for "! xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "OK did not close the editor"
}

e2e_start_display
e2e_start_app
e2e_shot repeat-list
mark_first_row_done repeat-editor
e2e_wait_for e2e_message_box 50 || e2e_fail "no message said when the task is due next"
e2e_shot repeat-next-due
# Killed while the box is up: what it tells is stored already.
kill -9 "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null
expected="Weekly review${sep}Medium${sep}General${sep}${next}${sep}${sep}${end}"
e2e_expect_eq "$(e2e_stored '1_Root_1')" "$expected" "the task after Done, killed while the next day was told"
e2e_expect_eq "$(e2e_stored '1_Root_1 Repeats')" 'FREQ=WEEKLY' "the rule"

# A rule that never falls on a day again, stored as an earlier version
# took it in.
e2e_store '1_Root_1' "Every second${sep}Medium${sep}General${sep}01/07/2021${sep}${sep}${end}"
e2e_store '1_Root_1 Repeats' 'FREQ=SECONDLY;BYSECOND=60'
e2e_start_app
mark_first_row_done repeat-endless-editor
done_row="Every second${sep}Medium${sep}General${sep}01/07/2021${sep}${sep}Done${end}"
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$done_row\" ]]" 50 \
  || e2e_fail "the task with a rule that never moves on: [$(e2e_stored '1_Root_1')], not [$done_row]"
e2e_message_box >/dev/null && e2e_fail "a next day was told for a rule that has none"
e2e_shot repeat-endless-done
e2e_close_app || e2e_fail "the program did not end cleanly after a rule that never moves on: $(tail -n 30 "$E2E_TMP/app.log")"

cat >"$E2E_TMP/endless.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Test//Test//EN
BEGIN:VTODO
UID:endless-1
DTSTAMP:20260101T000000Z
SUMMARY:Every minute of a 30 February
RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30
END:VTODO
BEGIN:VTODO
UID:weekly-1
DTSTAMP:20260101T000000Z
SUMMARY:Water the plants
RRULE:FREQ=WEEKLY
END:VTODO
END:VCALENDAR
ICS
status=0
timeout 60 "$BRINDLEMARK" --import "$E2E_TMP/endless.ics" >"$E2E_TMP/import.out" 2>&1 || status=$?
e2e_expect_eq "$status" 1 "the import's status, one to-do left out"
grep -q 'RRULE FREQ=MINUTELY;.* is not followed here' "$E2E_TMP/import.out" \
  || e2e_fail "the import did not name the rule it left out: $(cat "$E2E_TMP/import.out")"
sqlite3 -batch "$E2E_DB" "SELECT value FROM settings" | grep -q 'Every minute' && e2e_fail "the to-do with the rule was stored"
sqlite3 -batch "$E2E_DB" "SELECT value FROM settings" | grep -q 'Water the plants' || e2e_fail "the weekly to-do was not stored"
echo "PASS"
