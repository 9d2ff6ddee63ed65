#!/usr/bin/env bash
# Cross-builds the Qt-free libraries (core, registry) and their tests for
# Windows with mingw-w64, then runs the tests under wine against the real
# registry functions, in a wine prefix of their own that is thrown away.
# Installs mingw-w64 and wine first when they are missing.
# Exits non-zero when the build or any test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-win}

"$root/scripts/install-deps.sh" --windows

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DBRINDLEMARK_GUI=OFF -DBRINDLEMARK_BENCH=OFF -DBRINDLEMARK_WERROR=ON >/dev/null
cmake --build "$build" -j2 --target core_tests registry_tests

prefix=$(mktemp -d "${TMPDIR:-/tmp}/brindlemark-wine.XXXXXX")
cleanup() {
  # The prefix's wineserver must be gone before its folder is.
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Each program runs twice in the same prefix: the registry outlives a run, as
# on a user's machine, so a test that leaves keys behind or trusts a clean
# registry fails the second run.
status=0
for test in core_tests registry_tests; do
  for run in 1 2; do
    echo "== $test.exe under wine, run $run"
    if ! timeout 300 wine "$build/tests/$test.exe" --gtest_brief=1; then
      echo "FAILED: $test.exe, run $run" >&2
      status=1
    fi
  done
done
exit $status
