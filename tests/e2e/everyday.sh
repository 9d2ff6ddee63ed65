#!/usr/bin/env bash
# The everyday habits of a to-do list, in each language the program
# speaks: a done task drawn struck through and dimmed, Space marking a task
# done as one step Ctrl+Z takes back, a column dragged wider kept for the
# next start, Tab through the tree and the scratch pad on to the buttons,
# the pane with the focus marked, F1's About box, the notification-area
# icon's menu with Quit, and title bars that ask only for the buttons that
# work (openbox draws its minimise and maximise buttons whatever a window
# asks for, so the test reads what the window asks). The
# screens are kept in E2E_SHOTS for a person to look at.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08

# The darkest grey (0 to 255) in a part of the main window: W H X Y.
darkest() {
  import -window "$E2E_WINDOW" -crop "$1x$2+$3+$4" +repage "$E2E_TMP/part.png"
  convert "$E2E_TMP/part.png" -colorspace Gray -format '%[fx:int(255*minima)]' info:
}

# Right-clicks the main window at $1,$2, keeps the screen with the menu
# open as $3, closes it and moves the pointer off the rows, whose tips
# would stand for a menu still open.
menu_shot() {
  xdotool mousemove --window "$E2E_WINDOW" "$1" "$2" click 3
  e2e_wait_for e2e_popup_menu 50 || e2e_fail "no context menu opened at $1,$2"
  e2e_shot "$3"
  xdotool key Escape
  xdotool mousemove --window "$E2E_WINDOW" 600 380
  e2e_wait_for "! e2e_popup_menu" 50 || e2e_fail "the context menu did not close"
}

# A dialog titled $1 on screen.
dialog_named() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

e2e_start_display
e2e_start_tray
for lang in en de fr; do
  e2e_language "$lang"
  case $lang in
    en) about='About Brindlemark' add='Add Task' ;;
    de) about='Über Brindlemark' add='Aufgabe hinzufügen' ;;
    fr) about='À propos de Brindlemark' add='Ajouter une tâche' ;;
  esac
  rm -rf "$XDG_DATA_HOME/Tallowick"
  e2e_store 'Tree Nodes' 'Work;1_Root_1;^R&D Projects;1_Root_2;^'
  alpha="Alpha${sep}High${sep}General${sep}${sep}${sep}${end}"
  bravo="Bravo${sep}Low${sep}General${sep}${sep}${sep}Done${end}"
  e2e_store '1_Root_1' "${alpha}${bravo}"
  e2e_store '1_Root_2' "Gamma${sep}Medium${sep}General${sep}${sep}${sep}${end}"
  e2e_start_app
  e2e_wait_for e2e_tray_icon 50 || e2e_fail "$lang: no icon in the notification area"

  # The main window can be minimised, not maximised.
  e2e_asks_for "$E2E_WINDOW" maximise && e2e_fail "$lang: the main window asks for a maximise button"
  e2e_asks_for "$E2E_WINDOW" minimise || e2e_fail "$lang: the main window asks for no minimise button"

  # The list at 280,30: its rows 14 pixels apart below the header, the
  # first at 56, the task column 147 pixels wide. Alpha is drawn black,
  # the done Bravo in grey.
  xdotool mousemove --window "$E2E_WINDOW" 600 150 click 1
  e2e_shot "$lang-everyday-main"
  (($(darkest 120 10 286 51) < 80)) || e2e_fail "$lang: an open task is not drawn in black"
  (($(darkest 120 10 286 65) > 100)) || e2e_fail "$lang: a done task is drawn as dark as an open one"

  # Space marks Alpha done, and Ctrl+Z takes it back.
  xdotool mousemove --window "$E2E_WINDOW" 330 56 click 1
  xdotool key space
  e2e_wait_for "[[ \"\$(e2e_stored 1_Root_1)\" == Alpha*Done*Bravo* ]]" 50 || e2e_fail "$lang: Space did not mark the task done: [$(e2e_stored 1_Root_1)]"
  e2e_shot "$lang-everyday-marked"
  xdotool key ctrl+z
  e2e_wait_for "[[ \"\$(e2e_stored 1_Root_1)\" == \"${alpha}${bravo}\" ]]" 50 || e2e_fail "$lang: Ctrl+Z did not take the mark back"

  # The menus name the keys: Mark Done with Space, Edit Task with F2,
  # Move to Category with its key, About with F1; the tree's Delete with
  # Shift+Del.
  menu_shot 330 56 "$lang-everyday-list-menu"
  menu_shot 100 240 "$lang-everyday-tree-menu"

  # The task column's edge dragged 60 pixels to the right is kept.
  xdotool mousemove --window "$E2E_WINDOW" 428 40 mousedown 1 sleep 0.2 mousemove --window "$E2E_WINDOW" 458 40 \
    sleep 0.2 mousemove --window "$E2E_WINDOW" 488 40 sleep 0.2 mouseup 1
  e2e_wait_for "[[ \"\$(e2e_stored 'Column Widths')\" =~ ^[0-9]+\\;1200\\;1200\\;1200\\;1\\;1\$ ]]" 50 \
    || e2e_fail "$lang: the dragged width was not kept: [$(e2e_stored 'Column Widths')]"
  widths=$(e2e_stored 'Column Widths')
  ((${widths%%;*} >= 2200 + 50 * 15)) || e2e_fail "$lang: the kept width $widths is not the dragged one"
  e2e_shot "$lang-everyday-dragged"

  # From the tree, Tab goes to the scratch pad and on to Add Task, whose
  # Space opens the editor. The tree then shows its selection in the
  # highlight colour, the list in grey.
  xdotool mousemove --window "$E2E_WINDOW" 100 240 click 1
  sleep 0.3
  e2e_shot "$lang-everyday-tree-focused"
  xdotool key Tab
  xdotool type --delay 20 'notes'
  xdotool key Tab space
  e2e_wait_for "dialog_named '$add' | grep -q ." 50 || e2e_fail "$lang: Tab from the scratch pad did not reach Add Task"
  xdotool key Escape
  e2e_wait_for "! dialog_named '$add' | grep -q ." 50 || e2e_fail "$lang: the editor did not close"

  # F1: the About box, with a close button alone in its title bar.
  xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
  xdotool key F1
  e2e_wait_for "dialog_named '$about' | grep -q ." 50 || e2e_fail "$lang: F1 opened no About box"
  box=$(dialog_named "$about")
  e2e_asks_for "$box" maximise && e2e_fail "$lang: the About box asks for a maximise button"
  e2e_asks_for "$box" minimise && e2e_fail "$lang: the About box asks for a minimise button"
  e2e_shot "$lang-everyday-about"
  xdotool key Return
  e2e_wait_for "! dialog_named '$about' | grep -q ." 50 || e2e_fail "$lang: the About box did not close"

  # The notification-area icon's menu; its last entry, Quit, ends the
  # program as the close box does.
  icon=$(e2e_tray_icon)
  xdotool mousemove --window "$icon" 5 5 click 3
  e2e_wait_for e2e_popup_menu 50 || e2e_fail "$lang: the icon has no menu"
  e2e_shot "$lang-everyday-tray-menu"
  xdotool key Up Return
  e2e_wait_for "! kill -0 $E2E_APP_PID" 100 || e2e_fail "$lang: Quit did not end the program"
  wait "$E2E_APP_PID" || e2e_fail "$lang: the program did not end cleanly after Quit"
  e2e_expect_eq "$(e2e_stored 'Tree Nodes')" 'Work;1_Root_1;^R&D Projects;1_Root_2;^' "$lang: the tree stored at Quit"

  # The next start shows the column as it was left.
  e2e_start_app
  e2e_shot "$lang-everyday-restarted"
  e2e_expect_eq "$(e2e_stored 'Column Widths')" "$widths" "$lang: the widths after a restart"
  # The second heading begins 147 pixels into the list unless the first
  # column is wider.
  (($(darkest 40 10 $((280 + 150)) 34) > 100)) || e2e_fail "$lang: the task column is no longer wider after a restart"
  e2e_close_app || e2e_fail "$lang: the program did not end cleanly"
done
echo "PASS"
