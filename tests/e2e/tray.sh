#!/usr/bin/env bash
# With a notification area: the icon is there while the program runs;
# minimising hides the window, with no task bar entry, and releasing the
# left or the right button over the icon brings it back with the focus.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_tray
e2e_start_app
e2e_wait_for e2e_tray_icon 50 || e2e_fail "no icon in the notification area"
icon=$(e2e_tray_icon)

# Resting the pointer on the icon shows its tip.
tip_shown() {
  local w
  for w in $(xdotool search --onlyvisible --class brindlemark 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && return 0
  done
  return 1
}
xdotool mousemove --window "$icon" 5 5 sleep 0.1 mousemove --window "$icon" 8 8
e2e_wait_for tip_shown 50 || e2e_fail "the icon shows no tip"

for button in 1 3; do
  xdotool windowminimize "$E2E_WINDOW"
  e2e_wait_for '[[ $(e2e_map_state $E2E_WINDOW) == IsUnMapped ]]' 50 || e2e_fail "minimising did not hide the window"
  e2e_wait_for '! e2e_listed $E2E_WINDOW' 50 || e2e_fail "the hidden window is still listed by the window manager"

  xdotool mousemove --window "$icon" 5 5 click "$button"
  e2e_wait_for '[[ $(e2e_map_state $E2E_WINDOW) == IsViewable ]]' 50 || e2e_fail "button $button on the icon did not bring the window back"
  e2e_wait_for '[[ $(xdotool getactivewindow) == $E2E_WINDOW ]]' 50 || e2e_fail "the window came back without the focus"
  xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && e2e_fail "the window came back minimised"
done

e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
