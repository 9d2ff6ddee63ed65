#!/usr/bin/env bash
# Start-up benchmark: Brindlemark against a bare Qt window, on a display of
# its own. With no options it makes the Release build first and times it:
#
#   ./bench/startup.sh [--runs N] [--sizes 1800,32767]
#
# Given --program and --bare it times those instead (the test run does,
# with one run and tiny sizes, so the benchmark keeps working).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
args=("$@")
if [[ " $* " != *" --program "* ]]; then
  "$root/scripts/install-deps.sh"
  build=${BUILD_DIR:-$root/build}
  BUILD_DIR=$build "$root/scripts/build.sh" >/dev/null
  args+=(--program "$build/app/brindlemark" --bare "$build/bench/bare_window")
  STARTUP_BENCH=${STARTUP_BENCH:-$build/bench/startup_bench}
fi
bench=${STARTUP_BENCH:?set STARTUP_BENCH to the startup_bench program}

tmp=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
# Xvfb picks a free display itself and names it once it is ready. No window
# manager: a window is viewable as soon as the program maps it. A black
# root (-br) shows where a window has not been painted yet.
mkfifo "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1280x800x24 -br -nolisten tcp -noreset 3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 30 n <"$tmp/displayfd" || { cat "$tmp/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$n" "$bench" "${args[@]}"
