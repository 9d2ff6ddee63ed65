#!/usr/bin/env bash
# In each language the program speaks: the command line's help and an
# import's problems in that language, the problem naming the task by its
# text; the category name box and its title bar; and a restored category
# offered the name it had. The screens are kept in E2E_SHOTS.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08

dialog_named() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | while read -r w; do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && { echo "$w"; break; }
  done
}

printf 'Category,Task,Priority,Type,Due Date,Notes,Done\r\nWork,Fine,High,,,,\r\nWork,Pay the plumber,Urgent,,,,\r\n' \
  >"$E2E_TMP/plans.csv"

e2e_start_display
for lang in en de fr; do
  e2e_language "$lang"
  case $lang in
    en) help='Write every task to FILE'
        problem='"Pay the plumber": the priority "Urgent" is none of Highest, High, Medium, Low and Lowest.'
        imported='Imported 1 task and 1 category.'
        find='Find' ;;
    de) help='Jede Aufgabe in DATEI schreiben'
        problem='„Pay the plumber“: die Priorität „Urgent“ ist keine von Highest, High, Medium, Low und Lowest.'
        imported='1 Aufgabe und 1 Kategorie importiert.'
        find='Suchen' ;;
    fr) help='Écrire toutes les tâches dans'
        problem='« Pay the plumber » : la priorité « Urgent » n’est aucune de Highest, High, Medium, Low et Lowest.'
        imported='1 tâche et 1 catégorie importées.'
        find='Rechercher' ;;
  esac
  rm -rf "$XDG_DATA_HOME/Tallowick"

  # The command line in the user's language.
  "$BRINDLEMARK" --help >"$E2E_TMP/help.out" 2>&1 || e2e_fail "$lang: --help failed"
  grep -qF -- "$help" "$E2E_TMP/help.out" || e2e_fail "$lang: --help is not translated: $(cat "$E2E_TMP/help.out")"
  "$BRINDLEMARK" --import "$E2E_TMP/plans.csv" >"$E2E_TMP/import.out" 2>"$E2E_TMP/import.err"
  grep -qF -- "$problem" "$E2E_TMP/import.err" || e2e_fail "$lang: the problem line is not [$problem]: $(cat "$E2E_TMP/import.err")"
  grep -qF -- "$imported" "$E2E_TMP/import.out" || e2e_fail "$lang: the import's summary is not [$imported]: $(cat "$E2E_TMP/import.out")"

  rm -rf "$XDG_DATA_HOME/Tallowick"
  e2e_store 'Tree Nodes' 'Work;1_Root_1;^R&D Projects;1_Root_2;^'
  e2e_store '1_Root_2' "Gamma${sep}Medium${sep}General${sep}${sep}${sep}${end}"
  e2e_start_app

  # Add To Do Category (at 8,288, 264 by 27) asks for the name in a box
  # whose title bar offers no minimise or maximise.
  xdotool mousemove --window "$E2E_WINDOW" 140 301 click 1
  e2e_wait_for e2e_message_box 50 || e2e_fail "$lang: no name box"
  box=$(e2e_message_box)
  sleep 0.3
  e2e_shot "$lang-layout-name-box"
  e2e_asks_for "$box" maximise && e2e_fail "$lang: the name box asks for a maximise button"
  e2e_asks_for "$box" minimise && e2e_fail "$lang: the name box asks for a minimise button"
  xdotool key Escape
  e2e_wait_for "! e2e_message_box" 50 || e2e_fail "$lang: the name box did not close"

  # R&D Projects, the tree's second row, deleted ("Delete Selected
  # Category" at 8,352), then restored from Find under the name it had.
  xdotool mousemove --window "$E2E_WINDOW" 60 "$(e2e_tree_row_centre 1)" click 1
  sleep 0.3
  xdotool mousemove --window "$E2E_WINDOW" 140 365 click 1
  e2e_wait_for "[[ \"\$(e2e_stored 'Tree Nodes')\" == 'Work;1_Root_1;^' ]]" 50 || e2e_fail "$lang: the category was not deleted"
  xdotool key ctrl+f
  e2e_wait_for "xdotool search --onlyvisible --name '^$find\$' | grep -q ." 50 || e2e_fail "$lang: Ctrl+F opened no Find window"
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$find\$" | head -n 1)" 2>/dev/null || true
  xdotool type --delay 20 "Gamma"
  sleep 0.3
  xdotool key Return
  e2e_wait_for '[[ -n "$(dialog_named "$find")" ]]' 50 || e2e_fail "$lang: choosing the task asked nothing"
  e2e_shot "$lang-layout-restore-question"
  xdotool windowactivate --sync "$(dialog_named "$find")" 2>/dev/null || true
  # Cancel, the safe answer, has the focus; Tab goes on to Restore.
  xdotool key Tab space
  e2e_wait_for e2e_message_box 50 || e2e_fail "$lang: no name was asked for the restored category"
  sleep 0.3
  e2e_shot "$lang-layout-restore-name"
  xdotool windowactivate --sync "$(e2e_message_box)" 2>/dev/null || true
  xdotool key Return
  e2e_wait_for "[[ \"\$(e2e_stored 'Tree Nodes')\" == 'Work;1_Root_1;^R&D Projects;1_Root_2;^' ]]" 50 \
    || e2e_fail "$lang: the restored category was not offered its name: [$(e2e_stored 'Tree Nodes')]"
  wmctrl -c "$find"
  e2e_close_app || e2e_fail "$lang: the program did not end cleanly"
done
echo "PASS"
