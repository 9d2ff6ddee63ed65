#!/usr/bin/env bash
# A picture in the Splash folder beside the program shows before the main
# window; with "ShowAgain" = "1" it does not. The program is copied to a
# folder of the test's own so the build folder gets no Splash folder.
source "$(dirname "$0")/lib.sh"

program_dir="$E2E_TMP/program"
mkdir -p "$program_dir/Splash"
cp "${BRINDLEMARK:?set BRINDLEMARK to the program}" "$program_dir/"
convert -size 300x200 xc:orange "BMP3:$program_dir/Splash/picture.bmp"
export BRINDLEMARK="$program_dir/brindlemark"

e2e_start_display

# Starts the program and sets first to the first of its windows the window
# manager listed, as its list changed.
start_watching_order() {
  xprop -spy -root _NET_CLIENT_LIST >"$E2E_TMP/clients.log" 2>&1 &
  local spy=$!
  E2E_PIDS+=($spy)
  e2e_wait_for "grep -q _NET_CLIENT_LIST '$E2E_TMP/clients.log'" 50 || e2e_fail "could not watch the window list"
  e2e_start_app
  kill "$spy"
  first=$(printf '%d' "$(grep -o '0x[0-9a-f]*' "$E2E_TMP/clients.log" | head -n 1)")
}

start_watching_order
[[ "$first" != "$E2E_WINDOW" ]] || e2e_fail "the main window showed first"
xprop -id "$first" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_SPLASH || e2e_fail "the first window is not the splash"
# The picture with a 20-pixel strip below it for the check box.
e2e_expect_eq "$(xwininfo -id "$first" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')" "300x220" "splash size"
e2e_expect_eq "$(e2e_map_state "$first")" "IsUnMapped" "splash after the main window showed"
e2e_close_app || e2e_fail "the program did not end cleanly"
e2e_expect_eq "$(e2e_stored ShowAgain)" "<absent>" "ShowAgain after a splash nobody ticked"

e2e_store ShowAgain 1
start_watching_order
e2e_expect_eq "$first" "$E2E_WINDOW" "first window with ShowAgain = 1"
e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
