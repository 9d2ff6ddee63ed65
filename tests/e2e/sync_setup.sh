#!/usr/bin/env bash
# Sync's set-up on the real program against a real Radicale: the dialog
# asks the server before it keeps anything. A collection of events only
# and a refused password are each said in the dialog itself, in one
# message, with no box over it and nothing stored; a collection of tasks
# with the right password is kept, and the title then gives the time of
# the sync to the minute. The command line's --sync-setup asks the server
# the same: each refusal ends with 1 and the reason, keeping nothing.
source "$(dirname "$0")/lib.sh"

user=anna
password=secret
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
dav="$E2E_TMP/radicale"
mkdir -p "$dav/collections/collection-root/$user/events" "$dav/collections/collection-root/$user/tasks"
printf '%s:%s\n' "$user" "$password" >"$dav/users"
printf '{"C:supported-calendar-component-set": "VEVENT", "tag": "VCALENDAR"}' \
  >"$dav/collections/collection-root/$user/events/.Radicale.props"
printf '{"C:supported-calendar-component-set": "VTODO", "tag": "VCALENDAR"}' \
  >"$dav/collections/collection-root/$user/tasks/.Radicale.props"
cat >"$dav/config" <<EOF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $dav/users
htpasswd_encryption = plain
# Radicale waits a second before refusing a password; the next answer
# would then be typed while the dialog still checks the refused one.
delay = 0
[rights]
type = owner_only
[storage]
filesystem_folder = $dav/collections
[web]
type = none
[logging]
level = info
EOF
radicale --config "$dav/config" >"$dav/log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for "python3 -c 'import socket; socket.create_connection((\"127.0.0.1\", $port), 0.2)'" 100 \
  || e2e_fail "Radicale did not start: $(cat "$dav/log")"
base="http://127.0.0.1:$port/$user"

sep=My_Separatora12
end=My_Separatora08
e2e_store 'Tree Nodes' 'Work;1_Root_1;^'
e2e_store '1_Root_1' "Ring the plumber${sep}Medium${sep}General${sep}${sep}${sep}${end}"

# --sync-setup URL USER with the password on its input; its status.
setup_cli() {
  local status=0
  printf '%s\n' "$3" | timeout 60 "$BRINDLEMARK" --sync-setup "$1" "$2" >"$E2E_TMP/setup.out" 2>&1 || status=$?
  echo "$status"
}
closed_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
while IFS='|' read -r url pass reason; do
  e2e_expect_eq "$(setup_cli "$url" "$user" "$pass")" 1 "--sync-setup's status for $url with $pass"
  grep -q -- "$reason" "$E2E_TMP/setup.out" || e2e_fail "--sync-setup for $url gave no reason [$reason]: $(cat "$E2E_TMP/setup.out")"
  e2e_expect_eq "$(e2e_stored 'Sync URL')" "<absent>" "the address kept by --sync-setup for $url with $pass"
done <<CASES
$base/events/|$password|holds events only, no tasks
$base/tasks/|wrong|refused the user name or password
http://127.0.0.1:$closed_port/$user/tasks/|$password|cannot be reached
CASES
e2e_expect_eq "$(setup_cli "$base/tasks/" "$user" "$password")" 0 "--sync-setup's status for a collection of tasks"
e2e_expect_eq "$(e2e_stored 'Sync URL')" "$base/tasks/" "the address kept by --sync-setup"
# The window's set-up below starts from nothing kept.
sqlite3 -batch "$E2E_DB" "DELETE FROM settings WHERE key IN ('Sync URL', 'Sync User')"

e2e_start_display
e2e_start_app

sync_dialog() { xdotool search --onlyvisible --name '^Sync$' 2>/dev/null | head -n 1; }
boxes() { xdotool search --onlyvisible --name '^Brindlemark$' 2>/dev/null | while read -r w; do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$w"; done | wc -l; }

# "Sync..." is the last entry of the task list's menu.
xdotool mousemove --window "$E2E_WINDOW" 500 150 click 3
e2e_wait_for e2e_popup_menu 50 || e2e_fail "the task list's menu did not open"
# Sync... is the entry above About, the last one.
xdotool key Up Up Return
e2e_wait_for '[[ -n "$(sync_dialog)" ]]' 50 || e2e_fail "Sync... opened no dialog"

# How many requests the server has answered.
answers() { grep -c 'response status' "$dav/log"; }
# Dark pixels in the dialog's lowest 45 rows, the text of its OK and Cancel
# buttons: fewer while OK is greyed.
button_ink() {
  import -window "$(sync_dialog)" "$E2E_TMP/dialog.png" 2>/dev/null
  convert "$E2E_TMP/dialog.png" -gravity south -crop 0x45+0+0 +repage -colorspace gray -threshold 30% \
    -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}

# Fills the dialog and presses OK; waits for the server's answer. The
# cursor is in the address field when the dialog opens, and stays in the
# password field after an answer the dialog refused.
answer() {
  xdotool windowactivate --sync "$(sync_dialog)" 2>/dev/null || true
  [[ ${4:-} == again ]] && xdotool key shift+Tab shift+Tab
  xdotool key ctrl+a; xdotool type --delay 10 "$1"
  xdotool key Tab ctrl+a; xdotool type --delay 10 "$2"
  xdotool key Tab ctrl+a; xdotool type --delay 10 "$3"
  local answered ink
  answered=$(answers)
  ink=$(button_ink)
  xdotool key Return
  # Done once the server has answered and the dialog has taken the answer:
  # OK, grey while the dialog asks, can be pressed again. A dialog that
  # took the answer for good has closed instead.
  e2e_wait_for '(( $(answers) > answered ))' 100 || e2e_fail "the server was never asked about $1"
  e2e_wait_for '[[ -z "$(sync_dialog)" ]] || (( $(button_ink) == ink ))' 100 \
    || e2e_fail "the dialog did not take the server's answer about $1"
}

answer "$base/events/" "$user" "$password"
e2e_shot sync-events-only
[[ -n "$(sync_dialog)" ]] || e2e_fail "a collection of events only closed the dialog"
e2e_expect_eq "$(boxes)" "0" "message boxes over the dialog for events only"
e2e_expect_eq "$(e2e_stored 'Sync URL')" "<absent>" "the address kept for events only"

answer "$base/tasks/" "$user" "wrong" again
e2e_shot sync-password-refused
[[ -n "$(sync_dialog)" ]] || e2e_fail "a refused password closed the dialog"
e2e_expect_eq "$(boxes)" "0" "message boxes over the dialog for a refused password"
e2e_expect_eq "$(e2e_stored 'Sync URL')" "<absent>" "the address kept with a refused password"

answer "$base/tasks/" "$user" "$password" again
e2e_wait_for '[[ -z "$(sync_dialog)" ]]' 300 || { e2e_shot sync-still-open; e2e_fail "a collection of tasks was not taken"; }
e2e_expect_eq "$(e2e_stored 'Sync URL')" "$base/tasks/" "the address kept"
# Without a secret store here, the program says once that it asks for the
# password at each start.
if e2e_wait_for e2e_message_box 30; then
  e2e_shot sync-no-secret-store
  e2e_expect_eq "$(boxes)" "1" "message boxes after set-up"
  e2e_answer_message_box "the secret store notice"
fi
synced='^Brindlemark — synced [0-9]{1,2}:[0-9]{2}( [AP]M)?$'
e2e_wait_for "[[ \"\$(xdotool getwindowname $E2E_WINDOW)\" =~ \$synced ]]" 150 \
  || { e2e_shot sync-title; e2e_fail "the title does not give the time of the sync to the minute: [$(xdotool getwindowname "$E2E_WINDOW")]"; }
e2e_shot sync-synced
echo "title: $(xdotool getwindowname "$E2E_WINDOW")"

e2e_close_app || e2e_fail "the program did not end cleanly"
echo "PASS"
