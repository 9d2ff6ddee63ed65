#!/usr/bin/env bash
# Builds the libFuzzer targets of the stored formats and of a repeat rule's
# next day with clang++ (apart from the g++ build) and runs each for
# FUZZ_SECONDS (60 unless set) on a copy of its seed corpus, so the
# repository's corpus never grows. A crash, a sanitizer report, a
# round-trip mismatch or an input that takes longer than its target's time
# limit exits non-zero; the input that caused it is kept in the build folder
# and named in the output. The slowest input of each run is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
mkdir -p "$build"

# Only the sources each target tests: no SQLite, no Qt.
declare -A sources=(
  [TreeNodesFuzz]="$root/core/TreeNodesFormat.cpp $root/core/TaskListFormat.cpp $root/core/StringSplit.cpp"
  [TaskListFuzz]="$root/core/TreeNodesFormat.cpp $root/core/TaskListFormat.cpp $root/core/StringSplit.cpp"
  [RecurrenceFuzz]="$root/exchange/Recurrence.cpp $root/core/DateText.cpp"
)
declare -A libraries=([RecurrenceFuzz]="-lical")
# Seconds an input may take. A rule's next day is asked for while the window
# waits, so it must come at once.
declare -A timeouts=([TreeNodesFuzz]=10 [TaskListFuzz]=10 [RecurrenceFuzz]=2)
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -Wall -Wextra -I"$root")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

work=$(mktemp -d "${TMPDIR:-/tmp}/brindlemark-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs the built $1 on a copy of its corpus $2 for $seconds, each input
# allowed $3 seconds; a finding is kept in the build folder and named.
run_target() {
  local target=$1 corpus=$2 limit=$3 started=$SECONDS
  cp -r "$root/tests/fuzz/corpus/$corpus" "$work/$corpus"
  mkdir -p "$build/artifacts/$target"
  echo "== $target: fuzzing for ${seconds}s"
  if "$build/$target" -max_total_time="$seconds" -timeout="$limit" -rss_limit_mb=4096 -print_final_stats=1 \
      -dict="$root/tests/fuzz/$corpus.dict" -artifact_prefix="$build/artifacts/$target/" \
      "$work/$corpus" >"$work/$target.log" 2>&1; then
    grep -a -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$work/$target.log" || true
    slowest=$(grep -a -E 'slowest so far' "$work/$target.log" | tail -n 1 || true)
    [ -z "$slowest" ] || echo "== $slowest"
    echo "== $target: no findings in $((SECONDS - started))s, corpus grew to $(ls "$work/$corpus" | wc -l) inputs"
  else
    tail -n 60 "$work/$target.log"
    echo "FAILED: $target; the input is in $build/artifacts/$target/" >&2
    status=1
  fi
}

status=0
for pair in TreeNodesFuzz:tree TaskListFuzz:tasklist RecurrenceFuzz:rule; do
  target=${pair%%:*} corpus=${pair##*:}
  echo "== $target: building"
  # shellcheck disable=SC2086  # the lists are split on purpose
  clang++ "${flags[@]}" -o "$build/$target" "$root/tests/fuzz/$target.cpp" ${sources[$target]} ${libraries[$target]:-}
  run_target "$target" "$corpus" "${timeouts[$target]}"
done

# The readers of what comes from outside, which nobody here controls: the
# iCalendar and CSV import, run whole over a store in memory (exchange/,
# the stored formats and libical), and the DAV XML of a server's answers
# (sync/DavXml.cpp over Qt Core, built with -fPIC as Qt asks). Their seeds
# are real files of the tests: exports of the program and answers of a
# real CalDAV server.
import_sources=("$root"/exchange/*.cpp "$root"/core/{AppError,DateText,MemorySettingsStore,StoreRules,StringSplit,TaskListEdit,TaskListFormat,TaskRepeats,TaskTypes,TaskUids,TreeNodesFormat,Utf8}.cpp)
read -r -a libical_flags <<<"$(pkg-config --cflags libical)"
read -r -a libical <<<"$(pkg-config --libs libical)"
read -r -a qtcore <<<"$(pkg-config --cflags --libs Qt6Core)"
# Both import targets link the same objects, built once, two at a time.
mkdir -p "$build/import"
printf '%s\n' "${import_sources[@]}" | xargs -P 2 -I {} sh -c \
  'clang++ "$@" -c -o "'"$build"'/import/$(basename {} .cpp).o" {}' sh "${flags[@]}" "${libical_flags[@]}"
for spec in ICalendarImportFuzz:icalendar:import CsvImportFuzz:csv:import DavXmlFuzz:davxml:davxml; do
  IFS=: read -r target corpus kind <<<"$spec"
  echo "== $target: building"
  if [[ $kind == import ]]; then
    clang++ "${flags[@]}" -o "$build/$target" "$root/tests/fuzz/$target.cpp" "$build"/import/*.o "${libical[@]}"
  else
    clang++ "${flags[@]}" -fPIC -o "$build/$target" "$root/tests/fuzz/$target.cpp" "$root/sync/DavXml.cpp" "${qtcore[@]}"
  fi
  run_target "$target" "$corpus" 10
done
exit $status
