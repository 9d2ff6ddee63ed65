#!/usr/bin/env bash
# The long run of the randomized command test: many more sequences, and
# longer ones, than the test run's short one, offscreen.
#
#   ./bench/random_commands.sh [SEQUENCES [STEPS [FIRST_SEED]]]
#
# Defaults: 500 sequences of 60 steps from seed 1000. It builds ui_tests in
# build/ first (BUILD_DIR for another folder) and prints how many commands
# ran each second, and, for each failure, the seed and the shortest
# sequence that fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
BUILD_DIR=$build "$root/scripts/build.sh" >/dev/null
export QT_QPA_PLATFORM=offscreen
export BRINDLEMARK_RANDOM_SEQUENCES=${1:-500} BRINDLEMARK_RANDOM_STEPS=${2:-60} BRINDLEMARK_RANDOM_SEED=${3:-1000}
exec "$build/tests/ui/ui_tests" --gtest_filter='RandomCommandsTest.*'
