#!/usr/bin/env bash
# The Windows program as a Windows user gets it, under wine on a private X
# display with a window manager: the installer runs silently, the installed
# program shows the default tree, a task and a category added with the mouse
# and keyboard land in the registry where the Windows store writes, a second
# start hands over to the first, the command line exports an .ics file, and
# the uninstaller removes the program and leaves the user's data.
# Usage: installer_e2e.sh SETUP.EXE SCREENSHOT_DIR
source "$(dirname "$0")/../e2e/lib.sh"
setup=${1:?the installer}
shots=${2:?a folder for the screenshots}
mkdir -p "$shots"

# A wine prefix of its own, thrown away at the end. Mono and Gecko are not
# wanted, and the menu builder would write the Start menu entry into the
# desktop's own menus outside the prefix.
export WINEPREFIX=$E2E_TMP/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
windows_cleanup() {
  # The prefix's wineserver ends its programs and must be gone before the
  # prefix's folder is.
  wineserver -k 2>/dev/null || true
  e2e_cleanup
}
trap windows_cleanup EXIT

key='HKCU\Software\VB and VBA Program Settings\Tallowick\Brindlemark'
program_dir="$WINEPREFIX/drive_c/Program Files/Brindlemark"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brindlemark.lnk"
program='C:\Program Files\Brindlemark\brindlemark.exe'

# A value under the program's registry key as reg.exe reads it; "<absent>"
# when there is none.
stored() {
  local out
  out=$(wine reg query "$key" /v "$1" 2>/dev/null) || { printf '<absent>'; return; }
  out=${out//$'\r'/}
  printf '%s' "$out" | sed -n "s/^    $1    REG_SZ    //p; s/^    $1    REG_SZ\$//p"
}

# The visible windows titled $1, one id a line, largest first: under wine the
# splash and a dialog carry no window type that tells them from the main
# window, but their sizes do.
windows_named() {
  local w
  for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    xwininfo -id "$w" | awk -v w="$w" '/Width:/{x=$2} /Height:/{y=$2} END{print x*y, w}'
  done | sort -rn | awk '{print $2}'
}
window_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
main_window() {
  local w
  for w in $(windows_named Brindlemark); do
    [[ $(window_size "$w") != 300x220 ]] && { echo "$w"; return 0; }
  done
  return 1
}
shot() { import -window root "$shots/$1"; }

e2e_start_display

# GIVEN the installer, run silently as a deployment tool does.
wineboot -i >"$E2E_TMP/wineboot.log" 2>&1 || { cat "$E2E_TMP/wineboot.log" >&2; e2e_fail "the wine prefix could not be made"; }
# Windows brings Arial, which the program's windows are laid out in; a wine
# prefix has none. Liberation Sans has Arial's metrics, and is what Arial
# is on the Linux desktop, too.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >/dev/null 2>&1 ||
  e2e_fail "Arial could not be given to the wine prefix"
timeout 120 wine "$setup" /S || e2e_fail "the silent install ended with $?"
[[ -f $program_dir/brindlemark.exe ]] || e2e_fail "no brindlemark.exe in Program Files"
[[ -f $program_dir/Uninstall.exe ]] || e2e_fail "no uninstaller in Program Files"
[[ -f $start_menu ]] || e2e_fail "no Start menu entry"
e2e_expect_eq "$(stored 'Tree Nodes')" "<absent>" "the tree before the first start"

# A picture in the Splash folder shows before the main window.
mkdir -p "$program_dir/Splash"
convert -size 300x200 xc:orange "BMP3:$program_dir/Splash/picture.bmp"

# WHEN the installed program starts
wine "$program" >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
E2E_PIDS+=("$E2E_APP_PID")
e2e_wait_for "[[ \$(xdotool search --onlyvisible --name '^Brindlemark\$' | head -n 1) ]]" 600 ||
  { cat "$E2E_TMP/app.log" >&2; e2e_fail "no window appeared"; }
splash=$(windows_named Brindlemark | head -n 1)
[[ $(window_size "$splash") == 300x220 ]] || e2e_fail "the first window is not the splash but $(window_size "$splash")"
# It stays four seconds; half of one lets it paint.
sleep 0.5
shot splash.png
e2e_wait_for main_window 150 || e2e_fail "the main window did not appear after the splash"
window=$(main_window)
# 12120 by 5790 twips at 96 dots per inch, as on Linux.
e2e_expect_eq "$(window_size "$window")" 808x386 "the main window's size"
e2e_wait_for "[[ \$(xdotool search --onlyvisible --name '^Brindlemark\$' | wc -l) == 1 ]]" 100 || e2e_fail "the splash stayed"
sleep 1
shot main-window.png

# THEN it adds a task to the first category of the default tree.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 408 218 click 1
e2e_wait_for "windows_named 'Add Task' | grep -q ." 100 || e2e_fail "the task editor did not open"
editor=$(windows_named 'Add Task' | head -n 1)
xdotool windowactivate --sync "$editor" 2>/dev/null || true
xdotool type --delay 40 'Water the plants'
sleep 0.5
shot editor.png
xdotool key Return
e2e_wait_for "! windows_named 'Add Task' | grep -q ." 100 || e2e_fail "OK did not close the editor"
sep=My_Separatora12
e2e_wait_for "[[ \$(stored 1_Root_1) == 'Water the plants${sep}Medium${sep}General${sep}${sep}${sep}My_Separatora08' ]]" 100 ||
  e2e_fail "the task in the registry: [$(stored 1_Root_1)]"
e2e_expect_eq "$(stored 'Task Types')" 'General;Idea;Personal;Work;' "the task types in the registry"

# A category, through "Add To Do Category" and its input box.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 140 301 click 1
e2e_wait_for "[[ \$(windows_named Brindlemark | grep -vx $window) ]]" 100 || e2e_fail "the category name box did not open"
box=$(windows_named Brindlemark | grep -vx "$window" | head -n 1)
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool type --delay 40 'Garden'
xdotool key Return
e2e_wait_for "[[ \$(stored 'Tree Nodes') == *'Garden;'* ]]" 100 || e2e_fail "the category in the registry: [$(stored 'Tree Nodes')]"
[[ $(stored 'Tree Nodes') == 'Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^'* ]] ||
  e2e_fail "the default tree in the registry: [$(stored 'Tree Nodes')]"
sleep 0.5
shot main-window-after-adding.png

# A second start opens no window of its own and ends with 0.
timeout 60 wine "$program" >"$E2E_TMP/second.log" 2>&1 || { cat "$E2E_TMP/second.log" >&2; e2e_fail "the second start ended with $?"; }
e2e_expect_eq "$(windows_named Brindlemark | wc -l)" 1 "main windows after a second start"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the first program ended at the second start"

# The command line exports every task while the window runs.
timeout 60 wine "$program" --export 'C:\users\Public\tasks.ics' >"$E2E_TMP/export.log" 2>&1 ||
  { cat "$E2E_TMP/export.log" >&2; e2e_fail "the export ended with $?"; }
/usr/bin/python3 - "$WINEPREFIX/drive_c/users/Public/tasks.ics" <<'EOF' || e2e_fail "the exported file"
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
todos = [c for c in cal.walk('VTODO')]
assert [str(t['SUMMARY']) for t in todos] == ['Water the plants'], todos
EOF

# Closing the window ends the program.
wmctrl -i -c "$window"
e2e_wait_for "! kill -0 $E2E_APP_PID" 200 || e2e_fail "the program did not end after its window was closed"
wait "$E2E_APP_PID" || e2e_fail "the program ended with $?"

# A program killed with everything else (a crash, a power cut) leaves its
# lock naming its process. Wine numbers processes afresh each time its
# server starts, so the next start draws that same process id: it still
# opens its window.
wineserver -k 2>/dev/null || true
# In a subshell of its own, so its death is no job of this script to report.
( wine "$program" >"$E2E_TMP/killed.log" 2>&1 & )
e2e_wait_for main_window 300 || { cat "$E2E_TMP/killed.log" >&2; e2e_fail "the main window did not appear before the kill"; }
wineserver -k 2>/dev/null || true
lock=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Tallowick/brindlemark.lock' | head -n 1)
[[ -s $lock ]] || e2e_fail "the killed program left no lock"
holder=$(head -n 1 "$lock")
wine "$program" >"$E2E_TMP/after-kill.log" 2>&1 &
E2E_APP_PID=$!
E2E_PIDS+=("$E2E_APP_PID")
e2e_wait_for main_window 300 ||
  { cat "$E2E_TMP/after-kill.log" >&2; e2e_fail "no main window after a kill (the dead holder was process $holder)"; }
e2e_expect_eq "$(head -n 1 "$lock")" "$holder" "the process id of the start after the kill (wine gives the dead one's again)"
window=$(main_window)
wmctrl -i -c "$window"
e2e_wait_for "! kill -0 $E2E_APP_PID" 200 || e2e_fail "the program did not end after its window was closed"
wait "$E2E_APP_PID" || e2e_fail "the program ended with $?"

# The uninstaller runs from a copy of itself and returns at once; it is done
# when it has removed itself. It removes what it installed and nothing else:
# the picture the user put in the Splash folder stays, with its folders.
timeout 60 wine "$program_dir/Uninstall.exe" /S || e2e_fail "the silent uninstall ended with $?"
e2e_wait_for "[[ ! -e '$program_dir/Uninstall.exe' ]]" 600 || e2e_fail "the uninstaller did not finish"
e2e_wait_for "[[ \$(cd '$program_dir' && find . | sort | tr '\n' ' ') == '. ./Splash ./Splash/picture.bmp ' ]]" 50 ||
  e2e_fail "the uninstaller left or took: $(cd "$program_dir" && find . | sort | tr '\n' ' ')"
[[ ! -e $start_menu ]] || e2e_fail "the uninstaller left the Start menu entry"
[[ $(stored 1_Root_1) == 'Water the plants'* ]] || e2e_fail "the uninstaller took the user's tasks"
[[ $(stored 'Tree Nodes') == *'Garden;'* ]] || e2e_fail "the uninstaller took the user's tree"
echo "PASS"
