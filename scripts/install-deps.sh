#!/usr/bin/env bash
# Installs the Debian packages Brindlemark needs to build, run and test.
# Only what is missing is installed, so a prepared machine pays nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libqt6svg6 libgl-dev
  libsqlite3-dev sqlite3
  # a hash fast enough for the history to fingerprint megabyte values
  libxxhash-dev
  # iCalendar export and import, and another program's reader to check them.
  libical-dev python3 python3-icalendar
  # Sync with a CalDAV server: the password in the desktop's secret store;
  # a real server and another real client for the integration test, and
  # a server with a certificate of its own for the refused-certificate check.
  qtkeychain-qt6-dev radicale python3-caldav openssl
  # a second real server, which reads RFC 4791 and 6578 otherwise
  xandikos
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xdotool openbox wmctrl trayer imagemagick x11-utils
  # the start-up benchmark watches the X server itself
  libxcb1-dev
  fonts-liberation
  # lupdate and lrelease for the translations; German and French locales for
  # the end-to-end tests of them.
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n locales
  # libFuzzer's runtime is only recommended by clang, and recommends are
  # not installed.
  clang libclang-rt-14-dev
  # The package: dpkg-shlibdeps finds its dependencies, the rest check it.
  dpkg-dev lintian desktop-file-utils appstream
)
case "${1:-}" in
  --windows) packages+=(mingw-w64 wine wine64) ;;
  # The whole program for Windows: Debian's source packages unpacked with
  # their patches, Perl for libical's generated sources, the installer.
  --windows-program) packages+=(mingw-w64 wine wine64 dpkg-dev perl nsis) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"
if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The German and French locales the end-to-end tests of the translations
# run in.
if [[ "${1:-}" != --windows* ]]; then
  for lang in de_DE fr_FR; do
    if ! locale -a 2>/dev/null | grep -qi "^$lang\.utf-\?8\$"; then
      $SUDO sed -i "s/^# *\($lang.UTF-8 UTF-8\)/\1/" /etc/locale.gen
      grep -q "^$lang.UTF-8 UTF-8" /etc/locale.gen || echo "$lang.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
      locale_missing=1
    fi
  done
  if [[ -n "${locale_missing:-}" ]]; then
    $SUDO locale-gen >/dev/null
  fi
fi
