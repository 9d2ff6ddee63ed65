/*
 * Tests writeTodoObject and readTodoObject, which convert between a stored task with its category
 * path and one VTODO inside an iCalendar object. Tests cover round trips of stored tasks, other
 * clients' to-dos read by their standard properties, and objects that hold no task or cannot be
 * read. When writeTodoObject receives another program's object as its last argument, it rewrites
 * only what the task changed and keeps the rest. Further tests cover priority levels, due times
 * across time zones (TZ is set per case and restored), escaped categories and RRULE handling.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "exchange/ICalendarFormat.h"
#include "tests/exchange/ExchangeFixtures.h"

using namespace brindlemark;
using namespace brindlemark::testing;

namespace {

// Turns a written category path into the key/text pairs that readTodoObject reports, so a path
// sent out can be compared with the one read back.
IncomingPath incoming(const std::vector<NodeRecord>& path)
{
    IncomingPath levels;
    for (const NodeRecord& node : path)
        levels.push_back({node.key, node.text});
    return levels;
}

// Wraps components in the smallest calendar the reader accepts, with VERSION and PRODID and CRLF
// line ends, the same way for every test.
std::string object(const std::string& components)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + components + "END:VCALENDAR\r\n";
}

}  // namespace

TEST(TodoObject, EveryStoredTaskComesBackWithItsUidAndCategoryExactly)
{
    const MemorySettingsStore store = everyOddityStore();
    int count = 0;
    for (const StoredCategory& category : readStoredCategories(store)) {
        for (const StoredTask& task : category.tasks) {
            // Each task gets its own UID so a mix-up between tasks would show as a wrong UID.
            const std::string uid = "uid-" + std::to_string(++count);
            // The same fixed timestamp is passed on every write, so the written text depends only
            // on the task.
            const std::string text = writeTodoObject(category.path, task, uid, "M/d/yyyy", 1767225600);

            const TodoObject back = readTodoObject(text, "M/d/yyyy");

            // ASSERT stops at the first object that is not read as a task, printing the reason and
            // the text that caused it.
            ASSERT_EQ(back.kind, TodoObject::Kind::Task) << back.problem << "\n" << text;
            EXPECT_EQ(back.uid, uid);
            EXPECT_EQ(back.task.path, incoming(category.path));
            EXPECT_EQ(back.task.task, task);
        }
    }
    EXPECT_EQ(count, 8);
}

TEST(TodoObject, AnotherClientsTaskHasNoCategoryAndIsReadByItsStandardProperties)
{
    // Without X-BRINDLEMARK-CATEGORY or a kept record, the task comes only from standard
    // properties: PRIORITY 1 becomes Highest, the date 20270105 is written in the caller's
    // dd.MM.yyyy as 05.01.2027, and STATUS:COMPLETED becomes Done.
    const TodoObject back = readTodoObject(object("BEGIN:VTODO\r\nUID:phone-1\r\nDTSTAMP:20260101T000000Z\r\n"
                                                  "SUMMARY:From the phone\r\nPRIORITY:1\r\nDUE;VALUE=DATE:20270105\r\n"
                                                  "STATUS:COMPLETED\r\nEND:VTODO\r\n"),
        "dd.MM.yyyy");

    ASSERT_EQ(back.kind, TodoObject::Kind::Task) << back.problem;
    EXPECT_EQ(back.uid, "phone-1");
    // An empty path means the object names no category of this program.
    EXPECT_TRUE(back.task.path.empty());
    EXPECT_EQ(back.task.task.record, (TaskRecord{"From the phone", "Highest", "", "05.01.2027", "", "Done"}));
}

// SUMMARY is optional: an empty task goes out without one, and comes back
// empty however another client changed the rest.
TEST(TodoObject, AToDoWithoutSummaryIsATaskWithEmptyText)
{
    const StoredTask empty{{"", "High", "", "", "notes", ""}, {}};
    // The empty task text is the oddity tested; notes are set so the written object has a
    // DESCRIPTION line to edit.
    const std::string ours = writeTodoObject({{"Inbox", "1_Root_4", ""}}, empty, "e", "M/d/yyyy", 1767225600);
    std::string changed = ours;
    // 17 is the length of "DESCRIPTION:notes", so the whole line value is swapped as another
    // client's edit would change it.
    changed.replace(changed.find("DESCRIPTION:notes"), 17, "DESCRIPTION:changed there");
    for (const std::string& text : {ours, changed,
             object("BEGIN:VTODO\r\nUID:e\r\nDTSTAMP:20260101T000000Z\r\nPRIORITY:3\r\nEND:VTODO\r\n")}) {
        const TodoObject back = readTodoObject(text, "M/d/yyyy");
        ASSERT_EQ(back.kind, TodoObject::Kind::Task) << back.problem << "\n" << text;
        EXPECT_EQ(back.task.task.record[FieldTask], "") << text;
        EXPECT_EQ(back.task.task.record[FieldPriority], "High") << text;
    }
}

TEST(TodoObject, ObjectsWithoutATaskOrThatCannotBeTakenSayWhich)
{
    // Each case names the kind expected and the exact problem text the reader gives for it.
    const struct {
        const char* name;
        std::string text;
        TodoObject::Kind kind;
        const char* problem;
    } cases[] = {
        {"an event", object("BEGIN:VEVENT\r\nUID:e\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260101T100000Z\r\n"
                            "SUMMARY:Meeting\r\nEND:VEVENT\r\n"),
            TodoObject::Kind::NoTask, ""},
        {"no calendar", "this is not iCalendar", TodoObject::Kind::Unreadable, "it holds no complete VCALENDAR"},
        {"no UID", object("BEGIN:VTODO\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:x\r\nEND:VTODO\r\n"),
            TodoObject::Kind::Unreadable, "the to-do has no UID"},
        {"a bad category", object("BEGIN:VTODO\r\nUID:c\r\nSUMMARY:x\r\nX-BRINDLEMARK-CATEGORY:1_Root_1\r\nEND:VTODO\r\n"),
            TodoObject::Kind::Unreadable, "X-BRINDLEMARK-CATEGORY cannot be read"},
    };
    for (const auto& c : cases) {
        const TodoObject back = readTodoObject(c.text, "M/d/yyyy");
        EXPECT_EQ(back.kind, c.kind) << c.name;
        EXPECT_EQ(back.problem, c.problem) << c.name;
    }
}

TEST(TodoObject, TheToDoItselfIsReadAndNotAChangedOccurrenceOfIt)
{
    // Both components share UID r; the one with RECURRENCE-ID is a changed single occurrence, so
    // the reader must take the second component, which is the to-do itself, even though it comes
    // later.
    const TodoObject back = readTodoObject(
        object("BEGIN:VTODO\r\nUID:r\r\nRECURRENCE-ID:20260105T090000Z\r\nSUMMARY:Moved once\r\nEND:VTODO\r\n"
               "BEGIN:VTODO\r\nUID:r\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Weekly\r\nEND:VTODO\r\n"),
        "M/d/yyyy");

    ASSERT_EQ(back.kind, TodoObject::Kind::Task) << back.problem;
    EXPECT_EQ(back.task.task.record[FieldTask], "Weekly");
}

TEST(TodoObject, WrittenOverAnotherProgramsObjectOnlyWhatTheTaskSaysChanges)
{
    // GIVEN a phone's to-do with an alarm, a repetition, a time of day,
    // a status of its own and a property of its own
    const std::string phone = object(
        "BEGIN:VTODO\r\nUID:phone-1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Buy milk\r\nSTATUS:IN-PROCESS\r\n"
        "DUE:20270105T170000Z\r\nRRULE:FREQ=WEEKLY\r\nX-PHONE-COLOUR:red\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
        "DESCRIPTION:Milk\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\n");
    // The phone's object is read first, so the task starts from exactly what the reader makes of
    // it.
    TodoObject read = readTodoObject(phone, "M/d/yyyy");
    ASSERT_EQ(read.kind, TodoObject::Kind::Task) << read.problem;
    StoredTask task = read.task.task;
    const std::vector<NodeRecord> inbox{{"Inbox", "1_Root_4", ""}};

    // WHEN the text is changed here
    task.record[FieldTask] = "Buy oat milk";
    // Passing the phone's object as the base makes the writer edit it in place instead of building
    // a new one, keeping everything the task does not say.
    const std::string text = writeTodoObject(inbox, task, "phone-1", "M/d/yyyy", 1767225600, phone);

    // THEN the rest of the phone's to-do is still there, and it reads back as the task
    for (const char* kept : {"BEGIN:VALARM", "TRIGGER:-PT15M", "RRULE:FREQ=WEEKLY", "X-PHONE-COLOUR:red",
             "STATUS:IN-PROCESS", "DUE:20270105T170000Z"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " is gone:\n" << text;
    // The old SUMMARY must be replaced, not left beside the new one.
    EXPECT_EQ(text.find("SUMMARY:Buy milk"), std::string::npos) << text;
    const TodoObject back = readTodoObject(text, "M/d/yyyy");
    ASSERT_EQ(back.kind, TodoObject::Kind::Task) << back.problem;
    EXPECT_EQ(back.task.task, task);
    EXPECT_EQ(back.task.path, incoming(inbox));

    // AND done here, then not done again, moves the status with it
    task.record[FieldDone] = "Done";
    // Changing the day here replaces the phone's timed DUE with a date-only DUE for the new day.
    task.record[FieldDueDate] = "1/6/2027";
    const std::string done = writeTodoObject(inbox, task, "phone-1", "M/d/yyyy", 1767225600, text);
    EXPECT_NE(done.find("STATUS:COMPLETED"), std::string::npos) << done;
    EXPECT_NE(done.find("DUE;VALUE=DATE:20270106"), std::string::npos) << done;
    task.record[FieldDone] = "";
    std::string completed = done;
    // 9 is the length of "END:VTODO"; COMPLETED and PERCENT-COMPLETE are added there as another
    // client marking the to-do complete would add them.
    completed.replace(completed.find("END:VTODO"), 9, "COMPLETED:20270101T000000Z\r\nPERCENT-COMPLETE:100\r\nEND:VTODO");
    ASSERT_EQ(readTodoObject(completed, "M/d/yyyy").task.task.record[FieldDone], "Done");
    // Written with Done cleared over the completed object, the result must read as not done, so
    // the completion properties cannot be left behind.
    const std::string open = writeTodoObject(inbox, task, "phone-1", "M/d/yyyy", 1767225600, completed);
    EXPECT_EQ(readTodoObject(open, "M/d/yyyy").task.task, task) << open;
    EXPECT_EQ(open.find("PERCENT-COMPLETE"), std::string::npos) << open;
}

TEST(TodoObject, EveryPriorityReadsAsTheNearestLevelAndAnotherClientsValueIsKeptWhileTheLevelIsUnchanged)
{
    const struct {
        // Each row lists another client's PRIORITY line, the level it reads as, the line a rename
        // here sends back, and any notice raised while reading.
        std::string line;  // as another client writes it
        const char* level;
        std::string sentUnchanged;  // what a rename here sends
        const char* notice;
    } cases[] = {
        {"", "Medium", "", nullptr},
        {"PRIORITY:0\r\n", "Medium", "PRIORITY:0\r\n", nullptr},
        {"PRIORITY:1\r\n", "Highest", "PRIORITY:1\r\n", nullptr},
        {"PRIORITY:2\r\n", "Highest", "PRIORITY:2\r\n", nullptr},
        {"PRIORITY:3\r\n", "High", "PRIORITY:3\r\n", nullptr},
        {"PRIORITY:4\r\n", "High", "PRIORITY:4\r\n", nullptr},
        {"PRIORITY:5\r\n", "Medium", "PRIORITY:5\r\n", nullptr},
        {"PRIORITY:6\r\n", "Low", "PRIORITY:6\r\n", nullptr},
        {"PRIORITY:7\r\n", "Low", "PRIORITY:7\r\n", nullptr},
        {"PRIORITY:8\r\n", "Lowest", "PRIORITY:8\r\n", nullptr},
        {"PRIORITY:9\r\n", "Lowest", "PRIORITY:9\r\n", nullptr},
        // None RFC 5545 allows: named, read as Medium, and not kept.
        {"PRIORITY:12\r\n", "Medium", "PRIORITY:5\r\n", "PRIORITY 12 is outside 0 to 9 and was read as Medium"},
        {"PRIORITY:-1\r\n", "Medium", "PRIORITY:5\r\n", "PRIORITY -1 is outside 0 to 9 and was read as Medium"},
    };
    const std::vector<NodeRecord> inbox{{"Inbox", "1_Root_4", ""}};
    // Each case runs in an immediately called lambda so that a failed ASSERT returns only from
    // that case, and the remaining priorities are still checked.
    for (const auto& c : cases) [&] {
        SCOPED_TRACE(c.line);
        const std::string theirs =
            object("BEGIN:VTODO\r\nUID:p\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Task\r\n" + c.line + "END:VTODO\r\n");
        const TodoObject read = readTodoObject(theirs, "M/d/yyyy");
        ASSERT_EQ(read.kind, TodoObject::Kind::Task) << read.problem;
        EXPECT_EQ(read.task.task.record[FieldPriority], c.level);
        EXPECT_EQ(read.notices, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});

        StoredTask renamed = read.task.task;
        renamed.record[FieldTask] = "Renamed";
        // Only the text changes, so the level is unchanged and the other client's own value, such
        // as 2 rather than 1, is expected back.
        const std::string sent = writeTodoObject(inbox, renamed, "p", "M/d/yyyy", 1767225600, theirs);
        if (c.sentUnchanged.empty()) {
            // A to-do with no PRIORITY gets none added by a rename.
            EXPECT_EQ(sent.find("PRIORITY"), std::string::npos) << sent;
        } else {
            EXPECT_NE(sent.find("\r\n" + c.sentUnchanged), std::string::npos) << sent;
        }
        EXPECT_EQ(readTodoObject(sent, "M/d/yyyy").task.task, renamed) << sent;

        // Another level chosen here is written as that level's own value.
        StoredTask lowest = read.task.task;
        lowest.record[FieldPriority] = "Lowest";
        const std::string changed = writeTodoObject(inbox, lowest, "p", "M/d/yyyy", 1767225600, theirs);
        EXPECT_EQ(readTodoObject(changed, "M/d/yyyy").task.task, lowest) << changed;
        // Where the original already reads as Lowest, the level is unchanged and its own value
        // such as 8 is kept, so PRIORITY:9 is checked only for the other levels.
        if (std::string_view(c.level) != "Lowest") {
            EXPECT_NE(changed.find("\r\nPRIORITY:9\r\n"), std::string::npos) << changed;
        }
    }();
}

TEST(TodoObject, AKeptRecordThatAParserOrAnotherClientRewroteGivesWayToTheStandardProperties)
{
    // GIVEN a task whose notes hold a carriage return and a ";", with a
    // field after the sixth, as this program writes it
    const StoredTask exact{{"Plan trip", "Low", "Idea", "05/01/2027", "Lisbon\r\nor Porto; maybe Faro", ""}, {"kept"}};
    const StoredTask standard{{"Plan trip", "Low", "Idea", "5/1/2027", "Lisbon\nor Porto; maybe Faro", ""}, {}};
    StoredTask done = standard;
    done.record[FieldDone] = "Done";
    std::string written = writeTodoObject({{"Work", "1_Root_1", ""}}, exact, "t", "M/d/yyyy", 1767225600);
    // Removes CRLF-plus-space folds so the record line can be cut out as one line.
    for (std::size_t at = written.find("\r\n "); at != std::string::npos; at = written.find("\r\n ", at))
        written.erase(at, 3);
    const std::size_t from = written.find("X-BRINDLEMARK-RECORD:");
    // The + 2 keeps the record line's own CRLF, so it can be appended after other lines as it
    // stands.
    const std::string record = written.substr(from, written.find("\r\n", from) + 2 - from);
    // These lines read as the standard task: PRIORITY 7 is Low, 20270501 is 5/1/2027, and the
    // escaped \n and \; become a newline and a ";".
    const std::string properties = "SUMMARY:Plan trip\r\nPRIORITY:7\r\nCATEGORIES:Idea\r\nDUE;VALUE=DATE:20270501\r\n"
                                   "DESCRIPTION:Lisbon\\nor Porto\\; maybe Faro\r\n";
    const struct {
        const char* name;
        std::string lines;
        StoredTask expected;
    } cases[] = {
        {"as written", properties + record, exact},
        {"the percent form written before", properties
                + "X-BRINDLEMARK-RECORD:Plan trip;Low;Idea;05/01/2027;Lisbon%0D%0Aor Porto%3B maybe Faro;;kept\r\n",
            exact},
        // Python's icalendar decodes %3B and %2C in any value and escapes
        // the result: the ";" in the notes became a field separator.
        {"the percent form as Xandikos serves it", properties
                + "X-BRINDLEMARK-RECORD:Plan trip\\;Low\\;Idea\\;05/01/2027\\;Lisbon%0D%0Aor Porto\\; maybe Faro\\;\\;kept\r\n",
            standard},
        {"the same, then marked done in another client", properties + "STATUS:COMPLETED\r\n"
                + "X-BRINDLEMARK-RECORD:Plan trip\\;Low\\;Idea\\;05/01/2027\\;Lisbon%0D%0Aor Porto\\; maybe Faro\\;\\;kept\r\n",
            done},
        {"a comma decoded", properties
                + "X-BRINDLEMARK-RECORD:Plan trip;Low;Idea;05/01/2027;Lisbon%0D%0Aor Porto%3B maybe Faro,;;kept\r\n",
            standard},
        {"done in a client that keeps the record", properties + "STATUS:COMPLETED\r\n" + record, done},
        {"renamed in a client that keeps the record",
            "SUMMARY:Plan a trip\r\nPRIORITY:7\r\nCATEGORIES:Idea\r\nDUE;VALUE=DATE:20270501\r\n"
            "DESCRIPTION:Lisbon\\nor Porto\\; maybe Faro\r\n" + record,
            {{"Plan a trip", "Low", "Idea", "5/1/2027", "Lisbon\nor Porto; maybe Faro", ""}, {}}},
        {"cut short", properties + "X-BRINDLEMARK-RECORD:Plan trip;Low;Idea\r\n", standard},
        {"no record at all", properties + "X-BRINDLEMARK-RECORD:@@\r\n", standard},
    };
    // The kept record wins only where it still agrees with the standard properties. If it was
    // rewritten, cut short or unreadable, or if SUMMARY or STATUS changed, the standard properties
    // give the task, and the seventh field is lost.
    for (const auto& c : cases) {
        // WHEN the server's object is read
        const TodoObject back = readTodoObject(
            object("BEGIN:VTODO\r\nUID:t\r\nDTSTAMP:20260101T000000Z\r\n" + c.lines + "END:VTODO\r\n"), "M/d/yyyy");

        // THEN it has exactly the fields this program wrote, or those the standard properties say
        ASSERT_EQ(back.kind, TodoObject::Kind::Task) << c.name << ": " << back.problem;
        EXPECT_EQ(back.task.task, c.expected) << c.name;
    }
}

TEST(TodoObject, ADueTimeIsDatedByTheDayItFallsOnHereAndADateAsItIs)
{
    // This zone has only a STANDARD part at +01:00, so any Berlin time in these cases is one hour
    // ahead of UTC.
    const std::string berlin = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                               "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const struct {
        const char* zone;
        std::string due;
        const char* expected;
    } cases[] = {
        {"America/New_York", "DUE:20270302T010000Z", "3/1/2027"},
        {"Europe/Berlin", "DUE:20270120T233000Z", "1/21/2027"},
        {"UTC", "DUE:20270120T233000Z", "1/20/2027"},
        {"America/New_York", "DUE;TZID=Europe/Berlin:20270121T003000", "1/20/2027"},
        {"Asia/Tokyo", "DUE;TZID=Europe/Berlin:20270120T233000", "1/21/2027"},
        {"America/New_York", "DUE:20270120T233000", "1/20/2027"},
        {"America/New_York", "DUE;VALUE=DATE:20270120", "1/20/2027"},
        {"Pacific/Kiritimati", "DUE;VALUE=DATE:20270120", "1/20/2027"},
    };
    // TZ is saved so it can be restored after the cases, keeping this test from changing the zone
    // for later tests.
    const char* kept = std::getenv("TZ");
    const std::string before = kept ? kept : "";
    for (const auto& c : cases) {
        setenv("TZ", c.zone, 1);
        // tzset makes the C library pick up the TZ just set before the reader converts any time.
        tzset();
        const TodoObject back = readTodoObject(
            object(berlin + "BEGIN:VTODO\r\nUID:d\r\nSUMMARY:x\r\n" + c.due + "\r\nEND:VTODO\r\n"), "M/d/yyyy");
        EXPECT_EQ(back.task.task.record[FieldDueDate], c.expected) << c.zone << " " << c.due << " " << back.problem;

        // The time of day the other client chose stays while the day is unchanged here.
        StoredTask renamed = back.task.task;
        renamed.record[FieldTask] = "y";
        const std::string sent = writeTodoObject({{"Inbox", "1_Root_4", ""}}, renamed, "d", "M/d/yyyy", 1767225600,
            object(berlin + "BEGIN:VTODO\r\nUID:d\r\nSUMMARY:x\r\n" + c.due + "\r\nEND:VTODO\r\n"));
        // The day is unchanged, so the other client's DUE line, with its time and zone, is
        // expected back exactly.
        EXPECT_NE(sent.find(c.due + "\r\n"), std::string::npos) << c.zone << "\n" << sent;
    }
    if (kept)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(TodoObject, ACategoryWithACommaIsWrittenEscapedAndStaysOneCategory)
{
    // The Type field holds one category whose text contains a comma, so it must be written with
    // the comma escaped.
    const StoredTask task{{"Call", "Medium", "Work, Urgent", "", "", ""}, {}};
    // Another client's categories with commas in them stay as they were too.
    const std::string theirs = object("BEGIN:VTODO\r\nUID:c\r\nSUMMARY:Call\r\nCATEGORIES:Work\\, Urgent\r\n"
                                      "END:VTODO\r\nBEGIN:VTODO\r\nUID:c\r\nRECURRENCE-ID:20270101T090000Z\r\n"
                                      "SUMMARY:Once\r\nCATEGORIES:Home\\, Garden;x,Other\r\nEND:VTODO\r\n");
    // Runs once without a base and once over another client's object, which has a changed
    // occurrence that must be passed through as well.
    for (const std::string& base : {std::string(), theirs}) {
        const std::string text = writeTodoObject({{"Inbox", "1_Root_4", ""}}, task, "c", "M/d/yyyy", 1767225600, base);
        EXPECT_NE(text.find("\r\nCATEGORIES:Work\\, Urgent\r\n"), std::string::npos) << text;
        EXPECT_EQ(readTodoObject(text, "M/d/yyyy").task.task, task) << text;
        if (!base.empty()) {
            // The occurrence's mixed list is expected back as one CATEGORIES line per item, with
            // its ";" escaped.
            EXPECT_NE(text.find("\r\nCATEGORIES:Home\\, Garden\\;x\r\nCATEGORIES:Other\r\n"), std::string::npos) << text;
        }
    }
}

TEST(TodoObject, AnotherProgramsListOfCategoriesStaysAListUntilTheTypeChangesHere)
{
    const std::string theirs = object("BEGIN:VTODO\r\nUID:c\r\nSUMMARY:Call\r\nCATEGORIES:Work,Home\r\nEND:VTODO\r\n");
    StoredTask task = readTodoObject(theirs, "M/d/yyyy").task.task;
    // Another client's unescaped comma list reads as one Type text joined by ", ".
    ASSERT_EQ(task.record[FieldType], "Work, Home");

    task.record[FieldNotes] = "edited here";
    const std::string edited = writeTodoObject({{"Inbox", "1_Root_4", ""}}, task, "c", "M/d/yyyy", 1767225600, theirs);
    // Since Type is unchanged here, the list goes out as separate categories rather than as one
    // escaped text.
    EXPECT_EQ(edited.find("Work\\,"), std::string::npos) << edited;
    EXPECT_NE(edited.find("CATEGORIES:Work"), std::string::npos) << edited;
    EXPECT_NE(edited.find("CATEGORIES:Home"), std::string::npos) << edited;
    EXPECT_EQ(readTodoObject(edited, "M/d/yyyy").task.task, task) << edited;

    task.record[FieldType] = "Garden";
    const std::string retyped = writeTodoObject({{"Inbox", "1_Root_4", ""}}, task, "c", "M/d/yyyy", 1767225600, edited);
    // Once the Type changes, every category the other client wrote is replaced by the new one.
    EXPECT_EQ(retyped.find("Work"), std::string::npos) << retyped;
    EXPECT_NE(retyped.find("\r\nCATEGORIES:Garden\r\n"), std::string::npos) << retyped;
}

// A task's rule goes out as RRULE. Another program's rule that this program
// cannot show is kept exactly as that program wrote it while the task's
// rule is the same, or not known here; None takes it away and another rule
// replaces it.
TEST(TodoObject, ARuleGoesOutAsRruleAndAnotherProgramsRuleStaysUnlessTheTasksRuleChanged)
{
    const std::string phone = object(
        "BEGIN:VTODO\r\nUID:phone-2\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Rent\r\nDUE;VALUE=DATE:20261231\r\n"
        "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\nEND:VTODO\r\n");
    const TodoObject read = readTodoObject(phone, "M/d/yyyy");
    ASSERT_EQ(read.kind, TodoObject::Kind::Task) << read.problem;
    ASSERT_EQ(read.task.task.rule, "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1");
    const std::vector<NodeRecord> inbox{{"Inbox", "1_Root_4", ""}};
    // Collects every RRULE line's text without its CRLF; searching again from at + 1 moves past
    // the match just found.
    const auto rrules = [](const std::string& text) {
        std::vector<std::string> lines;
        for (std::size_t at = text.find("\r\nRRULE:"); at != std::string::npos; at = text.find("\r\nRRULE:", at + 1))
            lines.push_back(text.substr(at + 2, text.find("\r\n", at + 2) - at - 2));
        return lines;
    };
    const struct {
        const char* name;
        // The rule uses three states: nullopt means not known here and keeps the base's rule, an
        // empty string means None and removes it, and any other text replaces it.
        std::optional<std::string> rule;
        std::vector<std::string> sent;
    } cases[] = {
        {"the same rule", read.task.task.rule, {"RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"}},
        {"a rule not known here", std::nullopt, {"RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"}},
        {"None", "", {}},
        {"another rule", "FREQ=WEEKLY;INTERVAL=2", {"RRULE:FREQ=WEEKLY;INTERVAL=2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredTask task = read.task.task;
        task.record[FieldTask] = "Pay rent";
        task.rule = c.rule;
        const std::string text = writeTodoObject(inbox, task, "phone-2", "M/d/yyyy", 1767225600, phone);
        EXPECT_EQ(rrules(text), c.sent) << text;
        // Written anew, without the phone's object, the task's own rule goes out.
        const std::string fresh = writeTodoObject(inbox, task, "phone-2", "M/d/yyyy", 1767225600);
        // Without a base there is nothing to keep, so only a non-empty rule of the task itself
        // comes back; None and an unknown rule both read as no rule.
        EXPECT_EQ(readTodoObject(fresh, "M/d/yyyy").task.task.rule,
            c.rule && !c.rule->empty() ? c.rule : std::nullopt) << fresh;
    }
}
