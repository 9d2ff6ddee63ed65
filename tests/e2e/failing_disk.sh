#!/usr/bin/env bash
# The store's write-ahead log, then its shared-memory file, become files
# that cannot be written while the program runs: what a failing disk does
# under it, made here with chattr +i (which binds root too). The program
# runs as the user nobody, owner of its store. Whichever file fails, every
# command waits the same way: Add Task, Move to Category and Add To Do
# Category each show their change at once, no error report appears, the
# title says changes wait, and each change is stored by itself once the
# file may be written again. Ctrl+Z of a change still waiting takes it back
# from the waiting changes, without a word about another program. Closing
# while a change waits asks first.
source "$(dirname "$0")/lib.sh"

e2e_need_root "making a file immutable and running the program as nobody"
id nobody >/dev/null 2>&1 || e2e_skip "there is no user nobody"

immutable() { chattr +i "$1" 2>/dev/null; }
writable() { chattr -i "$1" 2>/dev/null || true; }
touch "$E2E_TMP/probe" && immutable "$E2E_TMP/probe" || { writable "$E2E_TMP/probe"; e2e_skip "chattr +i is refused here (it needs a file system with attributes)"; }
writable "$E2E_TMP/probe"

sep=My_Separatora12
end=My_Separatora08
record() { printf '%s' "$1${sep}Medium${sep}General${sep}${sep}${sep}${end}"; }

e2e_store 'Task Types' 'General;Idea;Personal;Work;'
e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^'
e2e_store '1_Root_1' "$(record Alpha)$(record Bravo)"
sqlite3 "$E2E_DB" 'PRAGMA journal_mode=WAL;' >/dev/null
# Nobody owns the store and reaches it through the test's folder.
chmod 755 "$E2E_TMP" "$XDG_DATA_HOME"
chown -R nobody "$XDG_DATA_HOME/Tallowick"
nobody_runtime="$E2E_TMP/nobody-runtime"
mkdir -p "$nobody_runtime"
chown nobody "$nobody_runtime"
chmod 700 "$nobody_runtime"

e2e_start_display
runuser -u nobody -- env DISPLAY="$DISPLAY" XDG_DATA_HOME="$XDG_DATA_HOME" XDG_RUNTIME_DIR="$nobody_runtime" \
  XDG_CONFIG_HOME="$nobody_runtime" HOME="$nobody_runtime" QT_QPA_PLATFORM=xcb PATH="$PATH" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
  "$BRINDLEMARK" >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
E2E_PIDS+=($E2E_APP_PID)
e2e_wait_for e2e_main_window 150 || e2e_fail "the main window did not appear: $(tail -n 3 "$E2E_TMP/app.log")"
E2E_WINDOW=$(e2e_main_window)
trap 'writable "$E2E_DB-wal"; writable "$E2E_DB-shm"; e2e_cleanup' EXIT

# No error report, and the program still runs; $1 names the moment.
still_fine() {
  sleep 0.3
  xdotool search --onlyvisible --name '^Application Error$' >/dev/null 2>&1 && { e2e_shot failure; e2e_fail "$1: an error report was shown"; }
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "$1: the program ended: $(tail -n 3 "$E2E_TMP/app.log")"
}

waiting_title() {
  e2e_wait_for "xdotool search --onlyvisible --name 'changes not yet stored'" 50 || e2e_fail "$1: the title does not mark the waiting change"
}

# Clicks the tree's row $1 rows below the selected one.
click_tree_row() {
  xdotool mousemove --window "$E2E_WINDOW" 60 "$(e2e_tree_row_centre "$1")" click 1
  sleep 0.3
}

# The list's first task to Home, the tree's second category, through
# Ctrl+Shift+M: the menu passes over the category on show.
move_first_task_home() {
  xdotool mousemove --window "$E2E_WINDOW" 330 56 click 1
  xdotool key ctrl+shift+m
  e2e_wait_for e2e_popup_menu 50 || e2e_fail "$1: Ctrl+Shift+M opened no menu"
  e2e_shot "failing-disk-$1-move"
  xdotool key Down Return
  e2e_wait_for "! e2e_popup_menu" 50 || e2e_fail "$1: the menu did not close"
}

# "Add To Do Category" at 8,288 (264 by 27) asks for the name.
add_category() {
  local box
  xdotool mousemove --window "$E2E_WINDOW" 140 301 click 1
  e2e_wait_for e2e_message_box 100 || e2e_fail "$2: the category name box did not open"
  box=$(e2e_message_box)
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool type --delay 20 "$1"
  xdotool key Return
  e2e_wait_for "! e2e_message_box" 100 || e2e_fail "$2: Enter did not close the category name box"
}

work="$(record Alpha)$(record Bravo)"
home=""
tree='Work;1_Root_1;^Home;1_Root_2;^'
key=3
for side in wal shm; do
  file="$E2E_DB-$side"
  [[ -e $file ]] || e2e_fail "the store has no -$side file while the program runs"
  stored_work=$(e2e_stored '1_Root_1')
  immutable "$file" || e2e_fail "chattr +i $file failed"

  e2e_add_task "$E2E_WINDOW" "Added while -$side fails" 'Add Task'
  e2e_wait_for e2e_message_box 50 || e2e_fail "-$side: no message said the change is waiting"
  e2e_shot "failing-disk-$side"
  e2e_answer_message_box "-$side: the waiting change"
  still_fine "-$side: Add Task"
  waiting_title "-$side: Add Task"

  moved=${work%%"$end"*}$end
  move_first_task_home "$side"
  still_fine "-$side: Move to Category"
  e2e_message_box >/dev/null && e2e_fail "-$side: Move to Category said more than the first waiting change"

  add_category "Shelf $side" "-$side"
  still_fine "-$side: Add To Do Category"
  e2e_message_box >/dev/null && e2e_fail "-$side: Add To Do Category said more than the first waiting change"
  waiting_title "-$side: Add To Do Category"
  e2e_shot "failing-disk-$side-waiting"
  e2e_expect_eq "$(e2e_stored '1_Root_1')" "$stored_work" "-$side: the store while the file fails"

  writable "$file"
  work="${work#"$moved"}$(record "Added while -$side fails")"
  home="$home$moved"
  tree="${tree}Shelf $side;1_Root_$key;^"
  e2e_wait_for "[[ \"\$(e2e_stored 'Tree Nodes')\" == \"\$tree\" ]]" 100 || e2e_fail "-$side: the new category was not stored: [$(e2e_stored 'Tree Nodes')]"
  e2e_expect_eq "$(e2e_stored '1_Root_1')" "$work" "-$side: Work once the file could be written"
  e2e_expect_eq "$(e2e_stored '1_Root_2')" "$home" "-$side: Home once the file could be written"
  e2e_wait_for "xdotool search --onlyvisible --name '^Brindlemark\$'" 50 || e2e_fail "-$side: the title still marks a waiting change"
  # The new category is on show: Work is the first row again.
  click_tree_row $((1 - key))
  key=$((key + 1))
done

# Undo of a change still waiting takes it back from the waiting changes.
immutable "$E2E_DB-wal"
e2e_add_task "$E2E_WINDOW" 'Undone while waiting' 'Add Task'
e2e_wait_for e2e_message_box 50 || e2e_fail "undo: no message said the change is waiting"
e2e_answer_message_box "undo: the waiting change"
waiting_title "undo: Add Task"
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
xdotool key ctrl+z
still_fine "Ctrl+Z of a waiting change"
e2e_message_box >/dev/null && { e2e_shot failing-disk-undo; e2e_fail "Ctrl+Z of a waiting change said: $(xdotool getwindowname "$(e2e_message_box)")"; }
e2e_wait_for "xdotool search --onlyvisible --name '^Brindlemark\$'" 50 || e2e_fail "the title still marks a waiting change after Ctrl+Z"
e2e_shot failing-disk-undone
writable "$E2E_DB-wal"
sleep 2.5
e2e_expect_eq "$(e2e_stored '1_Root_1')" "$work" "Work after Ctrl+Z of the waiting task"

# Closing while a change waits asks; Wait keeps the window and the retries.
immutable "$E2E_DB-wal"
e2e_add_task "$E2E_WINDOW" 'Waiting at the close' 'Add Task'
e2e_wait_for e2e_message_box 50 || e2e_fail "no message said the change is waiting"
e2e_answer_message_box "the waiting change"
wmctrl -c Brindlemark
e2e_wait_for e2e_message_box 50 || e2e_fail "closing with a waiting change did not ask"
e2e_shot "failing-disk-close"
box=$(e2e_message_box)
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return  # Wait, the default
e2e_wait_for "! e2e_message_box" 50 || e2e_fail "the question did not close"
sleep 0.5
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "Wait ended the program"
writable "$E2E_DB-wal"
work="$work$(record 'Waiting at the close')"
e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == \"\$work\" ]]" 100 || e2e_fail "the task waiting at the close was not stored"
e2e_close_app || e2e_fail "the program did not end cleanly: $(tail -n 20 "$E2E_TMP/app.log")"
echo "PASS"
