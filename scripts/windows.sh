#!/usr/bin/env bash
# Builds Brindlemark for Windows and its installer:
#   build-windows/Brindlemark/            brindlemark.exe with its DLLs and files
#   build-windows/Brindlemark-1.0-setup.exe
# Qt, libical and xxHash are cross-built with mingw-w64 from Debian's own
# source packages (the archive has no Windows builds of them) and kept in
# ~/.cache/brindlemark, one folder per source version, so only the first run
# builds them. The sync password needs no QtKeychain on Windows: the
# secret-store seam calls the Credential Manager itself.
#
#   ./scripts/windows.sh           build what is missing, then the program and installer
#   ./scripts/windows.sh --test    the same, then the end-to-end test under wine
#   ./scripts/windows.sh --cached  exit 0 when the cross-built Qt, the long part, is cached
#
# A failing step stops the script with the step's name and the end of its log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${WINDOWS_OUT_DIR:-$root/build-windows}
cache=${BRINDLEMARK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brindlemark}
jobs=${JOBS:-2}
mode=${1:-build}
case "$mode" in
  build | --test | --cached) ;;
  *) echo "usage: $0 [--test | --cached]" >&2; exit 2 ;;
esac

triplet=x86_64-w64-mingw32
host_cmake=/usr/lib/$(gcc -dumpmachine)/cmake

# The Qt built for Windows must be the host's own version: the host's moc, rcc
# and uic generate its code.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
qt_version=$(source_version qt6-base-dev 2>/dev/null || true)
qt_dir=$cache/qt-${qt_version:-unknown}-mingw
libical_dir= xxhash_dir=

# Everything the cross-built libraries are configured with, so that a change
# here builds them afresh instead of taking an older build for this one.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
  # pkg-config would hand the host's Linux libraries to the Windows build.
  -DFEATURE_pkg_config=OFF
  # Only Core, Gui, Widgets and Network are used; the windows paint with
  # the raster engine, so no OpenGL.
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_androiddeployqt=OFF
  # Debian's source leaves out Wacom's wintab headers (their licence is not
  # free), without which the Windows platform plug-in's pen tablet support
  # does not build; the program takes no pen input.
  -DFEATURE_tabletevent=OFF
  # Windows' own facilities instead of libraries the archive has only for Linux:
  # its collation and code pages instead of ICU, Schannel for TLS.
  -DFEATURE_icu=OFF -DFEATURE_openssl=OFF -DFEATURE_zstd=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
)
libical_options=(
  -DCMAKE_BUILD_TYPE=Release -DSHARED_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_BerkeleyDB=ON
  -DICAL_GLIB=OFF -DGOBJECT_INTROSPECTION=OFF -DICAL_BUILD_DOCS=OFF
  -DLIBICAL_BUILD_TESTING=OFF -DWITH_CXX_BINDINGS=OFF
  # Windows has no zoneinfo folder; libical brings its own time zone data.
  -DUSE_BUILTIN_TZDATA=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_ICU=ON
)

mkdir -p "$out" "$cache"
logs=$out/logs
mkdir -p "$logs"

# Runs one step with its output in a log; on failure names the step and shows
# the log's last lines.
step() {
  local name=$1 log=$2
  shift 2
  echo "== $name"
  if ! "$@" >"$log" 2>&1; then
    echo "windows.sh: step '$name' failed; the last lines of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

# A cached build counts only when it was finished with the options asked for
# now: each is built into a temporary folder and renamed into place at the
# end, with the options in its stamp file.
stamp_of() { printf '%s\n' "$@"; }
is_cached() {
  local dir=$1
  shift
  [[ -f $dir/brindlemark-build.stamp ]] && [[ "$(cat "$dir/brindlemark-build.stamp")" == "$(stamp_of "$@")" ]]
}

# Fetches a Debian source package, the given version, into $cache/src and
# unpacks it with Debian's patches applied into $3. With --tar-only as $4 only
# the upstream tarball Debian ships is fetched and unpacked. A tree unpacked
# whole by an earlier, interrupted run is kept, so its build resumes instead
# of starting over.
fetch_source() {
  local package=$1 version=$2 dest=$3 only=${4:-}
  [[ -d $dest ]] && return 0
  mkdir -p "$cache/src"
  (cd "$cache/src" && apt-get source --download-only $only "$package=$version")
  rm -rf "$dest.tmp"
  if [[ $only == --tar-only ]]; then
    local upstream=${version#*:}
    mkdir -p "$dest.tmp"
    tar -xf "$cache/src/${package}_${upstream%-*}.orig.tar."* -C "$dest.tmp" --strip-components=1
  else
    dpkg-source -x "$cache/src/${package}_${version#*:}.dsc" "$dest.tmp"
  fi
  mv "$dest.tmp" "$dest"
}

# Makes sure the deb-src line for the suite the host's Qt comes from is there.
ensure_sources() {
  if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $qt_version\$"; then
    local SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO=sudo
    echo "Adding the deb-src lines of Debian bookworm"
    $SUDO tee /etc/apt/sources.list.d/brindlemark-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $SUDO apt-get update -qq
  fi
}

# Each library is configured for its final folder and installed with DESTDIR
# into a work folder beside it, then renamed into place: the folder appears
# whole or not at all, and an older build with other options is replaced only
# once the new one is done. An interrupted build resumes in the work folder.
build_cached() {
  local label=$1 final=$2 builder=$3
  shift 3
  is_cached "$final" "$@" && return 0
  local work=$cache/work/$(basename "$final")
  local stage=$work/root$final
  rm -rf "$work/root"
  mkdir -p "$work"
  "$builder" "$work" "$final"
  stamp_of "$@" >"$stage/brindlemark-build.stamp"
  if [[ -e $final ]]; then
    mv "$final" "$final.old.$$"
    mv "$stage" "$final"
    rm -rf "$final.old.$$"
  else
    mv "$stage" "$final"
  fi
  rm -rf "$work"
  echo "   $label cached in $final"
}

build_qt() {
  local work=$1 final=$2
  # A work folder left by a run from another clone names that clone's
  # toolchain file; configured afresh, its finished objects are still used.
  rm -f "$work/build/CMakeCache.txt"
  step "fetch qt6-base $qt_version source" "$logs/qt-fetch.log" fetch_source qt6-base "$qt_version" "$work/src"
  step "configure Qt" "$logs/qt-configure.log" \
    cmake -S "$work/src" -B "$work/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-shared.cmake" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
      -DCMAKE_INSTALL_PREFIX="$final" \
      "${qt_options[@]}"
  local started=$SECONDS
  step "build Qt (about a quarter of an hour on two cores)" "$logs/qt-build.log" \
    nice -n 10 cmake --build "$work/build" --parallel "$jobs"
  echo "   Qt built in $(((SECONDS - started) / 60)) min"
  step "install Qt" "$logs/qt-install.log" env DESTDIR="$work/root" cmake --install "$work/build"
}

mingw_cmake() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-shared.cmake" \
    -DBRINDLEMARK_WINDOWS_PREFIXES="$qt_dir;$libical_dir;$xxhash_dir" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" "$@"
}

# Debian's mirror here serves libical's upstream tarball but not Debian's
# patch set for it; the build options above are libical's own defaults, as in
# Debian's package.
build_libical() {
  local work=$1 final=$2
  step "fetch libical3 $libical_version source" "$logs/libical-fetch.log" \
    fetch_source libical3 "$libical_version" "$work/src" --tar-only
  step "configure libical" "$logs/libical-configure.log" \
    mingw_cmake -S "$work/src" -B "$work/build" -DCMAKE_INSTALL_PREFIX="$final" "${libical_options[@]}"
  step "build libical" "$logs/libical-build.log" nice -n 10 cmake --build "$work/build" --parallel "$jobs"
  step "install libical" "$logs/libical-install.log" env DESTDIR="$work/root" cmake --install "$work/build"
}

# xxHash is used as a header alone: its one header is the library.
build_xxhash() {
  local work=$1 final=$2
  step "fetch xxhash $xxhash_version source" "$logs/xxhash-fetch.log" fetch_source xxhash "$xxhash_version" "$work/src"
  mkdir -p "$work/root$final/include"
  cp "$work/src/xxhash.h" "$work/root$final/include/"
}

# Copies the program and everything it loads into $out/Brindlemark: Qt's
# libraries and the plug-ins the program uses (the Windows platform, its
# native style, the picture formats of the splash, skin and cursor files, and
# TLS through Windows' own Schannel for sync), libical and the C++ runtime.
deploy() {
  local build=$1 dest=$out/Brindlemark
  local stage=$dest.incomplete
  rm -rf "$stage"
  mkdir -p "$stage"/{platforms,styles,imageformats,tls}
  cp "$build/app/brindlemark.exe" "$build/app/HAND-M.CUR" "$stage/"
  cp "$qt_dir"/bin/Qt6{Core,Gui,Widgets,Network}.dll "$stage/"
  cp "$qt_dir/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$qt_dir/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  cp "$qt_dir"/plugins/imageformats/q{gif,ico,jpeg}.dll "$stage/imageformats/"
  cp "$qt_dir"/plugins/tls/q{schannelbackend,certonlybackend}.dll "$stage/tls/"
  cp "$libical_dir/bin/libical.dll" "$stage/"
  local dll
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(realpath "$($triplet-g++-posix -print-file-name="$dll")")" "$stage/"
  done
  # Every DLL a file here imports is here or is part of Windows (as wine
  # provides it; the api-ms-win-* names are sets the loader itself resolves):
  # a missing one would stop the program before its window.
  local missing=() file name
  # Windows' own DLLs by lower-case name: the imports spell them as they like.
  local -A system=()
  for file in /usr/lib/$(gcc -dumpmachine)/wine/x86_64-windows/*.dll; do
    name=${file##*/}
    system[${name,,}]=1
  done
  while IFS= read -r file; do
    while IFS= read -r name; do
      [[ -e $stage/$name || ${name,,} == api-ms-win-* || -n ${system[${name,,}]:-} ]] ||
        missing+=("$(basename "$file"): $name")
    done < <($triplet-objdump -p "$file" | sed -n 's/^\tDLL Name: //p')
  done < <(find "$stage" -name '*.exe' -o -name '*.dll')
  if ((${#missing[@]} > 0)); then
    printf 'missing DLL: %s\n' "${missing[@]}"
    return 1
  fi
  rm -rf "$dest"
  mv "$stage" "$dest"
}

# The uninstaller's list of exactly the files and folders installed.
installer_files() {
  local dir=$1
  echo '!macro RemoveProgramFiles'
  (cd "$dir" && find . -type f | sort) | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  (cd "$dir" && find . -mindepth 1 -type d | sort -r) | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
  echo '!macroend'
}

make_installer() {
  local build=$1
  installer_files "$out/Brindlemark" >"$build/installer-files.nsh"
  makensis -V2 -DPROGRAM_DIR="$out/Brindlemark" -DFILES="$build/installer-files.nsh" \
    -DICON="$build/app/brindlemark.ico" -DOUT_FILE="$out/Brindlemark-1.0-setup.exe" \
    "$root/resources/brindlemark.nsi"
}

if [[ $mode == --cached ]]; then
  is_cached "$qt_dir" "${qt_options[@]}" && exit 0
  exit 1
fi

# One run at a time builds into the cache; the time counts from here.
mkdir -p "$cache"
exec 9>"$cache/windows.lock"
flock 9
started=$SECONDS
"$root/scripts/install-deps.sh" --windows-program
ensure_sources
qt_version=$(source_version qt6-base-dev)
qt_dir=$cache/qt-$qt_version-mingw
libical_version=$(source_version libical-dev)
libical_dir=$cache/libical-$libical_version-mingw
xxhash_version=$(source_version libxxhash-dev)
xxhash_dir=$cache/xxhash-$xxhash_version
build_cached Qt "$qt_dir" build_qt "${qt_options[@]}"
build_cached libical "$libical_dir" build_libical "${libical_options[@]}"
build_cached xxHash "$xxhash_dir" build_xxhash header

build=$out/build
# pkg-config finds only the cross-built libical, never the host's.
configure_program() {
  PKG_CONFIG_LIBDIR="$libical_dir/lib/pkgconfig" PKG_CONFIG_PATH= \
    mingw_cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$qt_dir" -DCMAKE_CXX_FLAGS="-isystem $xxhash_dir/include" \
      -DBRINDLEMARK_TESTS=OFF -DBRINDLEMARK_WINDOWS_TESTS=ON -DBRINDLEMARK_BENCH=OFF -DBRINDLEMARK_WERROR=ON
}

# The tests of the Windows code paths run beside a copy of the program's
# DLLs, in a wine prefix of their own.
windows_tests() {
  local dir prefix status=0
  dir=$(mktemp -d "${TMPDIR:-/tmp}/brindlemark-windows-tests.XXXXXX")
  prefix=$dir/wine
  cp -r "$out/Brindlemark/." "$dir/"
  cp "$build/tests/windows/windows_tests.exe" "$dir/"
  WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    timeout 300 wine "$dir/windows_tests.exe" --gtest_brief=1 || status=$?
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$dir"
  return $status
}
step "configure Brindlemark" "$logs/configure.log" configure_program
step "build brindlemark.exe" "$logs/build.log" cmake --build "$build" --parallel "$jobs"
step "gather the program's files" "$logs/deploy.log" deploy "$build"
step "make the installer" "$logs/installer.log" make_installer "$build"
echo "   $out/Brindlemark-1.0-setup.exe ($((SECONDS - started)) s so far)"

if [[ $mode == --test ]]; then
  step "build the Windows tests" "$logs/windows-tests-build.log" \
    cmake --build "$build" --parallel "$jobs" --target windows_tests
  step "Windows tests under wine" "$logs/windows-tests.log" windows_tests
  echo "== end-to-end test under wine"
  "$root/tests/windows/installer_e2e.sh" "$out/Brindlemark-1.0-setup.exe" "$out"
  echo "   screenshots: $out/splash.png $out/main-window.png $out/editor.png"
fi
echo "windows.sh done in $((SECONDS - started)) s"
