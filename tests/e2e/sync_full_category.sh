#!/usr/bin/env bash
# The command line's sync from a collection of more tasks than one category
# holds, none naming a category: the Inbox is filled, and of the tasks left
# on the server the output names 20 and then says how many there are in all,
# rather than a line for each.
source "$(dirname "$0")/lib.sh"

left=30
count=$((32767 + left))
python3 "$(dirname "$0")/../sync/hostile_server.py" many "$count" >"$E2E_TMP/server.out" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for "grep -q '^ports' '$E2E_TMP/server.out'" 600 || e2e_fail "the server of many tasks did not start"
port=$(awk '/^ports/{print $2}' "$E2E_TMP/server.out")

e2e_store 'Tree Nodes' 'Work;1_Root_1;^'
e2e_store 'Sync URL' "http://127.0.0.1:$port/c/"
e2e_store 'Sync User' 'anna'
# No secret store here: the password is taken from the variable.
BRINDLEMARK_SYNC_PASSWORD=secret DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  timeout 240 "$BRINDLEMARK" --sync >"$E2E_TMP/out" 2>"$E2E_TMP/err"
rc=$?
((rc == 0)) || e2e_fail "--sync ended with $rc: $(tail -n 5 "$E2E_TMP/err")"

named=$(grep -c 'was left on the server: its category holds as many tasks as it can' "$E2E_TMP/out")
e2e_expect_eq "$named" 20 "tasks named as left on the server"
grep -qx "$left tasks in all were left on the server: their categories hold as many tasks as they can." "$E2E_TMP/out" \
  || e2e_fail "no line counts the tasks left on the server: $(tail -n 3 "$E2E_TMP/out")"
lines=$(wc -l <"$E2E_TMP/out")
((lines <= 25)) || e2e_fail "--sync printed $lines lines"
grep -q '^Synced: 0 sent, 32767 received' "$E2E_TMP/out" || e2e_fail "the summary: $(tail -n 1 "$E2E_TMP/out")"
e2e_expect_eq "$(e2e_stored 'Tree Nodes')" 'Work;1_Root_1;^Inbox;1_Root_2;^' "the tree"
echo "PASS"
