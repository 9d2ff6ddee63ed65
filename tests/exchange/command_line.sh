#!/usr/bin/env bash
# The program's --export, --import, --help and --version, run for real
# without a display, each on a data folder of its own: what they print,
# their exit statuses, what they store, and the hand-over of an import to a
# running Brindlemark.
# Needs BRINDLEMARK (the program) and EXPECTED_VERSION.
set -u
tmp=$(mktemp -d /tmp/brindlemark-cli.XXXXXX)
gui=""
cleanup() {
  [[ -n "$gui" ]] && kill "$gui" 2>/dev/null && wait "$gui" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs the program on the data folder $1 with the rest as arguments,
# keeping the exit status, standard output and standard error.
run() {
  local home=$1; shift
  XDG_DATA_HOME="$tmp/$home" "$BRINDLEMARK" "$@" >"$tmp/out" 2>"$tmp/err"
  status=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
}
expect() {  # what, expected status, expected stdout (exact), stderr pattern (grep -E, or empty for none)
  local what=$1
  [[ $status == "$2" ]] || fail "$what: exit status $status, not $2 (stderr: $err)"
  [[ "$out" == "$3" ]] || fail "$what: printed '$out', not '$3'"
  if [[ -z "$4" ]]; then
    [[ -z "$err" ]] || fail "$what: said on stderr: $err"
  else
    grep -qE -- "$4" "$tmp/err" || fail "$what: stderr lacks /$4/: $err"
  fi
}
stored() {  # every stored value of the data folder $1
  local db="$tmp/$1/Tallowick/settings.sqlite3"
  [[ -f "$db" ]] && sqlite3 "$db" "SELECT key || '=' || hex(value) FROM settings ORDER BY key"
}

printf 'Category,Task,Priority,Type,Due Date,Notes,Done\r\n%s\r\n%s\r\n%s\r\n' \
  $'Work,"Call Bob, today",High,Phone,2027-01-05,"two\r\nlines",Done' \
  'Work,Unknown,Urgent,,,,' \
  'Work › Clients,Grüße,Lowest,,2028-02-29,,' >"$tmp/tasks.csv"
printf 'Buy milk\n' >"$tmp/list.csv"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:cut short\r\n' >"$tmp/cut.ics"

run a --version
expect "--version" 0 "Brindlemark $EXPECTED_VERSION" ""
# In English, whatever language the machine speaks; the program's path in
# the first line is whatever ran it.
LANGUAGE=en LC_ALL=C.UTF-8 run a --help
out=${out/#"Usage: $BRINDLEMARK "/"Usage: brindlemark "}
expect "--help" 0 "$(cat "$(dirname "$0")/help.txt")" ""

# An import with a problem takes the rest, as the user asked for it.
run a --import "$tmp/tasks.csv"
expect "import with a problem" 1 "Imported 2 tasks and 2 categories." \
  "tasks\\.csv: \"Unknown\": the priority \"Urgent\" is none of"
[[ -n "$(stored a)" ]] || fail "the import stored nothing"

# An export is made whole and quietly, and read back it gives a new store
# the same values.
for format in ics csv; do
  run a --export "$tmp/out.$format"
  expect "export to .$format" 0 "" ""
  [[ -f "$tmp/out.$format" ]] || fail "no $format export written"
  run "copy-$format" --import "$tmp/out.$format"
  expect "import of the .$format export" 0 "Imported 2 tasks and 2 categories." ""
  [[ "$(stored a)" == "$(stored "copy-$format")" ]] || fail "the .$format export read back differs: $(diff <(stored a) <(stored "copy-$format"))"
  # Brought in again, it finds every task already there.
  run "copy-$format" --import "$tmp/out.$format"
  expect "import of the .$format export once more" 0 \
    $'Imported 0 tasks and 0 categories.\n2 tasks were already there, not added again.' ""
  [[ "$(stored a)" == "$(stored "copy-$format")" ]] || fail "the .$format export brought in twice changed the store"
done
head -1 "$tmp/out.ics" | grep -q "^BEGIN:VCALENDAR" || fail "the .ics export is no calendar"
[[ $(ls "$tmp" | grep -c '^out\.') == 2 ]] || fail "files other than the exports were left: $(ls "$tmp")"

# Refusals leave the store as it was.
before=$(stored a)
run a --export "$tmp/out.txt"
expect "export to .txt" 2 "" "iCalendar \\(\\.ics\\) and CSV \\(\\.csv\\) files only"
[[ ! -e "$tmp/out.txt" ]] || fail "an export to .txt was written"
run a --export "$tmp/no such folder/out.ics"
expect "export into a missing folder" 2 "" "could not be written"
run a --import "$tmp/missing.csv"
expect "import of a missing file" 2 "" "missing\\.csv could not be read"
run a --import "$tmp/list.csv"
expect "import of a plain list" 2 "" "not iCalendar or CSV"
run a --import "$tmp/cut.ics"
expect "import of a calendar cut short" 2 "" "no complete VCALENDAR"
run a --import "$tmp/out.ics" --export "$tmp/again.ics"
expect "both at once" 2 "" "not both"
[[ "$(stored a)" == "$before" ]] || fail "a refused command changed the store"

# A running Brindlemark holds the store: the import is handed to it, by the
# file's absolute path, and the running window imports it.
XDG_DATA_HOME="$tmp/a" QT_QPA_PLATFORM=offscreen "$BRINDLEMARK" >"$tmp/gui.log" 2>&1 &
gui=$!
for ((t = 0; t < 100; t++)); do
  [[ -e "$tmp/a/Tallowick/settings.sqlite3.lock" ]] && break
  sleep 0.1
done
before=$(stored a)
printf 'Category,Task,Priority,Type,Due Date,Notes,Done\r\nWork,Handed over,Low,,,,\r\n' >"$tmp/new.csv"
(cd "$tmp" && XDG_DATA_HOME="$tmp/a" "$BRINDLEMARK" --import new.csv >"$tmp/out" 2>"$tmp/err")
status=$?; out=$(cat "$tmp/out"); err=$(cat "$tmp/err")
expect "import while running" 0 "Brindlemark is running; it imports $tmp/new.csv in its window." ""
for ((t = 0; t < 100; t++)); do
  [[ "$(stored a)" != "$before" ]] && break
  sleep 0.1
done
[[ "$(stored a)" != "$before" ]] || fail "the running Brindlemark did not import the file handed to it"
# Handed over again, the file's task is already there.
# The later start ends only once the window has imported the file, and
# with its outcome: only then is the store looked at.
once=$(stored a)
(cd "$tmp" && XDG_DATA_HOME="$tmp/a" "$BRINDLEMARK" --import new.csv >"$tmp/out" 2>"$tmp/err")
status=$?; out=$(cat "$tmp/out"); err=$(cat "$tmp/err")
expect "import while running, once more" 0 "Brindlemark is running; it imports $tmp/new.csv in its window." ""
[[ "$(stored a)" == "$once" ]] || fail "the running Brindlemark added the handed-over file's task twice"
# Exporting only reads, so it needs no hand-over.
run a --export "$tmp/while-running.csv"
expect "export while running" 0 "" ""
kill -0 "$gui" 2>/dev/null || fail "the running Brindlemark ended: $(cat "$tmp/gui.log")"

((failures == 0)) || exit 1
echo "command line: all checks passed"
