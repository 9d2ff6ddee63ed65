#!/usr/bin/env bash
# The list's menu in each language the program speaks, with its Move to
# Category, Sort Tasks and Repeat submenus open, and Repeat's Every...
# dialog, kept in E2E_SHOTS for a person to look at; each opens from the
# keyboard.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
e2e_start_display
for lang in en de fr; do
  e2e_language "$lang"
  case $lang in
    en) repeat='Repeat' ;;
    de) repeat='Wiederholung' ;;
    fr) repeat='Répéter' ;;
  esac
  rm -rf "$XDG_DATA_HOME/Tallowick"
  # Calls is stored after Home and shows under Work, in the tree and in the menu.
  e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_3;^Calls;2_Sublist_2;1_Root_1^'
  e2e_store '1_Root_1' "Alpha${sep}High${sep}General${sep}${sep}${sep}${end}Bravo${sep}Low${sep}General${sep}${sep}${sep}Done${end}"
  e2e_store '1_Root_1 Repeats' $'FREQ=WEEKLY\n'
  e2e_store 'Hide Done' '1'
  e2e_start_app
  e2e_shot "$lang-organise-main"
  # The menu's entries from the top: Add, Edit, Delete, Move Up, Move Down,
  # Clear All, then Move to Category, Sort Tasks and Repeat; Move Up and
  # Move Down, which cannot act on the one task shown, are passed over.
  for entry in 5 6 7; do
    xdotool mousemove --window "$E2E_WINDOW" 330 56 click 3
    e2e_wait_for e2e_popup_menu 50 || e2e_fail "$lang: no list menu"
    for ((i = 0; i < entry; i++)); do xdotool key Down; done
    xdotool key Right
    sleep 0.4
    e2e_shot "$lang-organise-menu-$entry"
    xdotool key Escape Escape
    e2e_wait_for "! e2e_popup_menu" 50 || e2e_fail "$lang: the menu did not close"
  done
  # Repeat, Every...: the sixth entry of its submenu opens a small dialog.
  xdotool mousemove --window "$E2E_WINDOW" 330 56 click 3
  e2e_wait_for e2e_popup_menu 50 || e2e_fail "$lang: no list menu"
  xdotool key Down Down Down Down Down Down Down Right Down Down Down Down Down Return
  e2e_wait_for "xdotool search --onlyvisible --name '^$repeat\$'" 50 || e2e_fail "$lang: Every... opened no dialog"
  e2e_shot "$lang-organise-every"
  xdotool key Escape
  e2e_wait_for "! xdotool search --onlyvisible --name '^$repeat\$'" 50 || e2e_fail "$lang: the dialog did not close"
  e2e_close_app || e2e_fail "$lang: the program did not end cleanly"
done
echo "PASS"
