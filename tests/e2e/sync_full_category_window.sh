#!/usr/bin/env bash
# The window's first sync from a collection of more tasks than one category
# holds, none naming a category, in each language the program speaks: the
# window keeps answering while the tasks come in, and the message after the
# sync names 20 of the tasks left on the server and says how many there are
# in all. The message is kept in E2E_SHOTS for a person to look at.
source "$(dirname "$0")/lib.sh"

left=25
python3 "$(dirname "$0")/../sync/hostile_server.py" many $((32767 + left)) >"$E2E_TMP/server.out" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for "grep -q '^ports' '$E2E_TMP/server.out'" 600 || e2e_fail "the server of many tasks did not start"
port=$(awk '/^ports/{print $2}' "$E2E_TMP/server.out")

e2e_start_display
for lang in en de fr; do
  e2e_language "$lang"
  case $lang in
    en) dialog='Sync' ;;
    *) dialog='Synchronisation' ;;
  esac
  rm -rf "$XDG_DATA_HOME/Tallowick"
  e2e_store 'Tree Nodes' 'Work;1_Root_1;^'
  e2e_start_app
  # "Sync..." is the last entry of the task list's menu.
  xdotool mousemove --window "$E2E_WINDOW" 500 150 click 3
  e2e_wait_for e2e_popup_menu 50 || e2e_fail "$lang: the task list's menu did not open"
  # Sync... is the entry above About, the last one.
  xdotool key Up Up Return
  e2e_wait_for "xdotool search --onlyvisible --name '^$dialog\$'" 50 || e2e_fail "$lang: Sync... opened no dialog"
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$dialog\$" | head -n 1)" 2>/dev/null || true
  xdotool key ctrl+a; xdotool type --delay 10 "http://127.0.0.1:$port/c/"
  xdotool key Tab ctrl+a; xdotool type --delay 10 anna
  xdotool key Tab ctrl+a; xdotool type --delay 10 secret
  xdotool key Return
  e2e_wait_for "! xdotool search --onlyvisible --name '^$dialog\$'" 100 || e2e_fail "$lang: the collection was not taken"
  # Each box is answered as it comes: the notice that there is no secret
  # store, then what the sync has to tell, once the Inbox is full.
  for box in 1 2; do
    e2e_wait_for e2e_message_box 1200 || { e2e_shot "$lang-sync-no-box"; e2e_fail "$lang: box $box did not come"; }
    sleep 0.5
    e2e_shot "$lang-sync-box-$box"
    e2e_answer_message_box "$lang: box $box"
  done
  e2e_wait_for "[[ \$(e2e_stored 'Tree Nodes') == 'Work;1_Root_1;^Inbox;1_Root_2;^' ]]" 50 || e2e_fail "$lang: no Inbox was stored"
  e2e_close_app || e2e_fail "$lang: the program did not end cleanly"
done
echo "PASS"
