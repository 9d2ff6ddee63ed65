#!/usr/bin/env bash
# A store without "Date Format" holding American dates ("1/31/2027", from
# an older version or another program), opened where the regional format
# reads none of them (German, French, no regional settings at all). The
# program asks nothing: it reads them in the one format that reads them
# all and keeps it, so the overdue date is red and reminded of, and a
# monthly task marked done moves on from its own day, the 31st. A due date
# no format reads stays as it is when its repeating task is marked done,
# and the program says why. With E2E_SHOTS set, the list and both messages
# are kept as pictures in each language.
source "$(dirname "$0")/lib.sh"

sep=My_Separatora12
end=My_Separatora08
task() { printf '%s' "$1${sep}Medium${sep}General${sep}$2${sep}${sep}${3:-}${end}"; }
list="$(task Monthly 1/31/2027)$(task Rent 11/30/2026)$(task Someday someday)"

# Marks the task on list row $1 done in Edit Task, from the keyboard.
mark_done() {
  local editor
  # The list at 280,30; its rows 14 pixels apart from 56.
  xdotool mousemove --window "$E2E_WINDOW" 330 $((56 + 14 * ($1 - 1))) click --repeat 2 --delay 80 1
  e2e_wait_for "xdotool search --onlyvisible --name '^$caption\$'" 100 || e2e_fail "$lang: no editor for row $1"
  editor=$(xdotool search --onlyvisible --name "^$caption\$" | head -n 1)
  xdotool windowactivate --sync "$editor" 2>/dev/null || true
  # From the task text: priority, type, Use Due Date, then "This task is Done".
  xdotool key Tab Tab Tab Tab space Return
  e2e_wait_for "! xdotool search --onlyvisible --name '^$caption\$'" 100 || e2e_fail "$lang: OK did not close the editor"
}

e2e_start_display
e2e_start_tray
for case in "en Edit_Task" "de Aufgabe_bearbeiten" "fr Modifier_la_tâche"; do
  read -r lang caption <<<"$case"
  caption=${caption//_/ }
  rm -f "$E2E_DB" "$E2E_DB"-*
  e2e_store 'Tree Nodes' 'Work;1_Root_1;^Home;1_Root_2;^'
  e2e_store '1_Root_1' "$list"
  e2e_store '1_Root_1 Repeats' $'FREQ=MONTHLY\n\nFREQ=MONTHLY'
  e2e_language "$lang"
  E2E_WINDOW=""
  e2e_start_app

  # The overdue rent is reminded of; nothing is asked.
  e2e_wait_for e2e_balloon 100 || { e2e_shot "dates-no-reminder-$lang"; e2e_fail "$lang: no reminder of the overdue task"; }
  e2e_message_box >/dev/null && { e2e_shot "dates-asked-$lang"; e2e_fail "$lang: a question was asked"; }
  e2e_expect_eq "$(e2e_stored 'Date Format')" 'M/d/yyyy' "$lang: the format kept"
  xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
  sleep 0.5
  e2e_shot "dates-list-$lang"
  # The rent's due date (row 2, the due date column from x 544) is red.
  import -window "$E2E_WINDOW" "$E2E_TMP/list.png"
  red=$(convert "$E2E_TMP/list.png" -crop 150x12+560+64 +repage txt:- | grep -c '#FF0000' || true)
  ((red > 0)) || e2e_fail "$lang: the overdue date is not red"

  # The monthly task moves on from the 31st.
  mark_done 1
  e2e_wait_for e2e_message_box 50 || e2e_fail "$lang: no message said when the task is due next"
  e2e_shot "dates-next-due-$lang"
  e2e_answer_message_box "$lang: next due"
  monthly=$(e2e_stored '1_Root_1')
  [[ ${monthly%%"$end"*} =~ ^Monthly${sep}Medium${sep}General${sep}[0-9]+/31/20[0-9][0-9]${sep}${sep}$ ]] \
    || e2e_fail "$lang: the monthly task after Done: [${monthly%%"$end"*}]"

  # A date no format reads is kept, and the task stays done.
  mark_done 3
  e2e_wait_for e2e_message_box 50 || e2e_fail "$lang: nothing said why the task did not move on"
  e2e_shot "dates-unreadable-$lang"
  e2e_answer_message_box "$lang: unreadable date"
  e2e_wait_for "[[ \"\$(e2e_stored '1_Root_1')\" == *\"\$(task Someday someday Done)\" ]]" 50 \
    || e2e_fail "$lang: the task with an unreadable date: [$(e2e_stored '1_Root_1')]"
  e2e_close_app || e2e_fail "$lang: the program did not end cleanly"
done
echo "PASS"
