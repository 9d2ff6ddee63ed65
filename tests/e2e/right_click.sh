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

# The tree sits at 8,30 (264 by 250) in the main window. The selected row
# is the one painted in the highlight colour: its top and height say where
# the next row is, whatever the font makes a row's height.
tree_row_centre() {
  local shot="$E2E_TMP/tree.png" top="" bottom="" y colour
  import -window "$E2E_WINDOW" "$shot"
  while read -r y colour; do
    if [[ "$colour" != "#FFFFFF" ]]; then
      [[ -z "$top" ]] && top=$y
      bottom=$y
    elif [[ -n "$top" ]]; then
      break
    fi
  done < <(convert "$shot" -crop 1x246+200+32 +repage txt:- | tail -n +2 | sed -E 's/^0,([0-9]+):.*(#[0-9A-F]{6}).*/\1 \2/')
  [[ -n "$top" ]] || e2e_fail "no selected row in the tree"
  # Rows follow one another a pixel apart.
  echo $((32 + (top + bottom) / 2 + (bottom - top + 2) * $1))
}

for lang in en de fr; do
  case $lang in
    en) export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en; editor='Add Task' ;;
    de) export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de; editor='Aufgabe hinzufügen' ;;
    fr) export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 LANGUAGE=fr; editor='Ajouter une tâche' ;;
  esac
  rm -rf "$XDG_DATA_HOME/Tallowick"
  e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^'
  e2e_store '1_Root_1' "$work"
  e2e_store '1_Root_2' "$home"
  e2e_start_app

  y=$(tree_row_centre 1)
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
