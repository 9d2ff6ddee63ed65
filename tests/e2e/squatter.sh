#!/usr/bin/env bash
# Another user of the machine listens first under the name through which a
# second start would reach a running Brindlemark, and answers "ok" to
# anything. Here the program runs as nobody and the other user is root,
# whose socket nobody cannot remove. Without a runtime folder (an su or ssh
# session) the channel lies in a folder of the user's own beside the store,
# where nobody else can take its name, so --import still reaches the user's
# window. Where a store lies too deep for that, the channel falls back to
# the shared place: the window then says once why a second start will not
# find it, and a second start never speaks to the other user's program.
source "$(dirname "$0")/lib.sh"
e2e_need_root
unset XDG_RUNTIME_DIR TMPDIR

user_tmp=$(mktemp -d /tmp/brindlemark-user.XXXXXX)
chown nobody "$user_tmp"
squat=$E2E_TMP/squat
mkdir -p "$squat"
cleanup_user() { e2e_cleanup; rm -rf "$user_tmp"; }
trap cleanup_user EXIT
cat >"$squat/squatter.py" <<'PY'
import os, socket, sys
path, log = sys.argv[1:3]
server = socket.socket(socket.AF_UNIX)
server.bind(path)
os.chmod(path, 0o777)
server.listen(8)
while True:
    peer, _ = server.accept()
    peer.settimeout(2)
    try:
        data = peer.recv(65536)
    except OSError:
        data = b""
    with open(log, "ab") as out:
        out.write(data)
    if data:
        peer.sendall(b"ok\n")
    peer.close()
PY
printf 'Category,Task,Priority,Type,Due Date,Notes,Done\r\nWork,Handed over,Medium,General,,,\r\n' >"$user_tmp/plans.csv"
chmod 644 "$user_tmp/plans.csv"

# The program as the user nobody, with the data folder DATA.
as_user() {
  runuser -u nobody -- env HOME="$user_tmp" XDG_DATA_HOME="$DATA" XDG_CONFIG_HOME="$user_tmp/config" \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb PATH="$PATH" ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$BRINDLEMARK" "$@"
}

# The other user listens under the name the shared place gives the store.
start_squatter() {
  local folder="$DATA/Tallowick" hash
  runuser -u nobody -- mkdir -p "$folder"
  hash=$(printf '%s' "$(realpath "$folder")/settings.sqlite3" | sha1sum | cut -c1-40)
  SQUATTED="/tmp/brindlemark-$hash"
  : >"$squat/received"
  python3 "$squat/squatter.py" "$SQUATTED" "$squat/received" >"$squat/squatter.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for "[[ -S $SQUATTED ]]" 50 || e2e_fail "the other user's program did not start: $(cat "$squat/squatter.log")"
}

start_window() {
  as_user >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=($E2E_APP_PID)
}

start_import() {
  as_user --import "$user_tmp/plans.csv" >"$E2E_TMP/import.out" 2>"$E2E_TMP/import.err" &
  IMPORT_PID=$!
  E2E_PIDS+=("$IMPORT_PID")
}

# The sqlite3 shell would make a missing store, as root.
stored_import() {
  local n
  [[ -s "$DATA/Tallowick/settings.sqlite3" ]] || { echo 0; return; }
  n=$(sqlite3 "$DATA/Tallowick/settings.sqlite3" "SELECT count(*) FROM settings WHERE value LIKE '%Handed over%'" 2>/dev/null)
  echo "${n:-0}"
}

e2e_start_display

# The store where it usually lies: the window is reached in spite of the
# other user.
DATA=$user_tmp/data
start_squatter
start_window
e2e_wait_for e2e_main_window 150 || e2e_fail "the main window did not appear: $(cat "$E2E_TMP/app.log")"
start_import
e2e_wait_for e2e_message_box 100 || e2e_fail "the window was not handed the import: $(cat "$E2E_TMP/import.out" "$E2E_TMP/import.err")"
e2e_wait_for "! kill -0 $IMPORT_PID" 100 || e2e_fail "the import start did not end"
wait "$IMPORT_PID" || e2e_fail "the import handed to the window ended with $?"
e2e_expect_eq "$(stored_import)" 1 "tasks stored by the import"
e2e_answer_message_box "the import's message"
[[ -s "$squat/received" ]] && e2e_fail "the other user's program was told: $(cat "$squat/received")"
e2e_close_app || { tail -30 "$E2E_TMP/app.log" >&2; e2e_fail "the program did not end cleanly"; }

# A store too deep for a socket address beside it: the shared place, taken.
DATA="$user_tmp/$(printf 'a-data-folder-far-down-%.0s' 1 2 3)"
start_squatter
start_window
e2e_wait_for e2e_message_box 150 || e2e_fail "the window did not say why a second start will not find it"
e2e_answer_message_box "the notice about the taken name"
e2e_wait_for e2e_main_window 150 || e2e_fail "the main window did not appear"
e2e_message_box >/dev/null && e2e_fail "a second notice followed the first"
start_import
e2e_wait_for "! kill -0 $IMPORT_PID" 100 || e2e_fail "the import start did not give up"
wait "$IMPORT_PID" && e2e_fail "an import that reached no window ended with 0: $(cat "$E2E_TMP/import.out")"
grep -q "another user" "$E2E_TMP/import.err" || e2e_fail "the import start did not say why: $(cat "$E2E_TMP/import.err")"
[[ -s "$squat/received" ]] && e2e_fail "the other user's program was told: $(cat "$squat/received")"
e2e_expect_eq "$(stored_import)" 0 "tasks stored"
e2e_close_app || { tail -30 "$E2E_TMP/app.log" >&2; e2e_fail "the program did not end cleanly"; }
echo "PASS"
