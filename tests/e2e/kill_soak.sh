#!/usr/bin/env bash
# Kills the program with SIGKILL again and again, at random moments: just
# after a task it added reached the store, while the task editor is open,
# in the instant after the next task is confirmed, or while it sits idle.
# After every kill the store must still hold each task the sqlite3 shell
# once saw, each exactly once and as a whole record, and pass SQLite's
# integrity check. SOAK_ROUNDS sets the number of rounds (20 unless set).
source "$(dirname "$0")/lib.sh"

rounds=${SOAK_ROUNDS:-20}
sep=My_Separatora12
rsep=My_Separatora08
acknowledged=()
lost=0
moments=(0 0 0 0)  # kills at once, idle, editor open, just after confirming
in_flight_kept=0
started=$SECONDS

# The program's PID is dropped from lib.sh's list once it is killed and
# reaped, so the final clean-up can never signal a process that took over
# that PID meanwhile.
app=""
soak_cleanup() {
  [[ -n "$app" ]] && kill -9 "$app" 2>/dev/null && wait "$app" 2>/dev/null
  e2e_cleanup
}
trap soak_cleanup EXIT

start_app() {
  e2e_start_app
  unset 'E2E_PIDS[-1]'
  app=$E2E_APP_PID
}

kill_app() {
  kill -9 "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
  # A sanitizer report written before the kill still fails the run.
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$E2E_TMP/app.log"; then
    cat "$E2E_TMP/app.log" >&2
    e2e_fail "a sanitizer reported a fault in round $round"
  fi
}

query() {
  sqlite3 -batch -cmd '.timeout 5000' "$E2E_DB" "$1"
}

stored_list() {
  query "SELECT value FROM settings WHERE section = 'Brindlemark' AND key = '1_Root_1';" 2>/dev/null
}

# The record strings of a task list value, one a line; a remainder after the
# last separator is printed too, so a torn tail shows.
records_of() {
  local rest=$1
  while [[ "$rest" == *"$rsep"* ]]; do
    printf '%s\n' "${rest%%"$rsep"*}"
    rest=${rest#*"$rsep"}
  done
  [[ -z "$rest" ]] || printf '%s\n' "$rest"
}

# A record as the editor's defaults store the task with this text.
task_record() { printf '%s' "$1${sep}Medium${sep}General${sep}${sep}${sep}"; }

stored() { records_of "$(stored_list)" | grep -qFx -- "$(task_record "$1")"; }

# Opens the editor and types the text; Enter is left to the caller.
open_editor_and_type() {
  xdotool mousemove --window "$E2E_WINDOW" 408 218 click 1
  e2e_wait_for "xdotool search --onlyvisible --name '^Add Task\$'" 100 || e2e_fail "the task editor did not open in round $round"
  local editor
  editor=$(xdotool search --onlyvisible --name '^Add Task$' | head -n 1)
  xdotool windowactivate --sync "$editor" 2>/dev/null || true
  xdotool type --delay 5 "$1"
}

# Every task once seen in the store is there exactly once, every record of
# the category is whole (six fields, ended by the record separator), no task
# whose editor never got OK is stored, and SQLite finds the database sound.
# The list is read once per check, so a long soak stays fast.
check_store() {
  local integrity value record bare text n missing=0 repeated=0
  local -A count=()
  integrity=$(query 'PRAGMA integrity_check;')
  [[ "$integrity" == ok ]] || e2e_fail "integrity check after round $round: $integrity"
  value=$(stored_list)
  [[ -z "$value" || "$value" == *"$rsep" ]] || e2e_fail "after round $round the task list ends in a torn record"
  while IFS= read -r record; do
    bare=${record//"$sep"/}
    (((${#record} - ${#bare}) / ${#sep} == 5)) || e2e_fail "after round $round a stored record is not six fields: $record"
    [[ "$record" != open-* ]] || e2e_fail "after round $round a task whose editor never got OK is stored: $record"
    count[$record]=$((${count[$record]:-0} + 1))
  done < <(records_of "$value")
  for text in "${acknowledged[@]}"; do
    n=${count[$(task_record "$text")]:-0}
    if ((n == 0)); then missing=$((missing + 1)); echo "lost: $text" >&2; fi
    if ((n > 1)); then repeated=$((repeated + 1)); echo "stored $n times: $text" >&2; fi
  done
  lost=$missing
  ((missing == 0 && repeated == 0)) || e2e_fail "after round $round: $missing acknowledged tasks lost, $repeated stored more than once"
}

e2e_start_display
pending=""
for ((round = 1; round <= rounds; round++)); do
  start_app
  # A task confirmed just before the last kill may or may not have reached
  # the store; once there it must stay.
  if [[ -n "$pending" ]] && stored "$pending"; then acknowledged+=("$pending"); in_flight_kept=$((in_flight_kept + 1)); fi
  pending=""

  text="soak-$round-$RANDOM"
  open_editor_and_type "$text"
  xdotool key Return
  e2e_wait_for "stored '$text'" 100 || { cat "$E2E_TMP/app.log" >&2; e2e_fail "round $round: the task '$text' never reached the store"; }
  acknowledged+=("$text")

  moment=$((RANDOM % 4))
  moments[moment]=$((moments[moment] + 1))
  case $moment in
    0) ;;  # at once after the store showed the task
    1) sleep "0.$((RANDOM % 10))" ;;  # idle
    2) open_editor_and_type "open-$round" ;;  # the editor open, nothing confirmed
    3)  # the next task confirmed, killed within 30 ms half the time (while
        # it is being stored, with luck) and within 300 ms otherwise
      pending="next-$round-$RANDOM"
      open_editor_and_type "$pending"
      xdotool key Return
      sleep "0.$(printf '%03d' $((RANDOM % (RANDOM % 2 ? 30 : 300))))"
      ;;
  esac
  kill_app
  check_store
done

# The last in-flight task, and a closing run that ends as a user ends it, so
# the leak checker has its say on a whole run.
start_app
if [[ -n "$pending" ]] && stored "$pending"; then acknowledged+=("$pending"); in_flight_kept=$((in_flight_kept + 1)); fi
check_store
e2e_close_app || e2e_fail "the program did not end cleanly after the soak (exit status $?)"
app=""
echo "rounds: $rounds; kills at once ${moments[0]}, idle ${moments[1]}, editor open ${moments[2]}, just after OK ${moments[3]}" \
  "(its task stored $in_flight_kept times); acknowledged tasks: ${#acknowledged[@]}; lost: $lost;" \
  "integrity check ok after every round; $((SECONDS - started)) s"
echo "PASS"
