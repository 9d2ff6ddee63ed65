#!/usr/bin/env bash
# One running program per store. A second start, whether the window is
# covered or hidden in the notification area, opens no window of its own:
# it brings the running window forward with the focus and ends with 0, so
# categories added afterwards still get keys of their own. A copy killed
# outright leaves its lock behind, and the next start takes it over; two
# starts at the same moment end with one window; a holder that runs but
# does not answer keeps its lock.
source "$(dirname "$0")/lib.sh"

# Every visible window of a process, one id a line.
windows_of() {
  xdotool search --onlyvisible --pid "$1" 2>/dev/null
}

# Every visible main window, one id a line; e2e_main_window names only one.
main_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Brindlemark$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_SPLASH || echo "$w"
  done
}

# The input box over main window $1: it carries the program's name as its
# title too.
input_box_over() {
  xdotool search --onlyvisible --name '^Brindlemark$' 2>/dev/null | grep -vx "$1" | head -n 1 | grep .
}

# Adds a category through the running window: "Add To Do Category" sits at
# 120,4320 twips (8,288 pixels, 264 by 27).
add_category() {
  local window=$1 name=$2 box
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" 140 301 click 1
  e2e_wait_for "input_box_over $window" 100 || e2e_fail "the category name box did not open"
  box=$(input_box_over "$window")
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool type --delay 20 "$name"
  xdotool key Return
  e2e_wait_for "! input_box_over $window" 100 || e2e_fail "Enter did not close the category name box"
  e2e_wait_for "[[ \$(e2e_stored 'Tree Nodes') == *'$name;'* ]]" 50 || e2e_fail "the category $name was not stored"
}

# Starts the program again while one runs: it must end by itself with 0
# within a few seconds and never show a window of its own.
second_start_hands_over() {
  local pid rc
  "$BRINDLEMARK" >"$E2E_TMP/second.log" 2>&1 &
  pid=$!
  E2E_PIDS+=("$pid")
  for ((t=0; t<50; t++)); do
    [[ -z $(windows_of "$pid") ]] || e2e_fail "the second start showed a window of its own"
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && e2e_fail "the second start did not end within 5 seconds"
  wait "$pid"
  rc=$?
  ((rc == 0)) || { cat "$E2E_TMP/second.log" >&2; e2e_fail "the second start ended with $rc"; }
}

# The running window is on screen, not minimised, and has the focus.
comes_forward() {
  local shown=$1 what=$2
  e2e_wait_for '[[ $(e2e_map_state $shown) == IsViewable ]]' 50 || e2e_fail "$what: the window did not come back"
  e2e_wait_for '[[ $(xdotool getactivewindow) == $shown ]]' 50 || e2e_fail "$what: the window came back without the focus"
  xprop -id "$shown" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && e2e_fail "$what: the window is still minimised"
  return 0
}

e2e_start_display
e2e_start_tray
e2e_start_app
first=$E2E_WINDOW
add_category "$first" Garden

# Covered by another window that has the focus.
xmessage -geometry 1280x800+0+0 'covering the window' >/dev/null 2>&1 &
cover=$!
E2E_PIDS+=("$cover")
e2e_wait_for "xdotool search --onlyvisible --class '^xmessage\$'" 50 || e2e_fail "the covering window did not appear"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --class '^xmessage$' | head -n 1)" 2>/dev/null || true
e2e_wait_for "[[ \$(xdotool getactivewindow) != $first ]]" 50 || e2e_fail "the covering window did not take the focus"
second_start_hands_over
comes_forward "$first" "covered"
kill "$cover" && wait "$cover" 2>/dev/null

# Minimised, which hides it in the notification area.
xdotool windowminimize "$first"
e2e_wait_for '[[ $(e2e_map_state $first) == IsUnMapped ]]' 50 || e2e_fail "minimising did not hide the window"
second_start_hands_over
comes_forward "$first" "hidden in the notification area"
e2e_expect_eq "$(main_windows)" "$first" "the one main window"

add_category "$first" Errands
e2e_close_app || e2e_fail "the program did not end cleanly"
[[ -e "$E2E_DB.lock" ]] && e2e_fail "the lock outlived the program"

# Both categories, each under a key no other category has.
tree=$(e2e_stored 'Tree Nodes')
for name in Garden Errands; do
  [[ $tree == *"^$name;"* ]] || e2e_fail "the stored tree lacks $name: $tree"
done
keys=$(tr '^' '\n' <<<"$tree" | awk -F';' 'NF >= 2 {print $2}')
e2e_expect_eq "$(wc -l <<<"$keys")" 5 "categories stored in $tree"
e2e_expect_eq "$(sort <<<"$keys" | uniq -d)" "" "keys used twice in $tree"

# Killed outright: the lock stays behind and the next start takes it over.
e2e_start_app
kill -9 "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null
[[ -e "$E2E_DB.lock" ]] || e2e_fail "a killed program left no lock to take over"
e2e_wait_for '! e2e_main_window' 50 || e2e_fail "the killed program's window stayed"
e2e_start_app
second_start_hands_over
comes_forward "$E2E_WINDOW" "after taking over a stale lock"
e2e_close_app || e2e_fail "the program did not end cleanly after taking over a stale lock"

# Two starts at the same moment: one keeps running with the one window,
# the other hands over to it and ends with 0.
"$BRINDLEMARK" >"$E2E_TMP/race-a.log" 2>&1 &
a=$!
"$BRINDLEMARK" >"$E2E_TMP/race-b.log" 2>&1 &
b=$!
E2E_PIDS+=("$a" "$b")
e2e_wait_for '! kill -0 $a || ! kill -0 $b' 50 || e2e_fail "both simultaneous starts kept running"
if kill -0 "$a" 2>/dev/null; then E2E_APP_PID=$a; loser=$b; else E2E_APP_PID=$b; loser=$a; fi
wait "$loser"
rc=$?
((rc == 0)) || { cat "$E2E_TMP"/race-*.log >&2; e2e_fail "the start that lost the race ended with $rc"; }
e2e_wait_for e2e_main_window 150 || e2e_fail "the start that won the race showed no window"
# The loser has ended: once the display has let go of whatever it showed,
# the windows left are the winner's.
e2e_wait_for "[[ -z \$(windows_of $loser) ]]" 50 || e2e_fail "the start that lost the race left a window"
e2e_expect_eq "$(main_windows | wc -l)" 1 "main windows after two simultaneous starts"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the start that won the race did not keep running"
e2e_close_app || e2e_fail "the program did not end cleanly after the race"

# A lock whose holder runs but never answers is not taken over: the start
# gives up within a few seconds, says why, and shows no window.
sleep 60 &
holder=$!
E2E_PIDS+=("$holder")
printf '%s\nsleep\n%s\n' "$holder" "$(hostname)" >"$E2E_DB.lock"
"$BRINDLEMARK" >"$E2E_TMP/blocked.log" 2>&1 &
blocked=$!
E2E_PIDS+=("$blocked")
for ((t=0; t<60; t++)); do
  [[ -z $(windows_of "$blocked") ]] || e2e_fail "a start blocked by a running holder showed a window"
  kill -0 "$blocked" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$blocked" 2>/dev/null && e2e_fail "a start blocked by a running holder did not give up within 6 seconds"
wait "$blocked" && e2e_fail "a start blocked by a running holder ended with 0"
grep -q "already running" "$E2E_TMP/blocked.log" || e2e_fail "a blocked start did not say why: $(cat "$E2E_TMP/blocked.log")"
echo "PASS"
