#!/usr/bin/env bash
# The tasks are the user's alone. A store left open to others by an earlier
# version is closed to them at start: its folders 0700, its files 0600, and
# the day's backup the same. A link another user planted where the backup
# is made, or where the store goes, is never written through: the backup is
# made beside it, and a store that is such a link is refused as read-only.
# Half-made copies of a backup that was killed are gone after the next
# start.
source "$(dirname "$0")/lib.sh"
e2e_need_root
umask 022

theirs=$(mktemp -d /tmp/brindlemark-theirs.XXXXXX)
chown nobody "$theirs"
cleanup_theirs() { e2e_cleanup; rm -rf "$theirs"; }
trap cleanup_theirs EXIT
as_nobody() { runuser -u nobody -- "$@"; }
mode() { stat -c %a "$1"; }

# Others may pass through the test's own folder, as through a home folder.
chmod 755 "$E2E_TMP"
e2e_start_display
today=$(date +%F)
folder=$(dirname "$E2E_DB")
backups=$folder/backups

# A store an earlier version made, with a backups folder anyone may write,
# the leftovers of a killed backup, and another user's link where today's
# backup will be made.
e2e_store 'Tree Nodes' 'Work;1_Root_1;^'
mkdir -p "$backups"
chmod 1777 "$backups"
true &
dead=$!
wait "$dead"
head -c 65536 /dev/zero >"$backups/settings-2020-01-01.sqlite3.$dead.part"
head -c 4096 /dev/zero >"$backups/settings-2020-01-01.sqlite3.$dead.part-journal"
as_nobody sh -c "printf 'their own file\n' >$theirs/victim"
before=$(md5sum <"$theirs/victim")

# The link carries the process id the program will have.
bash -c 'runuser -u nobody -- ln -s "$1" "$2.$$.part" && exec "$3"' _ "$theirs/victim" \
  "$backups/settings-$today.sqlite3" "$BRINDLEMARK" >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
E2E_PIDS+=($E2E_APP_PID)
e2e_wait_for e2e_main_window 150 || e2e_fail "the main window did not appear: $(cat "$E2E_TMP/app.log")"
e2e_wait_for "[[ -f $backups/settings-$today.sqlite3 && ! -e $backups/settings-$today.sqlite3.$E2E_APP_PID.part ]]" 100 \
  || e2e_fail "the day's backup was not made: $(ls -la "$backups")"
e2e_expect_eq "$(md5sum <"$theirs/victim")" "$before" "the other user's file"
[[ -L "$backups/settings-$today.sqlite3" ]] && e2e_fail "the backup is a link"
e2e_expect_eq "$(mode "$folder")" 700 "the data folder's mode"
e2e_expect_eq "$(mode "$E2E_DB")" 600 "the store's mode"
e2e_expect_eq "$(mode "$backups")" 700 "the backup folder's mode"
e2e_expect_eq "$(mode "$backups/settings-$today.sqlite3")" 600 "the backup's mode"
e2e_expect_eq "$(ls "$backups")" "settings-$today.sqlite3" "the backup folder after the start"
e2e_close_app || e2e_fail "the program did not end cleanly"

# Another user's link, to a file not yet there, in place of the store.
export XDG_DATA_HOME="$E2E_TMP/shared"
E2E_DB="$XDG_DATA_HOME/Tallowick/settings.sqlite3"
mkdir -p "$(dirname "$E2E_DB")"
chmod 1777 "$(dirname "$E2E_DB")"
as_nobody ln -s "$theirs/planted.sqlite3" "$E2E_DB"
"$BRINDLEMARK" >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
E2E_PIDS+=($E2E_APP_PID)
e2e_wait_for e2e_message_box 150 || e2e_fail "the start did not say the store cannot be written"
e2e_answer_message_box "the read-only message"
e2e_wait_for "xdotool search --onlyvisible --name '^Brindlemark \(read-only\)\$'" 150 || e2e_fail "the window is not read-only"
wmctrl -c 'Brindlemark (read-only)'
e2e_wait_for "! kill -0 $E2E_APP_PID" 100 || e2e_fail "the program did not end"
[[ -e "$theirs/planted.sqlite3" ]] && e2e_fail "the store was written through the other user's link"
echo "PASS"
