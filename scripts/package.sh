#!/usr/bin/env bash
# Installs what is missing, builds Brindlemark for release and makes its
# Debian package; prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-package}
"$root/scripts/install-deps.sh" >&2
# The package holds only the program, so its build leaves out the tests and
# benchmarks.
BUILD_DIR=$build BUILD_TYPE=Release "$root/scripts/build.sh" -DBRINDLEMARK_TESTS=OFF -DBRINDLEMARK_BENCH=OFF >&2
output=$(cd "$build" && cpack -G DEB)
package=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$output")
if [[ ! -f "$package" ]]; then
  echo "$output" >&2
  exit 1
fi
echo "$package"
