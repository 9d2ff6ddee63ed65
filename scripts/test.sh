#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit
# and widget tests, the end-to-end tests on a virtual display, and one pass
# of each benchmark so they keep building and running.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-test}
"$root/scripts/install-deps.sh"
BUILD_DIR=$build BUILD_TYPE=${BUILD_TYPE:-Debug} "$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300
