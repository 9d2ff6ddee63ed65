#!/usr/bin/env bash
# Configures and builds Brindlemark into build/ (or $BUILD_DIR); with
# BUILD_TARGET set, only that target and what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
type=${BUILD_TYPE:-Release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DBRINDLEMARK_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j2 ${BUILD_TARGET:+--target "$BUILD_TARGET"}
