#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a root of its own and checks
# what it installs, what it depends on, and what Debian's checkers say of
# it. Exits non-zero on the first problem.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# A folder of its own, so a BUILD_DIR meant for the test build is not
# turned into a release build.
package=$(BUILD_DIR=${PACKAGE_BUILD_DIR:-$root/build-package} "$root/scripts/package.sh")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg -x "$package" "$tmp/root"
fail() { echo "package: $*" >&2; exit 1; }

version=$(sed -n 's/^project(Brindlemark VERSION \([^ )]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n "$version" ]] || fail "no version in CMakeLists.txt"
[[ $(basename "$package") == "brindlemark_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "$(basename "$package") is not named after version $version"
[[ $(dpkg-deb -f "$package" Version) == "$version" ]] || fail "control Version is not $version"

# Every file, nothing more: bin/ holds the program alone.
(cd "$tmp/root" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort >"$tmp/files"
diff -u "$here/expected-files.txt" "$tmp/files" || fail "the installed files differ from expected-files.txt"

# The libraries come from the binary, so the package runs where it installs.
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 libc6; do
  [[ ",$depends" == *", $library "* || ",$depends" == *",$library "* ]] || fail "Depends lacks $library: $depends"
done

share=$tmp/root/usr/share
desktop=$share/applications/brindlemark.desktop
metainfo=$(echo "$share"/metainfo/*.metainfo.xml)
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" "$metainfo" ||
  fail "the AppStream release is not $version with a date"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x "$tmp/root/usr/bin/$exec_name" ]] || fail "the menu entry starts '$exec_name', which is not installed"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f "$share/icons/hicolor/48x48/apps/$icon.png" && -f "$share/icons/hicolor/scalable/apps/$icon.svg" ]] ||
  fail "the menu entry's icon '$icon' is not installed"

echo "== desktop-file-validate"
desktop-file-validate "$desktop"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$metainfo"
# The tree check also finds the menu entry the AppStream file names.
appstreamcli validate-tree --no-net "$tmp/root"
echo "== lintian"
lintian --fail-on error,warning "$package" 2> >(grep -v 'running with root privileges' >&2)
echo "package: $package passes"
