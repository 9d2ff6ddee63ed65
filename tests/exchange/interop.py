"""Reads Brindlemark's iCalendar export of interop.csv with the icalendar
module and checks it says what the CSV file says: the same tasks,
priorities, due dates, statuses, notes, types and categories."""

import csv
import datetime
import re
import sys
import urllib.parse

import icalendar

PRIORITIES = {"Highest": 1, "High": 3, "Medium": 5, "Low": 7, "Lowest": 9, "": 5}


def category_path(value):
    # key;name;key;name;... with each piece percent-encoded
    pieces = [urllib.parse.unquote(piece) for piece in str(value).split(";")]
    return " › ".join(pieces[1::2])


def main(csv_path, ics_path):
    with open(csv_path, encoding="utf-8", newline="") as f:
        rows = {row["Task"]: row for row in csv.DictReader(f)}
    with open(ics_path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())

    failures = []

    def check(what, got, expected):
        if got != expected:
            failures.append(f"{what}: got {got!r}, expected {expected!r}")

    check("PRODID", str(calendar["PRODID"]), "-//Tallowick//Brindlemark//EN")
    check("VERSION", str(calendar["VERSION"]), "2.0")
    todos = {str(todo["SUMMARY"]): todo for todo in calendar.walk("VTODO")}
    check("tasks", sorted(todos), sorted(rows))

    for task, row in rows.items():
        todo = todos.get(task)
        if todo is None:
            continue
        for required in ("UID", "DTSTAMP"):
            if required not in todo:
                failures.append(f"{task}: no {required}")
        check(f"{task} PRIORITY", int(todo["PRIORITY"]), PRIORITIES[row["Priority"]])
        due = todo.get("DUE")
        if row["Due Date"]:
            check(f"{task} DUE", due.dt if due else None, datetime.date.fromisoformat(row["Due Date"]))
            check(f"{task} DUE is a date", type(due.dt) if due else None, datetime.date)
        else:
            check(f"{task} DUE", due, None)
        check(f"{task} STATUS", str(todo.get("STATUS", "")), "COMPLETED" if row["Done"] == "Done" else "")
        check(f"{task} DESCRIPTION", str(todo.get("DESCRIPTION", "")), row["Notes"].replace("\r\n", "\n"))
        categories = todo.get("CATEGORIES")
        # A list separated by commas, which this version of icalendar leaves
        # to the reader to split.
        names = [n.strip() for c in categories.cats for n in str(c).split(",")] if categories else []
        check(f"{task} CATEGORIES", names, [n.strip() for n in row["Type"].split(",") if n.strip()])
        check(f"{task} category", category_path(todo["X-BRINDLEMARK-CATEGORY"]), row["Category"])

    # Written back by the same parser, as a server built on it (Xandikos)
    # does, the record each task keeps is what this program wrote.
    def records(data):
        lines = re.sub(rb"\r?\n[ \t]", b"", data).decode("utf-8").splitlines()
        return [line for line in lines if line.startswith("X-BRINDLEMARK-RECORD:")]
    with open(ics_path, "rb") as f:
        written = records(f.read())
    check("records written back", records(calendar.to_ical()), written)
    check("records", len(written), len(rows))

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
