#!/usr/bin/env bash
# A right click on a category shows that category, as a left click does, so
# the next task command stores under the category whose tasks are on show.
# Home holds "Home only task" and Work is shown: right-click Home, Esc,
# Ctrl+N, type a task, Enter. Home then holds its own task and the new one,
# and Work is untouched. In each language the program speaks.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
work="Work task${sep}Medium${sep}General${sep}${sep}${sep}${end}"
home="Home only task${sep}Medium${sep}General${sep}${sep}${sep}${end}"

e2e_start_display

for lang in en de fr; do
  e2e_language "$lang"
  case $lang in
    en) editor='Add Task' ;;
    de) editor='Aufgabe hinzufügen' ;;
    fr) editor='Ajouter une tâche' ;;
  esac
  rm -rf "$XDG_DATA_HOME/Tallowick"
  e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^'
  e2e_store '1_Root_1' "$work"
  e2e_store '1_Root_2' "$home"
  e2e_start_app

  y=$(e2e_tree_row_centre 1)
  xdotool mousemove --window "$E2E_WINDOW" 60 "$y" click 3
  sleep 0.5
  [[ $lang == en ]] && import -window root "${E2E_SHOTS:-$E2E_TMP}/right-click-menu.png"
  xdotool key Escape
  xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
  xdotool key ctrl+n
  e2e_wait_for "xdotool search --onlyvisible --name '^$editor\$'" 100 || e2e_fail "$lang: Ctrl+N did not open \"$editor\""
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$editor\$" | head -n 1)" 2>/dev/null || true
  xdotool type --delay 20 'Added after a right click'
  xdotool key Return
  e2e_wait_for "! xdotool search --onlyvisible --name '^$editor\$'" 100 || e2e_fail "$lang: OK did not close the editor"
  import -window "$E2E_WINDOW" "${E2E_SHOTS:-$E2E_TMP}/right-click-$lang.png"

  e2e_close_app || e2e_fail "$lang: the program did not end cleanly"
  e2e_expect_eq "$(e2e_stored '1_Root_2')" "${home}Added after a right click${sep}Medium${sep}General${sep}${sep}${sep}${end}" "$lang: Home's tasks"
  e2e_expect_eq "$(e2e_stored '1_Root_1')" "$work" "$lang: Work's tasks"
done
echo "PASS"
