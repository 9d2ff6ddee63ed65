#!/usr/bin/env bash
# An import killed at any moment leaves the store with all of the file or
# none of it: never a task list that no category of the tree shows. Run to
# its end, and then once more, it adds each task exactly once.
# Needs BRINDLEMARK (the program); ROUNDS (default 20) kills.
set -u
tmp=$(mktemp -d /tmp/brindlemark-killed.XXXXXX)
child=""
cleanup() {
  [[ -n "$child" ]] && kill -9 "$child" 2>/dev/null && wait "$child" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_DATA_HOME="$tmp/data"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
db="$XDG_DATA_HOME/Tallowick/settings.sqlite3"
rounds=${ROUNDS:-20}
categories=40
per_category=500
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Many categories, so that an import killed between one list and the next
# would show.
{
  printf 'Category,Task,Priority,Type,Due Date,Notes,Done\r\n'
  for ((c = 1; c <= categories; c++)); do
    for ((t = 1; t <= per_category; t++)); do
      printf 'Project %d › Part,Task %d of project %d,High,Work,2027-01-%02d,Some notes to make the row longer,\r\n' \
        "$c" "$t" "$c" $((t % 28 + 1))
    done
  done
} >"$tmp/big.csv"

# Every task list (a key of the form 1_Root_N or N_Sublist_M) whose key the
# stored tree does not name.
orphans() {
  [[ -f "$db" ]] || return 0
  sqlite3 "$db" "SELECT key FROM settings WHERE (key GLOB '[0-9]*_Root_[0-9]*' OR key GLOB '[0-9]*_Sublist_[0-9]*')
    AND key NOT GLOB '* UIDs'
    AND instr(coalesce((SELECT value FROM settings WHERE key = 'Tree Nodes'), ''), ';' || key || ';') = 0"
}
tasks() {
  [[ -f "$db" ]] || { echo 0; return; }
  sqlite3 "$db" "SELECT coalesce(sum((length(value) - length(replace(value, 'My_Separatora08', ''))) / 15), 0)
    FROM settings WHERE key GLOB '[0-9]*_Root_[0-9]*' OR key GLOB '[0-9]*_Sublist_[0-9]*'"
}

# How long one whole import takes here, so the kills fall all over it.
start=$(date +%s%N)
"$BRINDLEMARK" --import "$tmp/big.csv" >/dev/null 2>&1 || fail "the timing import failed"
whole_ms=$(( ($(date +%s%N) - start) / 1000000 ))
rm -rf "$XDG_DATA_HOME"

# Starts an import and kills it: after $1 milliseconds, or, given
# "writing", as soon as the store's write-ahead log has grown past what
# opening the store writes, which is when the import writes its lists.
# Prints the log's size at the kill, and "ended" when the import ended by
# itself before it.
kill_import() {
  python3 - "$BRINDLEMARK" "$tmp/big.csv" "$db-wal" "$1" "$writing_bytes" <<'PY'
import os, signal, subprocess, sys, time
program, csv, wal, when, writing_bytes = sys.argv[1:6]
child = subprocess.Popen([program, "--import", csv], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def wal_size():
    try:
        return os.stat(wal).st_size
    except FileNotFoundError:
        return 0
deadline = time.monotonic() + (120 if when == "writing" else int(when) / 1000)
while child.poll() is None and time.monotonic() < deadline:
    if when == "writing":
        if wal_size() >= int(writing_bytes):
            break
    else:
        time.sleep(0.001)
size = wal_size()
ended = child.poll() is not None
if not ended:
    child.send_signal(signal.SIGKILL)
child.wait()
print(size, "ended" if ended else "killed")
PY
}

# Opening the store writes a few pages to its log; the lists of the file
# are megabytes.
writing_bytes=$((256 * 1024))
completed=0
mid_write=0
for ((round = 1; round <= rounds; round++)); do
  # Every round writes the whole file: one that found its tasks already
  # there would write nothing, and no kill could fall on a write.
  rm -rf "$XDG_DATA_HOME"
  # Every other round is killed as soon as the import writes; the others
  # from a quarter of the way in to half as long again, so that many kills
  # fall on the reading and some on the writing at its end.
  if ((round % 2 == 0)); then
    when=writing
  else
    when=$(( whole_ms / 4 + RANDOM % (whole_ms * 5 / 4 + 1) ))
  fi
  read -r wal_bytes how < <(kill_import "$when")
  [[ $how == ended ]] && completed=$((completed + 1))
  left=$(orphans)
  [[ -z "$left" ]] || fail "round $round (killed at $when): task lists without a category: $left"
  count=$(tasks)
  (( count == 0 || count == categories * per_category )) ||
    fail "round $round (killed at $when): $count tasks stored, not 0 or $((categories * per_category))"
  # Killed with the lists partly in the log and nothing of them stored:
  # the kill fell on the write itself.
  [[ $how == killed ]] && ((wal_bytes >= writing_bytes && count == 0)) && mid_write=$((mid_write + 1))
done
((mid_write > 0)) || fail "no kill of $rounds landed while the import was writing"

"$BRINDLEMARK" --import "$tmp/big.csv" >"$tmp/out" 2>"$tmp/err" || fail "the last import failed: $(cat "$tmp/err")"
"$BRINDLEMARK" --import "$tmp/big.csv" >"$tmp/out" 2>"$tmp/err" || fail "the import once more failed: $(cat "$tmp/err")"
grep -q "^Imported 0 tasks and 0 categories\.$" "$tmp/out" || fail "the import once more added tasks: $(cat "$tmp/out")"
grep -q "^$((categories * per_category)) tasks were already there, not added again\.$" "$tmp/out" ||
  fail "the import once more did not say the tasks were there: $(cat "$tmp/out")"
[[ $(tasks) == $((categories * per_category)) ]] || fail "$(tasks) tasks stored, not $((categories * per_category))"
[[ -z "$(orphans)" ]] || fail "task lists without a category at the end: $(orphans)"

((failures == 0)) || exit 1
echo "killed import: $rounds rounds, $mid_write killed while writing, $completed ran to their end (a whole import takes ${whole_ms} ms), all checks passed"
