#!/usr/bin/env bash
# lib.sh's own promises, each run in a shell of its own that sources it:
# a helper failing inside $(...) ends the whole test with its message and
# status 1, before the next line runs; a skip ends it with 77, and under
# CI=true with a failure.
lib="$(dirname "$0")/lib.sh"
failures=0

# Runs the test body $2 in a fresh shell with CI=$1; prints its status,
# then its output.
run() {
  local out status
  out=$(CI=$1 bash -c "source '$lib'; $2" 2>&1)
  status=$?
  printf '%s\n%s' "$status" "$out"
}

check() {
  local name=$1 got=$2 status=$3 says=$4 never=$5
  local got_status=${got%%$'\n'*} out=${got#*$'\n'}
  if [[ $got_status != "$status" || $out != *"$says"* || ( -n $never && $out == *"$never"* ) ]]; then
    echo "FAIL: $name: status $got_status, output [$out]" >&2
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

check "a helper failing inside \$(...) ends the test" \
  "$(run false 'x=$(e2e_fail "row 9 is not there"); echo "went on with [$x]"')" 1 "FAIL: row 9 is not there" "went on"
check "a helper failing in a pipeline's subshell ends the test" \
  "$(run false 'echo | { e2e_fail "in a pipe"; }; echo "went on"')" 1 "FAIL: in a pipe" "went on"
check "a failure in the test's own shell" \
  "$(run false 'e2e_fail "plain"; echo "went on"')" 1 "FAIL: plain" "went on"
check "a skip is status 77" \
  "$(run false 'e2e_skip "no attributes here"; echo "went on"')" 77 "SKIP: no attributes here" "went on"
check "under CI=true a skip is a failure" \
  "$(run true 'e2e_skip "no attributes here"; echo "went on"')" 1 "FAIL: CI=true" "went on"
((failures == 0))
