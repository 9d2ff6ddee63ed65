#!/usr/bin/env bash
# Clear All Tasks with done tasks hidden asks first. Escape, Enter and the
# window manager's close all give its safe answer: the category's tasks
# stay stored, byte for byte, in English, German and French. With
# E2E_SHOTS set, the question is kept as a picture in each language.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
tasks="Alpha${sep}High${sep}General${sep}${sep}${sep}Done${end}Bravo${sep}Low${sep}General${sep}${sep}${sep}${end}"

e2e_start_display
for lang in en de fr; do
  rm -f "$E2E_DB" "$E2E_DB"-*
  e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^'
  e2e_store '1_Root_1' "$tasks"
  e2e_language "$lang"
  e2e_start_app
  xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
  xdotool key ctrl+h
  e2e_wait_for "[[ \"\$(e2e_stored 'Hide Done')\" == 1 ]]" 50 || e2e_fail "$lang: Ctrl+H was not kept"
  for way in Escape Return close; do
    # "Clear All Tasks" at 544,239, 256 by 27.
    xdotool mousemove --window "$E2E_WINDOW" 672 252 click 1
    e2e_wait_for e2e_message_box 50 || e2e_fail "$lang: Clear All Tasks asked nothing"
    box=$(e2e_message_box)
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    sleep 0.3
    [[ $way == Escape ]] && e2e_shot "clear-question-$lang"
    if [[ $way == close ]]; then
      wmctrl -i -c "$box"
    else
      xdotool key "$way"
    fi
    e2e_wait_for "! e2e_message_box" 50 || e2e_fail "$lang: the question did not close on $way"
    sleep 0.3
    e2e_expect_eq "$(e2e_stored '1_Root_1')" "$tasks" "$lang: the tasks after $way"
  done
  e2e_close_app || e2e_fail "$lang: the program did not end cleanly"
  e2e_expect_eq "$(e2e_stored '1_Root_1')" "$tasks" "$lang: the tasks after closing"
done
echo "PASS"
