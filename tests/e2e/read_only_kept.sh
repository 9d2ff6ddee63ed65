#!/usr/bin/env bash
# A store its own user made read-only stays read-only: the program, run as
# that user, only takes bits of others away from a store it writes, and
# leaves one it may only read exactly as it is. With the file 444 in a
# folder 555, the next start is still read-only; with the file alone 444,
# a second start's --import is refused and stores nothing.
source "$(dirname "$0")/lib.sh"

# Under CI nothing may skip.
skip() { echo "SKIP: $1"; [[ ${CI:-} == true ]] && exit 1; exit 77; }
id nobody >/dev/null 2>&1 || skip "there is no user nobody"
[[ $(id -u) -eq 0 ]] || skip "running the program as another user needs root"

sep=My_Separatora12
end=My_Separatora08
chmod 755 "$E2E_TMP" "$XDG_DATA_HOME"
folder=$(dirname "$E2E_DB")
mode() { stat -c %a "$1"; }

close_read_only() {
  wmctrl -c 'Brindlemark (read-only)'
  e2e_wait_for "! kill -0 $E2E_APP_PID" 100 || e2e_fail "$1: the program did not end after its window was closed"
  wait "$E2E_APP_PID" || e2e_fail "$1: the program ended with status $?"
}

# A store the program made: WAL, owned by nobody, open to others as an
# earlier version left it; then made read-only by its owner.
make_store() {
  chmod -R u+w "$folder" 2>/dev/null
  rm -rf "$folder"
  mkdir -p "$folder"
  sqlite3 -batch "$E2E_DB" "PRAGMA journal_mode=wal;
    CREATE TABLE settings(section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(section, key));
    INSERT INTO settings VALUES('Brindlemark', 'Tree Nodes', 'Work;1_Root_1;^');
    INSERT INTO settings VALUES('Brindlemark', '1_Root_1', 'Kept as it is${sep}Medium${sep}General${sep}${sep}${sep}${end}');" >/dev/null
  chown -R nobody "$folder"
  chmod 444 "$E2E_DB"
  chmod "$1" "$folder"
}

e2e_start_display

# The file 444 in a folder 555.
make_store 555
before=$(md5sum <"$E2E_DB")
e2e_start_read_only_as_nobody folder-first
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
xdotool key ctrl+n
# Refused with a message, or not offered at all: no editor either way.
e2e_wait_for e2e_message_box 20 || true
xdotool search --onlyvisible --name '^Add Task$' >/dev/null 2>&1 && e2e_fail "Ctrl+N opened the task editor"
e2e_shot read-only-kept-ctrl-n
e2e_message_box >/dev/null && e2e_answer_message_box "the refusal of Ctrl+N"
close_read_only folder-first
e2e_expect_eq "$(mode "$E2E_DB")" 444 "the store's mode after a start"
e2e_expect_eq "$(mode "$folder")" 555 "the folder's mode after a start"
e2e_start_read_only_as_nobody folder-second
close_read_only folder-second
e2e_expect_eq "$(mode "$E2E_DB")" 444 "the store's mode after a second start"
e2e_expect_eq "$(mode "$folder")" 555 "the folder's mode after a second start"
e2e_expect_eq "$(md5sum <"$E2E_DB")" "$before" "the store after two starts"

# The file alone 444, in a folder open to others; a second start imports
# while the window runs.
make_store 755
before=$(md5sum <"$E2E_DB")
e2e_start_read_only_as_nobody file
e2e_expect_eq "$(mode "$E2E_DB")" 444 "the store's mode while the window runs"
printf 'Category,Task,Priority,Type,Due Date,Notes,Done\r\nWork,Imported,Medium,General,,,\r\n' >"$E2E_TMP/plans.csv"
chmod 644 "$E2E_TMP/plans.csv"
status=0
e2e_run_as_nobody import --import "$E2E_TMP/plans.csv" || status=$?
[[ $status -ne 0 ]] || e2e_fail "--import into a read-only store ended with 0: $(cat "$E2E_TMP/import.log")"
e2e_wait_for e2e_message_box 30 && e2e_answer_message_box "the window's refusal of the import"
e2e_shot read-only-kept-import
close_read_only file
e2e_expect_eq "$(mode "$E2E_DB")" 444 "the store's mode after the import"
e2e_expect_eq "$(md5sum <"$E2E_DB")" "$before" "the store after the import"
sqlite3 -batch "$E2E_DB" "SELECT value FROM settings" | grep -q Imported && e2e_fail "the import was stored"
echo "PASS (import ended with $status)"
