#!/usr/bin/env bash
# Without a notification area minimising is an ordinary minimise: the
# window stays listed and can be brought back.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_app

xdotool windowminimize "$E2E_WINDOW"
e2e_wait_for 'xprop -id $E2E_WINDOW _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN' 50 || e2e_fail "the window was not minimised"
e2e_listed "$E2E_WINDOW" || e2e_fail "the minimised window is no longer listed: nothing could bring it back"

xdotool windowactivate "$E2E_WINDOW"
e2e_wait_for '[[ $(e2e_map_state $E2E_WINDOW) == IsViewable ]]' 50 || e2e_fail "the minimised window could not be brought back"

e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
