# Shared steps of the end-to-end tests: a private X display with a window
# manager, the real program with its own data folder, and clean-up of
# exactly the processes a test started.
# Usage: source lib.sh; e2e_start_display; e2e_start_app; ...; e2e_close_app
set -u

E2E_PIDS=()
E2E_TMP=$(mktemp -d /tmp/brindlemark-e2e.XXXXXX)
export XDG_DATA_HOME="$E2E_TMP/data"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
export XDG_CONFIG_HOME="$E2E_TMP/config"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
E2E_DB="$XDG_DATA_HOME/Tallowick/settings.sqlite3"

# No test opens a browser: the program hands web addresses to xdg-open,
# and finds this one first; it only notes the address.
mkdir -p "$E2E_TMP/bin"
printf '#!/bin/sh\necho "$*" >>"%s/opened-urls"\n' "$E2E_TMP" >"$E2E_TMP/bin/xdg-open"
chmod +x "$E2E_TMP/bin/xdg-open"
export PATH="$E2E_TMP/bin:$PATH"

e2e_cleanup() {
  local pid
  for ((i=${#E2E_PIDS[@]}-1; i>=0; i--)); do
    pid=${E2E_PIDS[i]}
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# A helper that fails inside $(...) runs in a subshell, where exit ends
# only the subshell: it tells the test's own shell, which ends at once, so
# the test stops with the helper's message and not a later, wrong one.
E2E_SHELL=$BASHPID
trap 'exit 1' USR1

# With E2E_SHOTS set, the screen at the failure is kept as failure.png.
e2e_fail() {
  echo "FAIL: $*" >&2
  [[ -n "${E2E_SHOTS:-}" && -n "${DISPLAY:-}" ]] && e2e_shot failure 2>/dev/null
  [[ $BASHPID != "$E2E_SHELL" ]] && kill -USR1 "$E2E_SHELL"
  exit 1
}

# xdotool's windowactivate --sync waits for ever for a window that never
# becomes active (on a loaded machine, or one already gone), which would end
# the test by ctest's timeout with no word of why; five seconds are plenty
# for a window that will.
xdotool() {
  if [[ "${1:-}" == windowactivate && "${2:-}" == --sync ]]; then
    timeout 5 "$(type -P xdotool)" "$@"
  else
    command xdotool "$@"
  fi
}

# A test that cannot run here ends with 77, which its ctest entry
# (SKIP_RETURN_CODE 77) shows as skipped. CI runs as root with every tool
# installed: there a skip is a failure.
e2e_skip() {
  [[ "${CI:-}" == true ]] && e2e_fail "CI=true: every test must run, and this one could not: $*"
  echo "SKIP: $*"
  exit 77
}

# Skips unless the test runs as root and the user nobody exists, to run
# the program as another user.
e2e_need_root() {
  [[ $(id -u) -eq 0 ]] || e2e_skip "running the program as another user needs root"
  id nobody >/dev/null 2>&1 || e2e_skip "there is no user nobody"
}

# Waits up to $2 tenths of a second for the command $1 to succeed.
e2e_wait_for() {
  local tries=${2:-100}
  for ((t=0; t<tries; t++)); do
    eval "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A display of our own, with openbox so windows get frames and a close box.
# Xvfb picks a free display number itself and writes it once it is ready,
# so tests running side by side never share or race for a display.
e2e_start_display() {
  local fifo="$E2E_TMP/displayfd"
  mkfifo "$fifo"
  # -noreset: a server that resets when its first client leaves refuses
  # the next connection for a moment.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  local n
  read -r -t 30 n <"$fifo" || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
  export DISPLAY=":$n"
  openbox >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for "wmctrl -m" 150 || { cat "$E2E_TMP/openbox.log" >&2; e2e_fail "no window manager came up on $DISPLAY"; }
}

# Starts the program; E2E_APP_PID and E2E_WINDOW name it afterwards.
e2e_start_app() {
  local program=${BRINDLEMARK:?set BRINDLEMARK to the program}
  "$program" >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=($E2E_APP_PID)
  e2e_wait_for e2e_main_window 150 || e2e_fail "the main window did not appear"
  E2E_WINDOW=$(e2e_main_window)
}

# The visible main window: named Brindlemark, and not the splash, which
# carries the same name.
e2e_main_window() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Brindlemark$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_SPLASH || { echo "$w"; return 0; }
  done
  return 1
}

# A notification area on the top edge, as a panel provides one.
e2e_start_tray() {
  trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 30 \
    --SetDockType true --transparent false >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for "xprop -root _NET_CLIENT_LIST | grep -q 0x" 50 || e2e_fail "the notification area did not come up"
}

# The program's icon in the notification area: its small docked window.
e2e_tray_icon() {
  local w size width height
  for w in $(xdotool search --class brindlemark 2>/dev/null); do
    size=$(xwininfo -id "$w" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
    read -r width height <<<"$size"
    if ((width <= 40 && height <= 40)); then echo "$w"; return 0; fi
  done
  return 1
}

# A reminder's balloon: a window of the program that the window manager
# does not frame, larger than an icon; neither the main window nor the
# window $1 (the icon, whose tip is no balloon).
e2e_balloon() {
  local w size width height
  for w in $(xdotool search --onlyvisible --class brindlemark 2>/dev/null); do
    [[ "$w" == "${E2E_WINDOW:-}" || "$w" == "${1:-}" ]] && continue
    size=$(xwininfo -id "$w" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
    read -r width height <<<"$size"
    ((width > 100 && height > 30)) || continue
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && { echo "$w"; return 0; }
  done
  return 1
}

# "IsViewable" for a window on screen, "IsUnMapped" for a hidden or
# minimised one.
e2e_map_state() {
  xwininfo -id "$1" | awk '/Map State:/{print $3}'
}

# Whether the window manager lists the window (a task bar would show it).
e2e_listed() {
  xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")\b"
}

# Closes the main window as a user does, with the window manager's close,
# and waits for the program to end by itself.
e2e_close_app() {
  wmctrl -c Brindlemark
  for ((t=0; t<100; t++)); do
    kill -0 "$E2E_APP_PID" 2>/dev/null || { wait "$E2E_APP_PID"; return $?; }
    sleep 0.1
  done
  e2e_fail "the program did not end after its window was closed"
}

# Runs the program, with the arguments after $1, as the user nobody (which
# needs root), with a home and runtime folder of its own; its output goes
# to $E2E_TMP/$1.log.
e2e_run_as_nobody() {
  local log=$1 home="$E2E_TMP/nobody-home"
  shift
  if [[ ! -d "$home" ]]; then
    mkdir -p "$home"
    chown nobody "$home"
    chmod 700 "$home"
  fi
  runuser -u nobody -- env DISPLAY="$DISPLAY" XDG_DATA_HOME="$XDG_DATA_HOME" XDG_RUNTIME_DIR="$home" \
    XDG_CONFIG_HOME="$home" HOME="$home" QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
    "$BRINDLEMARK" "$@" >"$E2E_TMP/$log.log" 2>&1
}

# Starts the window as the user nobody on a store nobody may not write,
# answers the one message that says so and waits for the window titled
# "Brindlemark (read-only)"; $1 names the start in its log and failures.
# E2E_APP_PID and E2E_WINDOW name it afterwards.
e2e_start_read_only_as_nobody() {
  e2e_run_as_nobody "$1" &
  E2E_APP_PID=$!
  E2E_PIDS+=($E2E_APP_PID)
  e2e_wait_for e2e_message_box 150 || e2e_fail "$1: no message said the store cannot be written"
  e2e_answer_message_box "$1: the start-up message"
  e2e_wait_for "xdotool search --onlyvisible --name '^Brindlemark \(read-only\)\$'" 150 \
    || e2e_fail "$1: the main window is not titled \"Brindlemark (read-only)\""
  E2E_WINDOW=$(xdotool search --onlyvisible --name '^Brindlemark \(read-only\)$' | head -n 1)
}

# A stored value as the sqlite3 shell reads it; "<absent>" when there is no row.
e2e_stored() {
  local v
  v=$(sqlite3 -batch "$E2E_DB" "SELECT CASE WHEN COUNT(*) = 0 THEN '<absent>' ELSE MAX(value) END FROM settings WHERE section = 'Brindlemark' AND key = '$1';")
  printf '%s' "$v"
}

e2e_store() {
  mkdir -p "$(dirname "$E2E_DB")"
  sqlite3 -batch "$E2E_DB" "CREATE TABLE IF NOT EXISTS settings(section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(section, key)); INSERT OR REPLACE INTO settings VALUES('Brindlemark', '$1', '$2');"
}

e2e_expect_eq() {
  [[ "$1" == "$2" ]] || e2e_fail "$3: expected [$2], got [$1]"
}

# A message box of the program: a dialog titled Brindlemark.
e2e_message_box() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Brindlemark$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && { echo "$w"; return 0; }
  done
  return 1
}

# Presses OK in the message box on screen; $1 names it for a failure.
e2e_answer_message_box() {
  local box
  box=$(e2e_message_box) || e2e_fail "$1: no message box"
  xdotool windowactivate "$box" 2>/dev/null || true
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  e2e_wait_for "! e2e_message_box" 50 || e2e_fail "$1: the message box did not close"
}

# Clicks "Add Task" (at 280,205, 256 by 27, in the main window $1), types
# the task text $2 into the editor titled $3 and presses Enter for OK.
e2e_add_task() {
  local editor
  xdotool mousemove --window "$1" 408 218 click 1
  e2e_wait_for "xdotool search --onlyvisible --name '^$3\$'" 100 || e2e_fail "the task editor \"$3\" did not open"
  editor=$(xdotool search --onlyvisible --name "^$3\$" | head -n 1)
  xdotool windowactivate --sync "$editor" 2>/dev/null || true
  # The task text box has the focus when the editor opens.
  xdotool type --delay 20 "$2"
  xdotool key Return
}

# With E2E_SHOTS naming a folder, keeps a picture of the whole screen
# there as $1.png, for a person to look at; otherwise does nothing.
e2e_shot() {
  [[ -n "${E2E_SHOTS:-}" ]] || return 0
  mkdir -p "$E2E_SHOTS"
  import -window root "$E2E_SHOTS/$1.png"
}

# A context menu of the program on screen: a window of its own that the
# window manager does not frame, and larger than the notification-area
# icon, which is one too.
e2e_popup_menu() {
  local w info
  for w in $(xdotool search --onlyvisible --class brindlemark 2>/dev/null); do
    info=$(xwininfo -id "$w" 2>/dev/null)
    grep -q 'Override Redirect State: yes' <<<"$info" || continue
    (($(awk '/Width:/{print $2}' <<<"$info") > 40)) && { echo "$w"; return 0; }
  done
  return 1
}

# Right-clicks the main window $1 at x $2, y $3, keeps the screen with the
# menu open as $4 (see e2e_shot) and closes the menu again.
e2e_context_menu() {
  xdotool mousemove --window "$1" "$2" "$3" click 3
  e2e_wait_for e2e_popup_menu 50 || e2e_fail "no context menu opened at $2,$3"
  e2e_shot "$4"
  xdotool key Escape
  e2e_wait_for "! e2e_popup_menu" 50 || e2e_fail "the context menu did not close"
}

# Runs the program from here on in language $1 (en, de or fr), with that
# language's regional formats.
e2e_language() {
  case $1 in
    en) export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en ;;
    de) export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de ;;
    fr) export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 LANGUAGE=fr ;;
    *) e2e_fail "no language $1" ;;
  esac
}

# The program in another language, as a user meets it: the main window and
# both context menus open, the task editor opens under its translated
# caption $2, and the task $3 typed there is stored with the stored
# (English) priority and type. $1 names the pictures kept in E2E_SHOTS.
e2e_speaks() {
  local lang=$1 caption=$2 task=$3 editor
  e2e_start_display
  e2e_start_app
  e2e_shot "$lang-main"

  # The list at 280,30 (456 by 169), the tree at 8,30 (264 by 250): the
  # tree's click lands below its categories, so the selection stays.
  e2e_context_menu "$E2E_WINDOW" 400 120 "$lang-list-menu"
  e2e_context_menu "$E2E_WINDOW" 100 240 "$lang-tree-menu"

  # "Add Task" at 280,205, 256 by 27.
  xdotool mousemove --window "$E2E_WINDOW" 408 218 click 1
  e2e_wait_for "xdotool search --onlyvisible --name '^$caption\$'" 100 || e2e_fail "the task editor did not open as \"$caption\""
  editor=$(xdotool search --onlyvisible --name "^$caption\$" | head -n 1)
  xdotool windowactivate --sync "$editor" 2>/dev/null || true
  # The due date's check box at 60,96, 112 by 25, shows the date's status.
  xdotool mousemove --window "$editor" 70 108 click 1
  e2e_shot "$lang-editor"
  xdotool mousemove --window "$editor" 70 108 click 1
  # Typed in ASCII: xdotool cannot always type letters the keyboard map lacks.
  xdotool mousemove --window "$editor" 200 16 click 1
  xdotool type --delay 20 "$task"
  xdotool key Return
  e2e_wait_for "! xdotool search --onlyvisible --name '^$caption\$'" 100 || e2e_fail "OK did not close the editor"

  e2e_close_app || e2e_fail "the program did not end cleanly"
  local sep=My_Separatora12
  e2e_expect_eq "$(e2e_stored '1_Root_1')" "${task}${sep}Medium${sep}General${sep}${sep}${sep}My_Separatora08" "the stored task"
  e2e_expect_eq "$(e2e_stored 'Task Types')" 'General;Idea;Personal;Work;' "the stored task types"
}

# The centre of the tree row $1 rows below the selected one. The tree sits
# at 8,30 (264 by 250) in the main window. The selected row
# is the one painted in the highlight colour: its top and height say where
# the next row is, whatever the font makes a row's height.
e2e_tree_row_centre() {
  local shot="$E2E_TMP/tree.png" top="" bottom="" y colour
  import -window "$E2E_WINDOW" "$shot"
  while read -r y colour; do
    if [[ "$colour" != "#FFFFFF" ]]; then
      [[ -z "$top" ]] && top=$y
      bottom=$y
    elif [[ -n "$top" ]]; then
      break
    fi
  done < <(convert "$shot" -crop 1x246+200+32 +repage txt:- | tail -n +2 | sed -E 's/^0,([0-9]+):.*(#[0-9A-F]{6}).*/\1 \2/')
  [[ -n "$top" ]] || e2e_fail "no selected row in the tree"
  # Rows follow one another a pixel apart.
  echo $((32 + (top + bottom) / 2 + (bottom - top + 2) * $1))
}

# Whether window $1 asks the window manager for the title bar button $2
# (minimise or maximise), by the functions of its _MOTIF_WM_HINTS; a
# window that names none asks for all.
e2e_asks_for() {
  local functions bit
  case $2 in
    minimise) bit=8 ;;
    maximise) bit=16 ;;
    *) e2e_fail "no title bar button $2" ;;
  esac
  functions=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | awk -F' = ' 'NF > 1 {split($2, v, ", "); print v[2]}')
  [[ -z "$functions" ]] && return 0
  ((functions & 1 || functions & bit))
}
