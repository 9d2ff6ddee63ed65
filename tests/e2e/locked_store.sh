#!/usr/bin/env bash
# Another program holds the store's write lock while a task is added. The
# window does not freeze, says once that the change is waiting, marks its
# title, and stores the task by itself once the lock is gone.
source "$(dirname "$0")/lib.sh"

e2e_start_display
# A store as the program keeps it: in WAL mode, where another program's
# write lock leaves reading free.
e2e_store 'Task Types' 'General;Idea;Personal;Work;'
sqlite3 "$E2E_DB" 'PRAGMA journal_mode=WAL;' >/dev/null
e2e_start_app


# A sqlite3 shell takes the write lock and keeps it for a while.
mkfifo "$E2E_TMP/lock"
sqlite3 "$E2E_DB" <"$E2E_TMP/lock" >/dev/null 2>&1 &
locker=$!
E2E_PIDS+=($locker)
exec 7>"$E2E_TMP/lock"
echo "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO settings VALUES('Brindlemark', 'Locked by', 'another program');" >&7
# The shell runs .system only once the statements before it have run: then
# it holds the lock.
echo ".system touch '$E2E_TMP/locked'" >&7
e2e_wait_for "[[ -e '$E2E_TMP/locked' ]]" 100 || e2e_fail "the sqlite3 shell did not take the write lock"

e2e_add_task "$E2E_WINDOW" 'Stored after the lock' 'Add Task'

e2e_wait_for e2e_message_box 50 || e2e_fail "no message said the change is waiting"
xdotool search --onlyvisible --name '^Application Error$' >/dev/null 2>&1 && e2e_fail "an error report was shown"
e2e_answer_message_box "the waiting change"
e2e_wait_for "xdotool search --onlyvisible --name 'changes not yet stored'" 50 || e2e_fail "the title does not mark the waiting change"
e2e_expect_eq "$(e2e_stored '1_Root_1')" "<absent>" "the store while it is locked"

# The other program lets go; the next retry stores the task.
echo "COMMIT;" >&7
exec 7>&-
sep=My_Separatora12
expected="Stored after the lock${sep}Medium${sep}General${sep}${sep}${sep}My_Separatora08"
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"$expected\" ]]" 100 || e2e_fail "the task was not stored once the lock was gone"
e2e_wait_for "xdotool search --onlyvisible --name '^Brindlemark\$'" 50 || e2e_fail "the title still marks a waiting change"

e2e_close_app || e2e_fail "the program did not end cleanly"
e2e_expect_eq "$(e2e_stored '1_Root_1')" "$expected" "the stored task"
e2e_expect_eq "$(e2e_stored 'Locked by')" "another program" "the other program's value"
echo "PASS"
