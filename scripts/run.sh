#!/usr/bin/env bash
# Installs what is missing, builds and starts Brindlemark. Without a display
# it starts the program on a virtual one, saves a picture of the main window
# and says where.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Only the program: the tests and benchmarks are built by the commands that
# run them, and the build folder keeps its settings for them.
BUILD_TARGET=brindlemark BUILD_TYPE=${BUILD_TYPE:-Release} "$root/scripts/build.sh"
program="${BUILD_DIR:-$root/build}/app/brindlemark"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program"
fi

shot=${SCREENSHOT:-$root/build/brindlemark-screenshot.png}
tmp=$(mktemp -d)
app="" wm=""
# Xvfb picks a free display and writes its number when it is ready.
mkfifo "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$tmp/displayfd" >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill $app $wm $xvfb 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
read -r -t 30 n <"$tmp/displayfd"
display=":$n"
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
DISPLAY=$display "$program" &
app=$!
for _ in $(seq 1 100); do
  DISPLAY=$display xdotool search --name '^Brindlemark$' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
DISPLAY=$display import -window root "$shot"
echo "No display here: Brindlemark ran on the virtual display $display."
echo "A screenshot of its main window is in: $shot"
