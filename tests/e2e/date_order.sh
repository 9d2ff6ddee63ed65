#!/usr/bin/env bash
# A store without "Date Format" holding "1/5/2027", written as 5 January
# under American settings, is opened under British ones. The program asks
# once which comes first, the day or the month; the answer, given with the
# keyboard, is kept, so editing the task without touching its date moves
# nothing, and American settings later show the same day. German and French
# users are asked in their languages. With E2E_SHOTS set, the question and
# the list are kept as pictures there.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
dentist="Dentist${sep}High${sep}Work${sep}1/5/2027${sep}${sep}${end}"

# Regional settings this machine lacks are made for the test alone, in a
# folder of its own (LOCPATH), never in the system's.
locales="$E2E_TMP/locales"
mkdir -p "$locales"
for name in en_US en_GB de_DE fr_FR; do
  locale -a | grep -qix "$name.utf-\?8" && continue
  localedef -i "$name" -f UTF-8 "$locales/$name.UTF-8" >/dev/null 2>&1 || e2e_fail "could not make the locale $name.UTF-8"
done

# Runs the program under the regional settings $1 and language $2.
start_in() {
  if [[ -d "$locales/$1" ]]; then export LOCPATH="$locales"; else unset LOCPATH; fi
  # The shell itself knows nothing of LOCPATH and would warn.
  { export LANG=$1 LC_ALL=$1 LANGUAGE=$2; } 2>/dev/null
  e2e_start_app
}

# The main window, never the question that carries the same title.
main_window() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Brindlemark$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q -e _SPLASH -e _DIALOG || { echo "$w"; return 0; }
  done
  return 1
}

# Waits for the question, keeps a picture of it as $1 and presses the keys $2.
answer_question() {
  e2e_wait_for e2e_message_box 100 || e2e_fail "$1: no question about the order of day and month"
  local box
  box=$(e2e_message_box)
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  sleep 0.3
  e2e_shot "$1"
  xdotool key "$2"
  e2e_wait_for "! e2e_message_box" 50 || e2e_fail "$1: the question did not close on $2"
}

# Edit Task on the first row and OK, both from the keyboard once the row is
# clicked; $1 names the picture of the editor.
edit_and_ok() {
  local window editor
  window=$(main_window) || e2e_fail "no main window"
  # The list sits at 280,30; its first row just below the header.
  xdotool mousemove --window "$window" 330 56 click 1
  xdotool key Return
  e2e_wait_for "xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "Enter on the row did not open Edit Task"
  editor=$(xdotool search --onlyvisible --name '^Edit Task$' | head -n 1)
  xdotool windowactivate --sync "$editor" 2>/dev/null || true
  sleep 0.3
  e2e_shot "$1"
  xdotool key Return
  e2e_wait_for "! xdotool search --onlyvisible --name '^Edit Task\$'" 100 || e2e_fail "OK did not close the editor"
}

e2e_start_display

# British settings: the question, answered "month first" with its key.
e2e_store '1_Root_1' "$dentist"
start_in en_GB.UTF-8 en
answer_question date-question-en alt+m
e2e_expect_eq "$(e2e_stored 'Date Format')" 'M/d/yyyy' "the format kept for the answer"
sleep 0.5
e2e_shot date-list-en-GB
edit_and_ok date-editor-en-GB
e2e_close_app || e2e_fail "the program did not end cleanly"
e2e_expect_eq "$(e2e_stored '1_Root_1')" "$dentist" "the task after Edit and OK"
e2e_expect_eq "$(e2e_stored 'Date Format')" 'M/d/yyyy' "the format after Edit and OK"

# American settings: nothing asked, the same day. The question would come
# before the day's backup, made once the window is up: with the backup
# made, the program is past the point of asking.
rm -rf "$(dirname "$E2E_DB")/backups"
start_in en_US.UTF-8 en
e2e_wait_for "ls '$(dirname "$E2E_DB")/backups/' | grep -q '^settings-'" 100 || e2e_fail "no backup was made after the start"
e2e_message_box >/dev/null && { e2e_shot date-asked-again; e2e_fail "the question was asked again"; }
e2e_shot date-list-en-US
edit_and_ok date-editor-en-US
e2e_close_app || e2e_fail "the program did not end cleanly"
e2e_expect_eq "$(e2e_stored '1_Root_1')" "$dentist" "the task under American settings"
e2e_expect_eq "$(e2e_stored 'Date Format')" 'M/d/yyyy' "the format under American settings"

# German and French: asked in the language; Enter gives the first answer,
# "day first", as their own settings read dates.
for case in "de_DE.UTF-8 de d/M/yyyy" "fr_FR.UTF-8 fr dd/MM/yyyy"; do
  read -r regional lang kept <<<"$case"
  rm -f "$E2E_DB" "$E2E_DB"-*
  e2e_store '1_Root_1' "$dentist"
  start_in "$regional" "$lang"
  answer_question "date-question-$lang" Return
  e2e_expect_eq "$(e2e_stored 'Date Format')" "$kept" "the format kept in $lang"
  sleep 0.5
  e2e_shot "date-list-$lang"
  e2e_close_app || e2e_fail "the program did not end cleanly"
  e2e_expect_eq "$(e2e_stored '1_Root_1')" "$dentist" "the task in $lang"
done
echo "PASS"
