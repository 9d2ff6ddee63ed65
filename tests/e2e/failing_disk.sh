#!/usr/bin/env bash
# The store's write-ahead log, then its shared-memory file, become files
# that cannot be written while the program runs: what a failing disk does
# under it, made here with chattr +i (which binds root too). Each time the
# task added stays on screen, the title says it waits, nothing crashes, and
# the task is stored by itself once the file may be written again. Closing
# while a change waits asks first.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
record() { printf '%s' "$1${sep}Medium${sep}General${sep}${sep}${sep}My_Separatora08"; }

e2e_start_display
e2e_store 'Task Types' 'General;Idea;Personal;Work;'
sqlite3 "$E2E_DB" 'PRAGMA journal_mode=WAL;' >/dev/null
e2e_start_app
e2e_add_task "$E2E_WINDOW" 'Stored at once' 'Add Task'
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"$(record 'Stored at once')\" ]]" 50 || e2e_fail "the first task was not stored"

immutable() { chattr +i "$1" 2>/dev/null; }
writable() { chattr -i "$1" 2>/dev/null || true; }
trap 'writable "$E2E_DB-wal"; writable "$E2E_DB-shm"; e2e_cleanup' EXIT
touch "$E2E_TMP/probe" && immutable "$E2E_TMP/probe" || { writable "$E2E_TMP/probe"; e2e_skip "chattr +i is refused here (it needs root and a file system with attributes)"; }
writable "$E2E_TMP/probe"

expected=$(record 'Stored at once')
for side in wal shm; do
  file="$E2E_DB-$side"
  [[ -e $file ]] || e2e_fail "the store has no -$side file while the program runs"
  immutable "$file" || e2e_fail "chattr +i $file failed"
  if [[ $side == wal ]]; then
    e2e_add_task "$E2E_WINDOW" "Added while -$side fails" 'Add Task'
  else
    # Without its shared memory the store cannot even be read: the editor
    # says first that it offers the usual task types.
    xdotool mousemove --window "$E2E_WINDOW" 408 218 click 1
    e2e_wait_for e2e_message_box 50 || e2e_fail "-$side: the editor did not say the task types could not be read"
    e2e_answer_message_box "-$side: the task types"
    e2e_wait_for "xdotool search --onlyvisible --name '^Add Task\$'" 100 || e2e_fail "-$side: the task editor did not open"
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Add Task$' | head -n 1)" 2>/dev/null || true
    xdotool type --delay 20 "Added while -$side fails"
    xdotool key Return
  fi
  e2e_wait_for e2e_message_box 50 || e2e_fail "-$side: no message said the change is waiting"
  xdotool search --onlyvisible --name '^Application Error$' >/dev/null 2>&1 && e2e_fail "-$side: an error report was shown"
  e2e_shot "failing-disk-$side"
  e2e_answer_message_box "-$side: the waiting change"
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "-$side: the program ended: $(tail -n 3 "$E2E_TMP/app.log")"
  e2e_wait_for "xdotool search --onlyvisible --name 'changes not yet stored'" 50 || e2e_fail "-$side: the title does not mark the waiting change"
  [[ $side == shm ]] || e2e_expect_eq "$(e2e_stored '1_Root_1')" "$expected" "-$side: the store while the file fails"

  writable "$file"
  expected="$expected$(record "Added while -$side fails")"
  e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"$expected\" ]]" 100 || e2e_fail "-$side: the task was not stored once the file could be written"
  e2e_wait_for "xdotool search --onlyvisible --name '^Brindlemark\$'" 50 || e2e_fail "-$side: the title still marks a waiting change"
done

# Closing while a change waits asks; Wait keeps the window and the retries.
immutable "$E2E_DB-wal"
e2e_add_task "$E2E_WINDOW" 'Waiting at the close' 'Add Task'
e2e_wait_for e2e_message_box 50 || e2e_fail "no message said the change is waiting"
e2e_answer_message_box "the waiting change"
wmctrl -c Brindlemark
e2e_wait_for e2e_message_box 50 || e2e_fail "closing with a waiting change did not ask"
e2e_shot "failing-disk-close"
box=$(e2e_message_box)
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return  # Wait, the default
e2e_wait_for "! e2e_message_box" 50 || e2e_fail "the question did not close"
sleep 0.5
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "Wait ended the program"
writable "$E2E_DB-wal"
expected="$expected$(record 'Waiting at the close')"
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"$expected\" ]]" 100 || e2e_fail "the task waiting at the close was not stored"
e2e_close_app || e2e_fail "the program did not end cleanly: $(tail -n 20 "$E2E_TMP/app.log")"
echo "PASS"
