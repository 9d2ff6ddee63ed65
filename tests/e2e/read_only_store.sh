#!/usr/bin/env bash
# A store its user may not write (file mode 444 in a folder of mode 555,
# owned by someone else) is still read: the window, titled "Brindlemark
# (read-only)", shows every category and task after one message, and the
# file is never changed. Both kinds of journal: a rollback journal, as the
# sqlite3 shell makes a database, and a WAL whose shared-memory file cannot
# be made. The program runs as the user nobody, for whom the modes count.
source "$(dirname "$0")/lib.sh"

e2e_need_root

sep=My_Separatora12
end=My_Separatora08
# Nobody reaches the store through the test's folder.
chmod 755 "$E2E_TMP" "$XDG_DATA_HOME"

e2e_start_display

# Whether the picture $1 has dark (text) pixels in the box $2 (WxH+X+Y).
has_text() {
  local dark
  dark=$(convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -format '%[fx:(1-mean)*w*h]' info:)
  ((${dark%.*} > 20))
}

for journal in delete wal; do
  folder="$XDG_DATA_HOME/Tallowick"
  chmod -R u+w "$folder" 2>/dev/null
  rm -rf "$folder"
  mkdir -p "$folder"
  sqlite3 -batch "$E2E_DB" "PRAGMA journal_mode=$journal;
    CREATE TABLE settings(section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(section, key));
    INSERT INTO settings VALUES('Brindlemark', 'Tree Nodes', 'Errands;1_Root_1;^Garden;1_Root_2;^');
    INSERT INTO settings VALUES('Brindlemark', '1_Root_1', 'Buy stamps${sep}High${sep}General${sep}${sep}${sep}${end}Post the letters${sep}Medium${sep}General${sep}${sep}${sep}${end}');" >/dev/null
  chmod 444 "$E2E_DB"
  chmod 555 "$folder"
  before=$(md5sum <"$E2E_DB")

  e2e_start_read_only_as_nobody "app-$journal"
  window=$E2E_WINDOW
  e2e_message_box >/dev/null && e2e_fail "$journal: a second message followed the first"
  sleep 0.5
  shot="${E2E_SHOTS:-$E2E_TMP}/read-only-$journal.png"
  import -window "$window" "$shot"
  # The tree's first rows and the list's first rows (below its header) hold text.
  has_text "$shot" 240x26+12+32 || e2e_fail "$journal: the tree is empty"
  has_text "$shot" 440x26+284+52 || e2e_fail "$journal: the task list is empty"

  wmctrl -c 'Brindlemark (read-only)'
  e2e_wait_for "! kill -0 $E2E_APP_PID" 100 || e2e_fail "$journal: the program did not end after its window was closed"
  wait "$E2E_APP_PID" || e2e_fail "$journal: the program ended with status $? ($(tail -n 5 "$E2E_TMP/app-$journal.log"))"
  e2e_expect_eq "$(md5sum <"$E2E_DB")" "$before" "$journal: the settings file"
  chmod 755 "$folder"
done
echo "PASS"
