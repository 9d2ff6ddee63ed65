#!/usr/bin/env bash
# A lock file that names no process, left empty by a power loss or holding
# garbage, keeps no start from the store: the start takes it over, shows
# its window, and a later start hands over to it.
source "$(dirname "$0")/lib.sh"

e2e_start_display
mkdir -p "$(dirname "$E2E_DB")"
for contents in '' $'\x01\x02 not a lock\n'; do
  printf '%s' "$contents" >"$E2E_DB.lock"
  touch -d '1 hour ago' "$E2E_DB.lock"
  e2e_start_app
  "$BRINDLEMARK" >"$E2E_TMP/second.log" 2>&1
  rc=$?
  ((rc == 0)) || { cat "$E2E_TMP/second.log" >&2; e2e_fail "a later start did not hand over to the one that took the lock over ($rc)"; }
  e2e_close_app || e2e_fail "the program did not end cleanly"
  [[ -e "$E2E_DB.lock" ]] && e2e_fail "the lock outlived the program"
done
echo "PASS"
