#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit
# and widget tests, the end-to-end tests on a virtual display, one pass of
# each benchmark so they keep building and running, and the Windows build
# of core/ and registry/ under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-test}
"$root/scripts/install-deps.sh"
BUILD_DIR=$build BUILD_TYPE=${BUILD_TYPE:-Debug} "$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300
# The Qt-free libraries again, cross-built for Windows and run under wine
# against the real registry functions.
"$root/scripts/test-windows.sh"
