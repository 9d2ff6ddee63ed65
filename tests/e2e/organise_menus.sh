#!/usr/bin/env bash
# The list's Move to Category chooser, Sort Tasks and Repeat submenus in
# each language the program speaks, each used from the keyboard: its entry
# is chosen, the store shows the command done, and Ctrl+Z takes it back.
# Repeat's Every... opens its dialog. Pictures of each open menu and of the
# dialog are kept in E2E_SHOTS.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
# The list's menu, by a right click on the task shown. A click that comes
# while a loaded machine still maps the window is given a second chance.
list_menu() {
  local try
  for try in 1 2 3; do
    xdotool mousemove --window "$E2E_WINDOW" 330 56 click 3
    e2e_wait_for e2e_popup_menu 50 && return
  done
  e2e_fail "$lang: no list menu after three right clicks"
}
e2e_start_display
for lang in en de fr; do
  e2e_language "$lang"
  case $lang in
    en) repeat='Repeat' ;;
    de) repeat='Wiederholung' ;;
    fr) repeat='Répéter' ;;
  esac
  rm -rf "$XDG_DATA_HOME/Tallowick"
  # Calls is stored after Home and shows under Work, in the tree and in the
  # chooser, where Down from Work lands on it.
  e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_3;^Calls;2_Sublist_2;1_Root_1^'
  # Zulu, done, is hidden; Alpha, which repeats weekly, is the one shown.
  list="Zulu${sep}High${sep}General${sep}${sep}${sep}Done${end}Alpha${sep}Low${sep}General${sep}${sep}${sep}${end}"
  repeats=$'\nFREQ=WEEKLY'
  e2e_store '1_Root_1' "$list"
  e2e_store '1_Root_1 Repeats' "$repeats"
  e2e_store 'Hide Done' '1'
  e2e_start_app
  e2e_shot "$lang-organise-main"
  # The menu's entries from the top: Add, Edit, Delete, Move Up, Move Down,
  # Clear All, Mark Done, then Move to Category (6), Sort Tasks (7) and
  # Repeat (8); Move Up and Move Down, which cannot act on the one task
  # shown, are passed over. Move to Category opens its chooser beside the
  # task, where Work, on show, is no choice, so Down lands on Calls; Sort
  # and Repeat open submenus on their first entry that can act. Each entry
  # is followed by the keys that choose in its menu, the stored key it
  # changes and the value that key must then hold (\n for a new line).
  for use in "6|Down Return|2_Sublist_2|Alpha${sep}Low${sep}General${sep}${sep}${sep}${end}" \
             "7|Down Down Return|1_Root_1|Alpha${sep}Low${sep}General${sep}${sep}${sep}${end}Zulu${sep}High${sep}General${sep}${sep}${sep}Done${end}" \
             '8|Down Return|1_Root_1 Repeats|\nFREQ=DAILY'; do
    IFS='|' read -r entry keys key value <<<"$use"
    value=$(printf '%b' "$value")
    before=$(e2e_stored "$key")
    list_menu
    # A menu just mapped may still miss keys sent at once.
    sleep 0.3
    for ((i = 0; i < entry; i++)); do xdotool key --delay 60 Down; done
    if ((entry == 6)); then
      # The chooser replaces the list's menu.
      xdotool key Return
      sleep 0.4
      e2e_wait_for e2e_popup_menu 50 || e2e_fail "$lang: Move to Category opened no chooser"
    else
      xdotool key Right
      # The submenu is a second menu window on the screen.
      e2e_wait_for '(( $(xdotool search --onlyvisible --class brindlemark 2>/dev/null | while read -r w; do xwininfo -id "$w" | grep -q "Override Redirect State: yes" && echo "$w"; done | wc -l) >= 2 ))' 50 \
        || e2e_fail "$lang: entry $entry opened no submenu"
    fi
    e2e_shot "$lang-organise-menu-$entry"
    xdotool key $keys
    e2e_wait_for "! e2e_popup_menu" 50 || e2e_fail "$lang: the menu did not close after entry $entry"
    e2e_wait_for "[[ \"\$(e2e_stored '$key')\" == \"\$value\" ]]" 50 \
      || e2e_fail "$lang: entry $entry stored [$(e2e_stored "$key")] under $key, not [$value]"
    xdotool key ctrl+z
    e2e_wait_for "[[ \"\$(e2e_stored '$key')\" == \"\$before\" ]]" 50 \
      || e2e_fail "$lang: Ctrl+Z left [$(e2e_stored "$key")] under $key, not [$before]"
  done
  e2e_expect_eq "$(e2e_stored '1_Root_1')" "$list" "$lang: the list after every command was undone"
  e2e_expect_eq "$(e2e_stored '1_Root_1 Repeats')" "$repeats" "$lang: the rules after every command was undone"
  # Repeat, Every...: the sixth entry of its submenu opens a small dialog,
  # whose title bar holds the close button alone.
  list_menu
  xdotool key Down Down Down Down Down Down Down Down Right Down Down Down Down Down Return
  e2e_wait_for "xdotool search --onlyvisible --name '^$repeat\$'" 50 || e2e_fail "$lang: Every... opened no dialog"
  every=$(xdotool search --onlyvisible --name "^$repeat\$" | head -n 1)
  e2e_asks_for "$every" maximise && e2e_fail "$lang: the Every... dialog asks for a maximise button"
  e2e_asks_for "$every" minimise && e2e_fail "$lang: the Every... dialog asks for a minimise button"
  e2e_shot "$lang-organise-every"
  xdotool key Escape
  e2e_wait_for "! xdotool search --onlyvisible --name '^$repeat\$'" 50 || e2e_fail "$lang: the dialog did not close"
  e2e_close_app || e2e_fail "$lang: the program did not end cleanly"
done
echo "PASS"
