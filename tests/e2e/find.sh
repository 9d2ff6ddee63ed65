#!/usr/bin/env bash
# Find on the real program: Ctrl+F opens the window beside the main window,
# on its screen, not over it; its results follow a change made in the main
# window (Clear All Tasks drops the cleared tasks from them); a deleted
# subcategory whose parent is gone comes back at the top level under a
# root key, with its tasks.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
task() { printf '%s' "$1${sep}Medium${sep}General${sep}${sep}${sep}${end}"; }
e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_3;^'
e2e_store '1_Root_1' "$(task 'Ring the plumber')$(task 'Pay the plumber')"
# Left by a subcategory deleted in an earlier run, with its parent.
e2e_store '2_Sublist_5' "$(task 'Old plumber invoice')"
e2e_store '2_Sublist_5 UIDs' 'u-old-invoice'

e2e_start_display
e2e_start_app

find_window() { xdotool search --onlyvisible --name '^Find$' 2>/dev/null | head -n 1; }
# x y width height of a window with the frame the window manager gave it.
frame_with_decoration() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" | head -n 1)
  # The window manager's frame is the top-level parent of the client.
  local parent=$id
  while :; do
    local up
    up=$(xwininfo -children -id "$parent" | awk '/Parent window id:/{print $4}')
    [[ -z "$up" || "$up" == "$(xwininfo -root | awk '/Window id:/{print $4}')" ]] && break
    parent=$up
  done
  xwininfo -id "$parent" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
xdotool key ctrl+f
e2e_wait_for find_window 50 || e2e_fail "Ctrl+F opened no Find window"
sleep 0.5
read -r mx my mw mh <<<"$(frame_with_decoration '^Brindlemark$')"
read -r fx fy fw fh <<<"$(frame_with_decoration '^Find$')"
echo "main $mx,$my ${mw}x$mh; find $fx,$fy ${fw}x$fh"
# Beside: the two frames share no pixel; on the screen: wholly inside it.
if ((fx < mx + mw && mx < fx + fw && fy < my + mh && my < fy + fh)); then
  e2e_shot find-over-main
  e2e_fail "the Find window ($fx,$fy ${fw}x$fh) covers the main window ($mx,$my ${mw}x$mh)"
fi
((fx >= 0 && fy >= 0 && fx + fw <= 1280 && fy + fh <= 800)) || e2e_fail "the Find window is not wholly on the screen"

# The results' rows, as pixels: a list with rows in it
# holds more than one colour, an empty one only its background.
results_colours() {
  local shot="$E2E_TMP/find.png" w
  w=$(find_window)
  import -window "$w" "$shot"
  read -r ww wh <<<"$(identify -format '%w %h' "$shot")"
  # Below the field and the column headers, above the status line.
  convert "$shot" -crop "$((ww - 40))x$((wh - 140))+20+62" +repage -format %k info:
}
xdotool windowactivate --sync "$(find_window)" 2>/dev/null || true
xdotool type --delay 20 "ring"
sleep 0.5
e2e_shot find-ring
(($(results_colours) > 1)) || e2e_fail "typing \"ring\" listed nothing"

# Clear All Tasks in the main window ("Clear All Tasks" at 544,239, 256 by 27).
xdotool mousemove --window "$E2E_WINDOW" 672 252 click 1
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == '' ]]" 50 || e2e_fail "Clear All Tasks did not store an empty list"
sleep 0.5
e2e_shot find-after-clear
colours=$(results_colours)
((colours == 1)) || e2e_fail "after Clear All Tasks the Find window still lists the cleared task ($colours colours)"

# The deleted subcategory's task: Enter asks whether to restore it; the
# question's Restore button, then the name, brings it back.
xdotool windowactivate --sync "$(find_window)" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 20 "invoice"
sleep 0.3
e2e_shot find-deleted
xdotool key Return
question() { xdotool search --onlyvisible --name '^Find$' | while read -r w; do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && { echo "$w"; break; }; done; }
e2e_wait_for '[[ -n "$(question)" ]]' 50 || e2e_fail "choosing a task of a deleted category asked nothing"
e2e_shot find-restore-question
xdotool windowactivate --sync "$(question)" 2>/dev/null || true
# Cancel, the safe answer, has the focus; Tab goes on to Restore.
xdotool key Tab space
e2e_wait_for e2e_message_box 50 || e2e_fail "no name was asked for the restored category"
xdotool windowactivate --sync "$(e2e_message_box)" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 20 "Invoices"
xdotool key Return
e2e_wait_for "[[ \"\$(e2e_stored 'Tree Nodes')\" == 'Work;1_Root_1;^Home;1_Root_3;^Invoices;1_Root_4;^' ]]" 50 \
  || e2e_fail "the subcategory was not restored at the top level under a root key: [$(e2e_stored 'Tree Nodes')]"
e2e_expect_eq "$(e2e_stored '1_Root_4')" "$(task 'Old plumber invoice')" "the restored category's tasks"
e2e_expect_eq "$(e2e_stored '1_Root_4 UIDs')" "u-old-invoice" "the restored category's UIDs"
e2e_expect_eq "$(e2e_stored '2_Sublist_5')" "<absent>" "the old key's tasks"
e2e_shot find-restored

e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
