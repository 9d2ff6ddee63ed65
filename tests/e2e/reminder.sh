#!/usr/bin/env bash
# The due reminder on the real program with a notification area: at start
# a message comes from the program's icon (not from a corner of the
# screen far from it), even where the notification area takes the icon in
# late; clicking the message lists the tasks due in the Find window.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
today=$(date +%-m/%-d/%Y)
task() { printf '%s' "$1${sep}Medium${sep}General${sep}$2${sep}${sep}${end}"; }
e2e_store 'Date Format' 'M/d/yyyy'
e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^'
e2e_store '1_Root_1' "$(task 'Ring the plumber' "$today")$(task 'Pay the rent' "$today")"
e2e_store '1_Root_2' "$(task 'Return the books' '1/5/2026')$(task 'Plan the garden' '')"

e2e_start_display
e2e_start_tray
# A notification area slow to take the icon in, as on a loaded desktop:
# the reminder comes while the icon has no place on the screen yet.
tray_pid=${E2E_PIDS[-1]}
kill -STOP "$tray_pid"
e2e_start_app
icon=none
sleep 3

# The message: a balloon, not the icon's tip.
balloon() { e2e_balloon "$icon"; }
where() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
# Until the icon has its place, no message points at the screen's corner.
if early=$(balloon); then
  read -r bx by bw bh <<<"$(where "$early")"
  e2e_shot reminder-early
  ((bx > 100 || by > 100)) || e2e_fail "the reminder came at the screen's corner ($bx,$by) before the icon had its place"
fi
kill -CONT "$tray_pid"
e2e_wait_for e2e_tray_icon 50 || e2e_fail "no icon in the notification area"
icon=$(e2e_tray_icon)

e2e_wait_for balloon 100 || { e2e_shot reminder-none; e2e_fail "no reminder was shown"; }
sleep 0.5
e2e_shot reminder
read -r bx by bw bh <<<"$(where "$(balloon)")"
read -r ix iy iw ih <<<"$(where "$icon")"
echo "reminder $bx,$by ${bw}x$bh; icon $ix,$iy ${iw}x$ih"
# From the icon: the message's nearest edge is at most a few pixels from it.
cx=$((ix + iw / 2)); cy=$((iy + ih / 2))
dx=$(( cx < bx ? bx - cx : (cx > bx + bw ? cx - bx - bw : 0) ))
dy=$(( cy < by ? by - cy : (cy > by + bh ? cy - by - bh : 0) ))
((dx <= 40 && dy <= 40)) || e2e_fail "the reminder at $bx,$by (${bw}x$bh) is not by the icon at $ix,$iy"

# Clicking the message lists the tasks due.
xdotool mousemove --window "$(balloon)" $((bw / 2)) $((bh / 2)) click 1
e2e_wait_for "xdotool search --onlyvisible --name '^Find\$'" 50 || e2e_fail "clicking the reminder listed nothing"
sleep 0.3
e2e_shot reminder-clicked

e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
