#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit
# and widget tests, the end-to-end tests on a virtual display, one pass of
# each benchmark so they keep building and running, the fuzzers of the
# stored formats for a fixed time, the Windows build of core/ and
# registry/ under wine, and the whole Windows program under wine when its
# cross-built Qt is already cached.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-test}
"$root/scripts/install-deps.sh"

# The one test build carries AddressSanitizer and UndefinedBehaviorSanitizer,
# so every test binary and the program the end-to-end tests start run
# sanitized, and any report ends that process with an error. The options are
# exported before the build because the test discovery runs the test binaries
# while building.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export SOAK_ROUNDS=${SOAK_ROUNDS:-20}
BUILD_DIR=$build BUILD_TYPE=${BUILD_TYPE:-Debug} "$root/scripts/build.sh" -DBRINDLEMARK_SANITIZE=ON
# A test that fails is run once more and passes only if it then passes: a
# real-window test can lose a race with the rest of a loaded machine, and
# ctest's output names every test that needed a second run.
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 --repeat until-pass:2
# The Debian package: a release build, its files and Debian's own checks.
"$root/tests/package/check-package.sh"
# Six fuzzers at half a minute each keep the whole run within its 20
# minutes; ./scripts/fuzz.sh alone runs each for a minute.
FUZZ_SECONDS=${FUZZ_SECONDS:-30} "$root/scripts/fuzz.sh"
# The Qt-free libraries again, cross-built for Windows and run under wine
# against the real registry functions.
"$root/scripts/test-windows.sh"
# The Windows program and its installer under wine. Cross-building Qt adds
# about 18 minutes, so this command never does: it runs the test only when an
# earlier ./scripts/windows.sh left Qt in the cache.
if "$root/scripts/windows.sh" --cached; then
  "$root/scripts/windows.sh" --test
else
  echo "Skipped the Windows program's end-to-end test: no cross-built Qt is cached; ./scripts/windows.sh --test builds one (about 18 minutes) and runs it."
fi
