#!/usr/bin/python3
"""Two-way sync of the real program with a real CalDAV server.

SERVER names it: radicale (the default) or xandikos. Two servers because
they read RFC 4791 and 6578 differently: Xandikos, built on Python's
icalendar, writes back every object it is given and tells changes as the
difference between two states. The server is started on 127.0.0.1 at a free
port with a temporary folder, and stopped by its PID. Brindlemark syncs with
`--sync`; Python's caldav, a second real client, changes tasks on the server
in between. After each step the settings store (read with sqlite3) and the
server agree item by item: the same UIDs, and for each the same text, done
mark, category and, where the server holds Brindlemark's own record, the
same fields; and every stored record has exactly the six fields.

Needs BRINDLEMARK (the program) and, unless on the PATH, RADICALE or
XANDIKOS. SYNC_TEST_TASKS sets the size of the first sync (1000 unless
given).
"""

import base64
import csv
import os
import re
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.parse

import caldav

BRINDLEMARK = os.environ["BRINDLEMARK"]
TASKS = int(os.environ.get("SYNC_TEST_TASKS", "1000"))
CATEGORIES = 20
USER, PASSWORD = "alice", "secret"
FIELD, RECORD = "My_Separatora12", "My_Separatora08"
STAND_IN = "\ufffd"

tmp = tempfile.mkdtemp(prefix="brindlemark-sync-")
started = time.monotonic()
failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what, file=sys.stderr)


def step(name):
    print(f"[{time.monotonic() - started:6.1f} s] {name}", flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """A server of our own on 127.0.0.1, started and stopped by its PID."""

    def wait_for_port(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.2).close()
                return
            except OSError:
                if self.process.poll() is not None:
                    break
                time.sleep(0.05)
        raise SystemExit(f"{type(self).__name__} did not start: " + open(os.path.join(self.folder, "log")).read())

    def stop(self):
        if self.process and self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.process = None


class Radicale(Server):
    """A Radicale of our own."""

    checks_password = True
    # Its collections name the components they take, which set-up reads.
    names_components = True

    def __init__(self):
        self.port = free_port()
        self.folder = os.path.join(tmp, "radicale")
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "users"), "w") as f:
            f.write(f"{USER}:{PASSWORD}\n")
        self.config = os.path.join(self.folder, "config")
        with open(self.config, "w") as f:
            f.write(f"""[server]
hosts = 127.0.0.1:{self.port}
[auth]
type = htpasswd
htpasswd_filename = {self.folder}/users
htpasswd_encryption = plain
[rights]
type = owner_only
[storage]
filesystem_folder = {self.folder}/collections
[web]
type = none
[logging]
level = warning
""")
        self.process = None

    def start(self):
        log = open(os.path.join(self.folder, "log"), "a")
        self.process = subprocess.Popen([os.environ.get("RADICALE", "radicale"), "--config", self.config],
                                        stdout=log, stderr=log)
        self.wait_for_port()

    def tasks_folder(self):
        return os.path.join(self.folder, "collections", "collection-root", USER, "tasks")


class Xandikos(Server):
    """A Xandikos of our own. It asks for no password: any is taken."""

    checks_password = False
    names_components = False

    def __init__(self):
        self.port = free_port()
        self.folder = os.path.join(tmp, "xandikos")
        os.makedirs(self.folder)
        self.process = None

    def start(self):
        log = open(os.path.join(self.folder, "log"), "a")
        self.process = subprocess.Popen([os.environ.get("XANDIKOS", "xandikos"), "-d", os.path.join(self.folder, "data"),
                                         "--autocreate", "--current-user-principal", f"/{USER}/",
                                         "-l", "127.0.0.1", "-p", str(self.port)], stdout=log, stderr=log)
        self.wait_for_port()

    def tasks_folder(self):
        return os.path.join(self.folder, "data", USER, "calendars", "tasks")


class Store:
    """One Brindlemark: its own data folder, driven by the command line."""

    def __init__(self, name):
        self.home = os.path.join(tmp, name)
        self.runtime = os.path.join(self.home, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.db = os.path.join(self.home, "data", "Tallowick", "settings.sqlite3")

    def env(self, password):
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(name, None)
        env.update(XDG_DATA_HOME=os.path.join(self.home, "data"), XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"), LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   QT_QPA_PLATFORM="offscreen", BRINDLEMARK_SYNC_PASSWORD=password)
        return env

    def run(self, *args, password=PASSWORD, stdin=None, zone=None):
        env = self.env(password)
        if zone:
            env["TZ"] = zone
        p = subprocess.run([BRINDLEMARK, *args], input=stdin, capture_output=True, text=True, env=env, timeout=240)
        return p.returncode, p.stdout, p.stderr

    def start(self, *args):
        return subprocess.Popen([BRINDLEMARK, *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=self.env(PASSWORD))

    def sync(self, expect=0, password=PASSWORD, zone=None):
        code, out, err = self.run("--sync", password=password, zone=zone)
        if code != expect:
            fail(f"--sync ended with {code}, not {expect}:\n{out}{err}")
        return out, err

    def setup(self, url, expect=0):
        code, out, err = self.run("--sync-setup", url, USER, stdin=PASSWORD + "\n")
        if code != expect:
            fail(f"--sync-setup ended with {code}, not {expect}: {out}{err}")
        return err

    def values(self):
        with sqlite3.connect(self.db) as db:
            return dict(db.execute("SELECT key, value FROM settings WHERE section = 'Brindlemark'"))

    def save(self, changes):
        """Writes values together, as another Brindlemark would."""
        with sqlite3.connect(self.db) as db:
            for key, value in changes.items():
                if value is None:
                    db.execute("DELETE FROM settings WHERE section = 'Brindlemark' AND key = ?", (key,))
                else:
                    db.execute("INSERT OR REPLACE INTO settings(section, key, value) VALUES('Brindlemark', ?, ?)",
                               (key, value))

    def items(self):
        """Every task by UID: its category path as (key, name) pairs and its fields."""
        values = self.values()
        paths, items = {}, {}
        for record in values.get("Tree Nodes", "").split("^"):
            if not record:
                continue
            text, key, parent = record.split(";")
            paths[key] = paths.get(parent, []) + [(key, text)] if parent else [(key, text)]
        for key, path in paths.items():
            records = [r.split(FIELD) for r in values.get(key, "").split(RECORD) if r]
            uids = uids_of(values.get(key + " UIDs", ""))
            if len(uids) != len(records):
                fail(f"{key} has {len(records)} tasks and {len(uids)} UIDs")
            for uid, fields in zip(uids, records):
                if uid in items:
                    fail(f"the UID {uid} is on two rows")
                items[uid] = (path, fields)
        return items

    def rule(self, uid):
        """The rule kept for the task with this UID, or None."""
        values = self.values()
        for key, value in values.items():
            if key.endswith(" UIDs") and uid in uids_of(value):
                at = uids_of(value).index(uid)
                repeats = values.get(key[:-len(" UIDs")] + " Repeats")
                return repeats.split("\n")[at] if repeats is not None else None
        return None

    def keys(self):
        """The keys of the categories holding tasks, in the tree's order."""
        values = self.values()
        keys = [r.split(";")[1] for r in values.get("Tree Nodes", "").split("^") if r]
        return [k for k in keys if values.get(k)]

    def first_uid(self, key):
        return uids_of(self.values()[key + " UIDs"])[0]

    def edit(self, key, change):
        """Changes the tasks of one category in place, keeping their UIDs in step."""
        values = self.values()
        uids = uids_of(values.get(key + " UIDs", ""))
        records = [r.split(FIELD) for r in values.get(key, "").split(RECORD) if r]
        records, uids = change(records, uids)
        self.save({key: "".join(FIELD.join(r) + RECORD for r in records), key + " UIDs": join_uids(uids)})


def uids_of(value):
    """A stored UIDs value: plain, joined by ";", or, led by ";", each UID percent-encoded."""
    if value.startswith(";"):
        return [urllib.parse.unquote(p) for p in value[1:].split(";")]
    return value.split(";") if value else []


def join_uids(uids):
    if not any(";" in u or any(ord(c) < 32 or ord(c) == 127 for c in u) for u in uids):
        return ";".join(uids)
    return "".join(";" + urllib.parse.quote(u, safe="") for u in uids)


def unescape(text):
    return re.sub(r"\\([\\;,nN])", lambda m: "\n" if m.group(1) in "nN" else m.group(1), text)


def properties(data):
    """The VTODO's properties, unfolded, by name (without parameters)."""
    lines = re.sub(r"\r?\n[ \t]", "", data).splitlines()
    props, inside = {}, False
    for line in lines:
        if line == "BEGIN:VTODO":
            inside = True
        elif line == "END:VTODO":
            inside = False
        elif inside and ":" in line:
            name, value = line.split(":", 1)
            props.setdefault(name.split(";")[0].upper(), unescape(value))
    return props


def pieces(value):
    return [urllib.parse.unquote(p) for p in value.split(";")]


def record_fields(value):
    """X-BRINDLEMARK-RECORD: base64url pieces joined by ".", or the percent form written before."""
    if ";" in value:
        return pieces(value)
    return [base64.urlsafe_b64decode(p + "=" * (-len(p) % 4)).decode("utf-8") for p in value.split(".")]


def server_items(calendar):
    items = {}
    for todo in calendar.todos(include_completed=True):
        props = properties(todo.data)
        items[props["UID"]] = props
    return items


def readable(text):
    # What libical gives back of a text: no carriage returns, no blanks around it.
    return text.replace("\r", "").strip(" \t")


def agree(store, calendar, what, left_out=()):
    """The store and the server hold the same tasks, item by item."""
    here, there = store.items(), server_items(calendar)
    for uid in left_out:
        there.pop(uid, None)
    if set(here) != set(there):
        fail(f"{what}: only here {sorted(set(here) - set(there))[:5]}, only there {sorted(set(there) - set(here))[:5]}")
    for uid in set(here) & set(there):
        path, fields = here[uid]
        props = there[uid]
        summary = readable(props.get("SUMMARY", "")).replace(FIELD, STAND_IN).replace(RECORD, STAND_IN)
        if readable(fields[0]) != summary:
            fail(f"{what}: {uid} is '{fields[0]}' here and '{summary}' there")
        if (fields[5] == "Done") != (props.get("STATUS") == "COMPLETED"):
            fail(f"{what}: {uid} is done on one side only")
        if "X-BRINDLEMARK-CATEGORY" in props:
            category = pieces(props["X-BRINDLEMARK-CATEGORY"])
            if list(zip(category[0::2], category[1::2])) != path:
                fail(f"{what}: {uid} is in {path} here and {category} there")
        elif [name for _, name in path] != ["Inbox"]:
            fail(f"{what}: {uid} has no category there and is in {path} here")
        if len(fields) != 6:
            fail(f"{what}: {uid} is stored with {len(fields)} fields: {fields}")
        record = record_fields(props["X-BRINDLEMARK-RECORD"]) if "X-BRINDLEMARK-RECORD" in props else None
        # Another client may keep a record it did not update; one that still
        # says what the standard properties say is what was stored.
        current = record and readable(record[0]) == readable(props.get("SUMMARY", "")) \
            and readable(record[4]) == readable(props.get("DESCRIPTION", "")) \
            and (record[5] == "Done") == (props.get("STATUS") == "COMPLETED")
        if current and record != fields:
            fail(f"{what}: {uid} is {fields} here and {record} there")
    return here, there


def date_text(store, year, month, day):
    """A day as the store's kept date format writes it."""
    months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
    tokens = {"yyyy": f"{year:04d}", "yy": f"{year % 100:02d}", "MMM": months[month - 1], "MM": f"{month:02d}",
              "M": str(month), "dd": f"{day:02d}", "d": str(day)}
    return re.sub(r"yyyy|yy|MMM|MM|M|dd|d", lambda m: tokens[m.group(0)], store.values().get("Date Format", "M/d/yyyy"))


def write_tasks_csv(path):
    """TASKS tasks in CATEGORIES categories, with the texts real lists hold."""
    with open(path, "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f, lineterminator="\r\n")
        out.writerow(["Category", "Task", "Priority", "Type", "Due Date", "Notes", "Done"])
        for i in range(TASKS):
            out.writerow([
                # The last category is a subcategory of the first.
                f"Category {i % CATEGORIES:02d}" if i % CATEGORIES else f"Category {CATEGORIES - 1:02d} › Sub",
                f"Task {i}" + [" with, comma", " \"quoted\"", " Grüße ✓", ""][i % 4],
                ["Highest", "High", "Medium", "Low", "Lowest"][i % 5],
                "Errand" if i % 3 == 0 else "",
                f"2027-{1 + i % 12:02d}-{1 + i % 28:02d}" if i % 2 else "",
                f"Notes for {i},\nsecond line" if i % 4 == 0 else "",
                "Done" if i % 7 == 0 else "",
            ])


def todo(uid, summary, extra=""):
    return (f"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Second client//EN\r\nBEGIN:VTODO\r\nUID:{uid}\r\n"
            f"DTSTAMP:20260101T000000Z\r\nSUMMARY:{summary}\r\n{extra}END:VTODO\r\nEND:VCALENDAR\r\n")


EVENT = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Second client//EN\r\nBEGIN:VEVENT\r\n"
         "UID:event-1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20270101T100000Z\r\nSUMMARY:Meeting\r\n"
         "END:VEVENT\r\nEND:VCALENDAR\r\n")


def main(server):
    server.start()
    client = caldav.DAVClient(f"http://127.0.0.1:{server.port}/{USER}/", username=USER, password=PASSWORD)
    principal = client.principal()
    calendar = principal.make_calendar(name="Tasks", cal_id="tasks", supported_calendar_component_set=["VTODO"])
    events = principal.make_calendar(name="Events", cal_id="events", supported_calendar_component_set=["VEVENT"])
    # Xandikos takes every kind of component in any collection: an event
    # in it is what says it holds events.
    events.save_event(EVENT)
    url = str(calendar.url)

    a = Store("a")
    tasks_csv = os.path.join(tmp, "tasks.csv")
    write_tasks_csv(tasks_csv)
    code, out, err = a.run("--import", tasks_csv)
    if code != 0:
        raise SystemExit(f"--import failed: {out}{err}")
    code, out, err = a.run("--sync")
    if code != 2 or "not set up" not in err:
        fail(f"--sync before --sync-setup ended with {code}: {err}")
    a.setup(url)

    step(f"first sync of {TASKS} tasks in {CATEGORIES} categories")
    t = time.monotonic()
    out, _ = a.sync()
    print(f"         {time.monotonic() - t:.1f} s: {out.strip()}")
    here, there = agree(a, calendar, "first sync")
    if len(here) != TASKS or len(there) != TASKS:
        fail(f"first sync: {len(here)} tasks here, {len(there)} there, not {TASKS}")

    step("a second Brindlemark takes them all in")
    b = Store("b")
    b.setup(url)
    b.sync()
    if {uid: item for uid, item in b.items().items()} != here:
        fail("the second Brindlemark's tasks differ from the first's")
    if a.values()["Tree Nodes"] != b.values()["Tree Nodes"]:
        fail("the second Brindlemark's categories differ from the first's")

    step("one change on each side")
    keys = a.keys()
    if len(keys) != CATEGORIES:
        fail(f"the tasks are in {len(keys)} categories, not {CATEGORIES}")
    uid_here = a.first_uid(keys[0])
    a.edit(keys[0], lambda r, u: ([["Changed here"] + r[0][1:]] + r[1:], u))
    uid_there = a.first_uid(keys[1])
    theirs = calendar.todo_by_uid(uid_there)
    theirs.vobject_instance.vtodo.summary.value = "Changed there"
    theirs.save()
    out, _ = a.sync()
    here, there = agree(a, calendar, "one change on each side")
    if here[uid_there][1][0] != "Changed there" or there[uid_here]["SUMMARY"] != "Changed here":
        fail("a change did not reach the other side")
    if "0 conflicts" not in out:
        fail("changes on different tasks made a conflict: " + out)

    step("a conflict: one task changed on both sides")
    uid = a.first_uid(keys[2])
    a.edit(keys[2], lambda r, u: ([["Ours"] + r[0][1:]] + r[1:], u))
    theirs = calendar.todo_by_uid(uid)
    theirs.vobject_instance.vtodo.summary.value = "Theirs"
    theirs.save()
    out, _ = a.sync()
    here, there = agree(a, calendar, "conflict")
    rows = a.values()[keys[2]].split(RECORD)
    if not (rows[0].startswith("Ours" + FIELD) and rows[1].startswith("Theirs (conflict)" + FIELD)):
        fail(f"both versions are not kept next to each other: {rows[:2]}")
    if out.count("both versions are kept") != 1 or "1 conflicts" not in out:
        fail("the conflict was not told once: " + out)
    out, _ = a.sync()
    if "both versions" in out or "0 sent, 0 received" not in out:
        fail("the sync after a conflict did more: " + out)

    step("a deletion on each side, and a deletion against a change")
    deleted_here = a.first_uid(keys[3])
    a.edit(keys[3], lambda r, u: (r[1:], u[1:]))
    deleted_there = a.first_uid(keys[4])
    calendar.todo_by_uid(deleted_there).delete()
    kept_changed = a.first_uid(keys[5])
    a.edit(keys[5], lambda r, u: (r[1:], u[1:]))
    changed = calendar.todo_by_uid(kept_changed)
    changed.vobject_instance.vtodo.summary.value = "Changed there, deleted here"
    changed.save()
    a.sync()
    here, there = agree(a, calendar, "deletions")
    if deleted_here in there or deleted_there in here:
        fail("a deletion did not reach the other side")
    if kept_changed not in here:
        fail("a task changed on the server was lost to a deletion here")

    step("another client's task, a task with a stored separator and one Brindlemark cannot read")
    calendar.save_todo(todo("phone-1", "From the phone"))
    calendar.save_todo(todo("sep-1", "a My_Separatora12 b"))
    calendar.save_todo(todo("high-1", "High as another client writes it", "PRIORITY:4\r\n"))
    calendar.save_todo(todo("odd-1", "Unreadable category", "X-BRINDLEMARK-CATEGORY:1_Root_1\r\n"))
    out, err = a.sync()
    here, there = agree(a, calendar, "other clients", left_out=["odd-1"])
    if "odd-1" in here or [name for _, name in here.get("phone-1", ([], []))[0]] != ["Inbox"]:
        fail("another client's task is not in the Inbox, or the unreadable one was taken")
    if here.get("high-1", ([], ["", ""]))[1][1] != "High":
        fail(f"PRIORITY 4 did not arrive as High: {here.get('high-1')}")
    if "stands in" not in out or ".ics on the server was left out" not in out:
        fail("the stand-in or the object left out was not told: " + out)

    step("a synced task given PRIORITY 4 and renamed by another client, then renamed here")
    uid = a.first_uid(keys[12])
    theirs = calendar.todo_by_uid(uid)
    vtodo = theirs.vobject_instance.vtodo
    (vtodo.priority if hasattr(vtodo, "priority") else vtodo.add("priority")).value = "4"
    vtodo.summary.value = "Renamed there"
    theirs.save()
    out, _ = a.sync()
    here, there = agree(a, calendar, "PRIORITY 4 from another client", left_out=["odd-1"])
    if here[uid][1][:2] != ["Renamed there", "High"] or "kept changing" in out:
        fail(f"a task with PRIORITY 4 did not come in as High: {here[uid]}\n{out}")
    a.edit(keys[12], lambda r, u: ([["Renamed here"] + r[0][1:]] + r[1:], u))
    out, _ = a.sync()
    here, there = agree(a, calendar, "renamed here", left_out=["odd-1"])
    if "1 sent" not in out or there[uid].get("SUMMARY") != "Renamed here" or there[uid].get("PRIORITY") != "4":
        fail(f"the rename was not sent over the other client's PRIORITY 4: {there[uid]}\n{out}")

    step("a synced task another client made unreadable, then renamed here")
    uid = a.first_uid(keys[15])
    theirs = calendar.todo_by_uid(uid)
    theirs.data = re.sub(r"\r?\nX-BRINDLEMARK-CATEGORY[^\r\n]*(\r?\n[ \t][^\r\n]*)*",
                         "\r\nX-BRINDLEMARK-CATEGORY:1_Root_1", theirs.data)
    theirs.save()
    a.sync()
    a.edit(keys[15], lambda r, u: ([["Renamed here, unreadable there"] + r[0][1:]] + r[1:], u))
    out, _ = a.sync()
    if "kept changing" in out or "on the server was left out" not in out:
        fail("a task left out on the server was not named, or was said to keep changing: " + out)
    # Deleted there, changed here: the change wins and goes back.
    calendar.todo_by_uid(uid).delete()
    a.sync()
    here, there = agree(a, calendar, "the unreadable task deleted there", left_out=["odd-1"])
    if there.get(uid, {}).get("SUMMARY") != "Renamed here, unreadable there":
        fail("the task changed here did not go back to the server")

    step("a \";\" and a \",\" in the notes, through a second Brindlemark and another client")
    uid = a.first_uid(keys[13])
    notes = "Lisbon\nor Porto; maybe Faro, or Braga"
    a.edit(keys[13], lambda r, u: ([r[0][:4] + [notes, ""]] + r[1:], u))
    a.sync()
    b.sync()
    if b.items().get(uid) != a.items()[uid]:
        fail(f"the second Brindlemark stored {b.items().get(uid)}, not {a.items()[uid]}")
    theirs = calendar.todo_by_uid(uid)
    vtodo = theirs.vobject_instance.vtodo
    (vtodo.status if hasattr(vtodo, "status") else vtodo.add("status")).value = "COMPLETED"
    theirs.save()
    a.sync()
    here, there = agree(a, calendar, "notes with ; and ,", left_out=["odd-1"])
    if here[uid][1][4:] != [notes, "Done"]:
        fail(f"marked done by another client, the task is stored as {here[uid][1]}")

    step("a task deleted on the server right after it was sent")
    a.edit(keys[14], lambda r, u: (r + [["Sent, then deleted there", "Medium", "", "", "", ""]],
                                      u + ["sent-then-deleted"]))
    out, _ = a.sync()
    if "1 sent" not in out:
        fail("the new task was not sent: " + out)
    calendar.todo_by_uid("sent-then-deleted").delete()
    a.sync()
    here, there = agree(a, calendar, "deleted right after it was sent", left_out=["odd-1"])
    if "sent-then-deleted" in here:
        fail("a task deleted on the server right after it was sent is still here")

    step("a due time in UTC, dated in New York and in Berlin")
    calendar.save_todo(todo("utc-1", "Due at 8 pm in New York", "DUE:20270302T010000Z\r\n"))
    calendar.save_todo(todo("utc-2", "Due at half past midnight in Berlin", "DUE:20270120T233000Z\r\n"))
    a.sync(zone="America/New_York")
    b.sync(zone="Europe/Berlin")
    for store, zone, uid, day in ((a, "New York", "utc-1", (2027, 3, 1)), (a, "New York", "utc-2", (2027, 1, 20)),
                                  (b, "Berlin", "utc-1", (2027, 3, 2)), (b, "Berlin", "utc-2", (2027, 1, 21))):
        due = store.items().get(uid, ([], ["", "", "", "missing"]))[1][3]
        if due != date_text(store, *day):
            fail(f"{uid} is due {due} in {zone}, not {date_text(store, *day)}")
    agree(a, calendar, "UTC due times", left_out=["odd-1"])
    for uid in ("utc-1", "utc-2"):
        calendar.todo_by_uid(uid).delete()
    a.sync()

    step("another client's rule that never falls on a day again")
    calendar.save_todo(todo("endless-1", "Every second", "RRULE:FREQ=SECONDLY;BYSECOND=60\r\n"))
    before = calendar.todo_by_uid("endless-1").data
    out, _ = a.sync()
    if "is not followed here" not in out:
        fail("the rule that never moves on was not named: " + out)
    agree(a, calendar, "a rule that never moves on", left_out=["odd-1", "endless-1"])
    if calendar.todo_by_uid("endless-1").data != before:
        fail("the to-do with the rule that never moves on was changed on the server")
    calendar.todo_by_uid("endless-1").delete()
    a.sync()

    step("a task moved to another category, a weekly task done here, another client's repeating task")
    # Moved as Move to Category moves it: the row and its UID leave one list
    # and join another in one write.
    source, target = keys[16], keys[17]
    values = a.values()
    rows = [r for r in values[source].split(RECORD) if r]
    uids = uids_of(values[source + " UIDs"])
    moved = uids[0]
    a.save({source: "".join(r + RECORD for r in rows[1:]), source + " UIDs": join_uids(uids[1:]),
            target: values[target] + rows[0] + RECORD,
            target + " UIDs": join_uids(uids_of(values[target + " UIDs"]) + [moved])})
    # A weekly task, then marked done here as Edit Task does it: the same
    # task, due a week later and not done.
    weekly_key = keys[18]
    a.edit(weekly_key, lambda r, u: (r + [["Weekly review", "Medium", "", date_text(a, 2026, 12, 10), "", ""]],
                                      u + ["weekly-1"]))
    count = len([r for r in a.values()[weekly_key].split(RECORD) if r])
    a.save({weekly_key + " Repeats": "\n" * (count - 1) + "FREQ=WEEKLY"})
    a.sync()
    a.edit(weekly_key, lambda r, u: (r[:-1] + [r[-1][:3] + [date_text(a, 2026, 12, 17)] + r[-1][4:]], u))
    calendar.save_todo(todo("repeat-there", "Water the plants",
                            "DUE;VALUE=DATE:20270102\r\nRRULE:FREQ=MONTHLY;BYDAY=1SA,3SA\r\n"))
    out, _ = a.sync()
    if "0 conflicts" not in out:
        fail("the moved or repeating tasks made a conflict: " + out)
    here, there = agree(a, calendar, "moved and repeating tasks", left_out=["odd-1"])
    weekly = properties(calendar.todo_by_uid("weekly-1").data)
    if weekly.get("DUE") != "20261217" or weekly.get("RRULE") != "FREQ=WEEKLY" or "STATUS" in weekly:
        fail(f"the weekly task done here is on the server as {weekly}")
    if a.rule("repeat-there") != "FREQ=MONTHLY;BYDAY=1SA,3SA":
        fail(f"another client's repeating task arrived with the rule {a.rule('repeat-there')!r}")
    b.sync()
    b_items = b.items()
    if b_items.get(moved, ([], []))[0] != here[moved][0] or here[moved][0][-1][0] != target:
        fail(f"the moved task is in {b_items.get(moved, ([],))[0]} on the other machine, not in {target}")
    for uid, rule in (("weekly-1", "FREQ=WEEKLY"), ("repeat-there", "FREQ=MONTHLY;BYDAY=1SA,3SA")):
        if b.rule(uid) != rule:
            fail(f"{uid} arrived on the other machine with the rule {b.rule(uid)!r}, not {rule}")
    if b_items["weekly-1"][1][3] != date_text(b, 2026, 12, 17):
        fail(f"the weekly task is due {b_items['weekly-1'][1][3]} on the other machine")

    step("kill -9 in the middle of a sync, then a restart")
    before = calendar_etags(server)
    for key in keys[6:10]:
        a.edit(key, lambda r, u: ([[f[0] + " v2"] + f[1:] for f in r], u))
    a.edit(keys[10], lambda r, u: (r + [[f"New {n}", "Medium", "", "", "", ""] for n in range(100)],
                                      u + [f"new-{n}" for n in range(100)]))
    process = a.start("--sync")
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and changed_since(server, before) < 20 and process.poll() is None:
        time.sleep(0.01)
    os.kill(process.pid, signal.SIGKILL)
    process.wait()
    sent_before_kill = changed_since(server, before)
    if not 0 < sent_before_kill < 200:
        fail(f"the kill did not land in the middle of the sync ({sent_before_kill} objects sent)")
    out, _ = a.sync()
    here, there = agree(a, calendar, "after the kill", left_out=["odd-1"])
    if "0 conflicts" not in out or any("(conflict)" in f[0] for _, f in here.values() if "Theirs" not in f[0]):
        fail("the sync after the kill made conflicts: " + out)
    if sum(1 for uid in there if uid.startswith("new-")) != 100:
        fail("the new tasks are not on the server exactly once")

    step("the server stopped, then started again")
    server.stop()
    a.edit(keys[11], lambda r, u: ([["While offline"] + r[0][1:]] + r[1:], u))
    stored = a.values()
    _, err = a.sync(expect=1)
    if "cannot be reached" not in err or "1 changes here wait" not in err:
        fail("no clear status while the server is down: " + err)
    if a.values() != stored:
        fail("a sync while the server was down changed the store")
    server.start()
    a.sync()
    here, there = agree(a, calendar, "after the restart", left_out=["odd-1"])

    step("a wrong password, a collection of events, a certificate nobody signed")
    stored = a.values()
    if server.checks_password:
        _, err = a.sync(expect=1, password="wrong")
        if "refused the user name or password" not in err:
            fail("no clear status for a wrong password: " + err)
    c = Store("c")
    if server.names_components:
        err = c.setup(str(events.url), expect=1)
        if "holds events only" not in err:
            fail("--sync-setup gave no clear reason for a collection of events: " + err)
        if os.path.exists(c.db) and "Sync URL" in c.values():
            fail("--sync-setup kept a collection of events")
        # A collection set up for tasks that holds events since.
        c.setup(str(calendar.url))
        c.save({"Sync URL": str(events.url)})
        _, err = c.sync(expect=1)
        if "holds events only" not in err:
            fail("no clear status for a collection of events: " + err)
    else:
        # Xandikos declares that every collection takes tasks, and one that
        # declares VTODO is taken whatever it holds so far.
        c.setup(str(events.url))
        c.sync()
    mixed = principal.make_calendar(name="Mixed", cal_id="mixed", supported_calendar_component_set=["VEVENT", "VTODO"])
    mixed.save_event(EVENT.replace("event-1", "event-2"))
    d = Store("d")
    d.setup(str(mixed.url))
    d.sync()
    tls_status(c)
    if a.values() != stored:
        fail("a failed sync changed the store")

    step("UIDs that hold a separator, and the next edit here")
    odd_uids = ["abc;def", "50%25 off,\\x", "grüße-" + "u" * 300]
    for n, uid in enumerate(odd_uids):
        escaped = uid.replace("\\", "\\\\").replace(";", "\\;").replace(",", "\\,")
        client.put(str(calendar.url.join(f"odd-uid-{n}.ics")), todo(escaped, "Odd " + uid[:3]),
                   {"Content-Type": "text/calendar; charset=utf-8"})
    calendar.save_todo(todo("second-uid", "Second", "LOCATION:Office 12\r\nPRIORITY:9\r\n"))
    # SUMMARY is optional: a to-do without one is a task with empty text.
    calendar.save_todo(todo("no-summary", "x").replace("SUMMARY:x\r\n", "DESCRIPTION:Only notes\r\n"))
    a.sync()
    here, there = agree(a, calendar, "UIDs with separators", left_out=["odd-1"])
    for uid in odd_uids + ["second-uid"]:
        if uid not in here or uid not in there:
            fail(f"the UID {uid!r} is not the same here and there")
    inbox = here["second-uid"][0][-1][0]
    def objects():
        found = {}
        for t in calendar.todos(include_completed=True):
            found[properties(t.data)["UID"]] = (str(t.url), properties(t.data))
        return found
    before = {uid: url for uid, (url, _) in objects().items() if uid in odd_uids + ["second-uid"]}
    a.edit(inbox, lambda r, u: ([f if u[i] not in odd_uids + ["second-uid"] else [f[0] + " edited"] + f[1:]
                                 for i, f in enumerate(r)], u))
    out, _ = a.sync()
    if " 0 deleted on the server" not in out or f"{len(before)} sent" not in out:
        fail("an edit here of tasks with odd UIDs did not go to their own objects: " + out)
    here, there = agree(a, calendar, "odd UIDs edited here", left_out=["odd-1"])
    after = objects()
    for uid, url in before.items():
        if uid not in after or after[uid][0] != url or not after[uid][1].get("SUMMARY", "").endswith(" edited"):
            fail(f"the object of {uid!r} was not changed in place")
    if here.get("no-summary", ([], ["?"]))[1][0] != "" or there.get("no-summary", {}).get("SUMMARY", "") != "":
        fail(f"a to-do without SUMMARY is not an empty task on both sides: {here.get('no-summary')}")
    second = after.get("second-uid", ("", {}))[1]
    if second.get("LOCATION") != "Office 12":
        fail("another program's LOCATION was lost: " + str(second))

    step("the second Brindlemark catches up with everything")
    b.sync()
    agree(b, calendar, "the second Brindlemark", left_out=["odd-1"])
    if b.items() != a.items():
        fail("the two Brindlemarks differ after syncing with one server")



def calendar_etags(server):
    return {e.name: e.stat().st_mtime_ns for e in os.scandir(server.tasks_folder()) if e.name.endswith(".ics")}


def changed_since(server, before):
    now = calendar_etags(server)
    return sum(1 for name, mtime in now.items() if before.get(name) != mtime)


def tls_status(store):
    """A server whose certificate no one signed is refused, and says so."""
    if not shutil.which("openssl"):
        print("         (no openssl: the certificate check is skipped)")
        return
    key, cert = os.path.join(tmp, "key.pem"), os.path.join(tmp, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                    "-keyout", key, "-out", cert, "-days", "1"], check=True, capture_output=True)
    port = free_port()
    server = subprocess.Popen(["openssl", "s_server", "-quiet", "-accept", f"127.0.0.1:{port}", "-cert", cert,
                               "-key", key, "-www"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                break
            except OSError:
                time.sleep(0.05)
        url = f"https://127.0.0.1:{port}/{USER}/tasks/"
        err = store.setup(url, expect=1)
        if "certificate" not in err or "refused" not in err:
            fail("--sync-setup gave no clear reason for a certificate nobody signed: " + err)
        # Set up before the server took that certificate.
        store.save({"Sync URL": url})
        _, err = store.sync(expect=1)
        if "certificate" not in err or "refused" not in err:
            fail("no clear status for a certificate nobody signed: " + err)
    finally:
        os.kill(server.pid, signal.SIGTERM)
        server.wait()


if __name__ == "__main__":
    server = {"radicale": Radicale, "xandikos": Xandikos}[os.environ.get("SERVER", "radicale")]()
    try:
        main(server)
    finally:
        server.stop()
        shutil.rmtree(tmp, ignore_errors=True)
    step("done" if not failures else f"{len(failures)} failures")
    sys.exit(1 if failures else 0)
