#pragma once

// Export of every task to iCalendar (RFC 5545) or CSV (RFC 4180), and
// import of either back into a settings store.
//
// Due dates are written into the store, and read from it, in `dateFormat`:
// the store's kept "Date Format", or the regional short format while none is
// kept; the caller resolves it (RegionalDate::formatOf).
//
// iCalendar: one VCALENDAR with one VTODO per task, and the tree itself,
// so that an export brought into an empty store gives back the same
// categories (texts, keys, order) and task lists, byte for byte.
//   SUMMARY      the task (left out when the task text is empty)
//   PRIORITY     Highest 1, High 3, Medium 5, Low 7, Lowest 9; any other
//                stored text gets none
//   CATEGORIES   the type as one category, its commas escaped (left out
//                when empty)
//   DUE          VALUE=DATE, when the stored text reads as a date
//   DESCRIPTION  the notes (left out when empty)
//   STATUS       COMPLETED when the Done field is "Done"
//   UID, DTSTAMP as RFC 5545 asks of every VTODO
//   X-BRINDLEMARK-CATEGORY  the category, as its key and name at each level
//                from the top-level category down: key;name;key;name;...
//   X-BRINDLEMARK-RECORD    the stored record exactly: the six fields, then
//                any fields stored after them, each in base64url (RFC 4648,
//                no padding) and joined by "."
//   X-BRINDLEMARK-NODE      on the VCALENDAR, one per category in the tree's
//                order, encoded as X-BRINDLEMARK-CATEGORY, so categories
//                without tasks come back too
// Each piece of the CATEGORY and NODE values is percent-encoded: "%", ";",
// ",", "\", control characters and a blank at either end as %XX (UTF-8
// bytes), so no piece ever needs the escaping of iCalendar text, which
// loses carriage returns and the blanks around a text and cannot say an
// empty text. Keys and names alternate, so each piece is known by its
// place; a parser that decodes the codes and escapes the result (Python's
// icalendar) changes nothing libical reads back, as names hold no ";". The
// record's fields may hold ";", which is why it is in base64url: nothing in
// it is escaped, unescaped or decoded by any parser. The record written
// before, percent-encoded and joined by ";", is read too.
//
// On import (and sync) the record is a hint for an exact round trip, never
// a source of truth: it is taken only while all six fields still say what
// the standard properties say (texts compared without carriage returns
// and surrounding blanks, the type as its comma-separated list, the
// priority by its level), and a percent form only while each piece is as
// that form writes it; otherwise the task is read from the standard
// properties alone, so a task edited in another calendar program comes
// back as edited and a record a parser rewrote adds no fields. A due text
// that reads as another day than DUE may come from another date format:
// the day is then DUE's and the other fields decide. PRIORITY 1-2 is
// Highest, 3-4 High, 5 and 0 (or none) Medium, 6-7 Low, 8-9 Lowest; a value
// outside 0-9 is named in a notice and read as Medium. Several CATEGORIES
// are joined with ", "; DUE with a time is dated by the local day it falls
// on (from UTC or its TZID; a floating time as written); a to-do is done
// with STATUS:COMPLETED or a COMPLETED date; a VTODO without
// X-BRINDLEMARK-CATEGORY goes to the top-level category "Imported".
// Components other than VTODO are passed over. The file is read a
// component at a time with its lines unfolded here (libical's own line
// reading grows with the square of a line's length); a line over 8 MB
// leaves its component out.
//
// CSV: UTF-8, CRLF line ends, the header row Category, Task, Priority,
// Type, Due Date, Notes, Done, one row per task in the tree's order. The
// category is its path, names joined by " › " (a name that itself holds
// " › " reads back as two levels); the due date is yyyy-MM-dd, or the
// stored text when it does not read as a date; Done is "Done" or empty.
// On import the due date may also be in `dateFormat`; an empty priority is
// Medium; an empty category is "Imported". Categories without tasks and
// the keys are not carried. A cell that begins with "=", "+", "-", "@", a
// tab or a carriage return, which a spreadsheet would run as a formula, is
// written after a "'" (so is one that begins with "'" and then one of
// those or another "'"), and the import takes that first "'" away again.
//
// Categories are found, on import, level by level under the parent found
// for the level above: the category of the same key with the same name and
// parent; else the first category already stored under the parent with the
// same name; else one this import made for the same key (CSV: the same
// name); else a new one, which keeps the file's key when that key is free
// (not in the tree, no stored tasks, an id no category has, the form a new
// category at that level takes) and otherwise gets a fresh key with no
// stored tasks. While no tree is stored the window shows Work, Home and
// Other; they count as present only when one of their keys holds stored
// tasks, so an export brought into a new store gives back exactly its tree.
// Tasks are appended to the category's stored list, never replacing it,
// and a task the category already holds is not added again (see
// ImportApplier).

#include <optional>
#include <string>
#include <string_view>

#include "core/SettingsStore.h"
#include "core/TaskUids.h"
#include "exchange/CsvFormat.h"
#include "exchange/ICalendarFile.h"
#include "exchange/ImportResult.h"

namespace brindlemark {

// The format a file name asks for by its ending (.ics, .csv, in any case),
// or nothing.
std::optional<ExchangeFormat> formatOfFileName(std::string_view name);

// iCalendar when the text begins with BEGIN:VCALENDAR, CSV when its first
// row is the header row, else nothing.
std::optional<ExchangeFormat> detectFormat(std::string_view contents);

// Adds the tasks of an iCalendar or CSV file to the store. A file with
// problems changes nothing unless applyDespiteProblems, so the caller can
// show the problems, ask, and call again; a file that fails completely
// never changes anything. Everything is written in one change: the task
// lists with their UIDs, the kept date format (when none is kept yet and a
// due date was added) and the tree, so a killed import leaves nothing of
// itself. A list whose "<CategoryKey> UIDs" is in step with it gets a UID
// for each task added: the file's own where no list uses it yet, else a
// fresh one drawn from `random`. Raises AppError when the store cannot be
// read or written, or when another program changes one of those values
// while the file is imported; nothing is written then.
ImportResult importFile(SettingsStore& store, const std::string& contents, const std::string& dateFormat,
    bool applyDespiteProblems, const UidRandom& random = systemUidRandom());

}  // namespace brindlemark
