// Move to Category, Hide Done Tasks and Sort Tasks: each writes its lists
// with their UIDs and Repeats in one write and is one step of the history,
// which puts every key back byte for byte.
#include <QComboBox>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>

#include "core/TaskListEdit.h"
#include "core/TaskRepeats.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"
#include "ui/main/FindWindow.h"

using namespace brindlemark;

namespace {

using Values = std::map<std::string, std::string>;

// These are the storage keys of the two categories every test starts with. "<key> UIDs" and "<key>
// Repeats" hold that list's per-task UIDs and repeat rules.
const std::string Work = "1_Root_1";
const std::string Home = "1_Root_2";

// The helper builds one stored task record with type "General" and empty notes. The fields go in
// the order text, priority, type, due date, notes and done. Records joined with + make a whole
// stored list.
std::string task(const char* text, const char* priority = "Medium", const char* due = "", const char* done = "")
{
    std::string value;
    appendTaskRecord(value, {text, priority, "General", due, "", done});
    return value;
}

}  // namespace

class OrganiseTest : public Form1Test {
protected:
    // Work and Home with the given stored values; anything else absent.
    Form1& startWith(const Values& values)
    {
        // The previous window is destroyed before its store is replaced. Each call, including each
        // pass of a loop over cases, therefore starts from a new window, store and set of prompts.
        form.reset();
        world.store = MemorySettingsStore();
        world.prompts = FakePrompts();
        // The mutable capture makes the UID source a counter that returns 1, 2, 3 and so on, so
        // UIDs made during a test come out the same on every run.
        world.context.uidRandom = [n = std::uint64_t{0}]() mutable { return ++n; };
        world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Home;1_Root_2;^");
        world.store.SaveSetting("Task Types", "General;Idea;Personal;Work;");
        // The caller's values are saved after the defaults, so a caller can replace "Tree Nodes"
        // or "Task Types".
        for (const auto& [key, value] : values)
            world.store.SaveSetting(key, value);
        return start();
    }

    // The command left one step, which undo and redo walk byte for byte.
    void expectOneStepBackAndForth(const Values& before)
    {
        // The state after the command is taken from the store now, so the caller must not change
        // the store between the command and this call. A command that wrote nothing fails the next
        // check.
        const Values after = world.store.values();
        ASSERT_NE(after, before);
        expectOneStepWalked(before, after);
        // A step counts only if the command neither reported a problem nor showed a message.
        EXPECT_TRUE(world.prompts.reports.empty());
        EXPECT_TRUE(world.prompts.messages.empty());
    }

    // An absent key gives nullopt. The tests use this to tell a key never written apart from one
    // holding an empty value.
    std::optional<std::string> stored(const std::string& key) const { return world.store.read(key); }

    // Rows are numbered from 1, as in select() and selectedIndex(), but isRowHidden takes a
    // 0-based row, hence i - 1.
    std::vector<int> hiddenRows() const
    {
        std::vector<int> hidden;
        for (int i = 1; i <= ListView1(*form)->count(); ++i)
            if (ListView1(*form)->isRowHidden(i - 1, QModelIndex()))
                hidden.push_back(i);
        return hidden;
    }
};

TEST_F(OrganiseTest, MoveToCategoryTakesTheTaskWithItsUidAndRuleAndUndoPutsBothListsBack)
{
    // Bravo, the middle row, is the task moved. Its High priority and due date show that the move
    // carries every field.
    const std::string abc = task("Alpha") + task("Bravo", "High", "12/17/2026") + task("Charlie");
    // Work's Repeats "\nFREQ=WEEKLY\n" holds three lines, one per task, with Bravo's rule in the
    // middle. After the move Work keeps "\n", the two empty rules of Alpha and Charlie. Home had
    // UIDs but no Repeats, so it gains "\nFREQ=WEEKLY": an empty rule for Xray, then Bravo's rule.
    // Bravo's UID ub goes to the end of Home's UIDs. With no UIDs or Repeats anywhere, neither key
    // is created.
    const struct {
        const char* name;
        Values start;
        // Work's and Home's values after Bravo moved; absent keys are not listed.
        Values after;
    } cases[] = {
        {"lists without UIDs or Repeats", {{Work, abc}, {Home, task("Xray")}},
            {{Work, task("Alpha") + task("Charlie")}, {Home, task("Xray") + task("Bravo", "High", "12/17/2026")}}},
        {"both synced, Bravo repeating",
            {{Work, abc}, {Work + " UIDs", "ua;ub;uc"}, {Work + " Repeats", "\nFREQ=WEEKLY\n"}, {Home, task("Xray")},
                {Home + " UIDs", "ux"}},
            {{Work, task("Alpha") + task("Charlie")}, {Work + " UIDs", "ua;uc"}, {Work + " Repeats", "\n"},
                {Home, task("Xray") + task("Bravo", "High", "12/17/2026")}, {Home + " UIDs", "ux;ub"},
                {Home + " Repeats", "\nFREQ=WEEKLY"}}},
        {"into an empty category never stored",
            {{Work, abc}, {Work + " UIDs", "ua;ub;uc"}, {Work + " Repeats", "\nFREQ=DAILY\n"}},
            {{Work, task("Alpha") + task("Charlie")}, {Work + " UIDs", "ua;uc"}, {Work + " Repeats", "\n"},
                {Home, task("Bravo", "High", "12/17/2026")}, {Home + " UIDs", "ub"}, {Home + " Repeats", "FREQ=DAILY"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form1& f = startWith(c.start);
        const Values before = world.store.values();
        ListView1(f)->select(2);

        f.moveTaskToCategory(Home);

        // The expected map starts from every stored value, so keys the move must not touch are
        // also checked as unchanged.
        Values expected = before;
        for (const auto& [key, value] : c.after)
            expected[key] = value;
        EXPECT_EQ(world.store.values(), expected);
        EXPECT_EQ(ListView1(f)->count(), 2);
        // The selection stays at row 2, which after the move is Charlie.
        EXPECT_EQ(ListView1(f)->selectedIndex(), 2);
        expectOneStepBackAndForth(before);
        EXPECT_EQ(ListView1(f)->count(), 3);
    }
}

TEST_F(OrganiseTest, ADropOnAnotherCategoryMovesTheDraggedRowAndOneOnTheShownCategoryNothing)
{
    Form1& f = startWith({{Work, storedTasks({"Alpha", "Bravo"})}});
    const Values before = world.store.values();
    // The signal carries the target category and the dragged row, numbered from 1. A drop on Work,
    // the category on show, writes nothing and adds no step to the history.
    emit tvFolders(f)->taskDropped(tvFolders(f)->find(QString::fromStdString(Work)), 1);
    EXPECT_EQ(world.store.values(), before);
    EXPECT_EQ(f.undoStack()->count(), 0);

    // The drop on Home moves Alpha. Work had no UIDs, so none are created for Home.
    emit tvFolders(f)->taskDropped(tvFolders(f)->find(QString::fromStdString(Home)), 1);
    EXPECT_EQ(stored(Work), storedTasks({"Bravo"}));
    EXPECT_EQ(stored(Home), storedTasks({"Alpha"}));
    EXPECT_EQ(stored(Home + " UIDs"), std::nullopt);

    EXPECT_EQ(f.findChild<QAction*>("actMoveToCategory")->shortcut(), QKeySequence("Ctrl+Shift+M"));
    EXPECT_EQ(f.findChild<QAction*>("actHideDone")->shortcut(), QKeySequence("Ctrl+H"));
    // The menu names every category and offers all but the one on show.
    auto* menu = f.findChild<QMenu*>("moveToCategoryMenu");
    ASSERT_TRUE(menu);
    // Emitting aboutToShow fills the menu as opening it would, with one entry per category.
    // Triggering Home moves Bravo, the only task left, which leaves Work stored as an empty list.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Work");
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    menu->actions()[1]->trigger();
    EXPECT_EQ(stored(Work), storedTasks({}));
    EXPECT_EQ(stored(Home), storedTasks({"Alpha", "Bravo"}));
}

TEST_F(OrganiseTest, TheMenuListsTheCategoriesAsTheTreeShowsThemAndNotAsTheyAreStored)
{
    // A subcategory stored after a category that is not its parent.
    Form1& f = startWith({{"Tree Nodes", "Work;1_Root_1;^Home;1_Root_2;^Projects;2_Sublist_3;1_Root_1^"},
    });
    auto* menu = f.findChild<QMenu*>("moveToCategoryMenu");
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    // Projects is stored last but appears right after its parent, indented by four spaces as the
    // tree nests it.
    EXPECT_EQ(texts, (QStringList{"Work", "    Projects", "Home"}));
}

TEST_F(OrganiseTest, AMoveOverAnotherProgramsChangeWritesNeitherList)
{
    Form1& f = startWith({{Work, storedTasks({"Alpha", "Bravo"})}, {Home, storedTasks({"Xray"})}});
    // Home is shown and then left before its value is rewritten in the store to add Yankee, as
    // another program would. The move then finds Home different from what the window read, so it
    // writes neither list, shows one message and adds no step.
    select(QString::fromStdString(Home));
    select(QString::fromStdString(Work));
    world.store.SaveSetting(Home, storedTasks({"Xray", "Yankee"}));
    const Values before = world.store.values();
    ListView1(f)->select(1);
    f.moveTaskToCategory(Home);
    EXPECT_EQ(world.store.values(), before);
    EXPECT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_EQ(f.undoStack()->count(), 0);
}

TEST_F(OrganiseTest, HiddenDoneTasksStayStoredAndCommandsActOnTheRowsShown)
{
    // Rows: Alpha (done), Bravo, Charlie (done), Delta.
    const std::string list =
        task("Alpha", "Medium", "", "Done") + task("Bravo") + task("Charlie", "Medium", "", "Done") + task("Delta");
    // The helper builds a stored list from 1-based row numbers into Alpha, Bravo, Charlie and
    // Delta, so {1, 4, 3, 2} is Alpha, Delta, Charlie, Bravo.
    const auto tasks = [](std::initializer_list<int> order) {
        const std::string each[] = {task("Alpha", "Medium", "", "Done"), task("Bravo"),
            task("Charlie", "Medium", "", "Done"), task("Delta")};
        std::string value;
        for (int i : order)
            value += each[i - 1];
        return value;
    };
    // Move Up from Delta and Move Down from Bravo both swap Bravo and Delta, skipping the hidden
    // Charlie between them, which keeps its place. UIDs and Repeats are reordered in step. Delete
    // Task removes Bravo, the selected row. Clear All Tasks also removes the hidden tasks.
    const struct {
        const char* name;
        std::function<void(Form1&, FakePrompts&)> run;
        std::string listAfter;
        const char* uidsAfter;
        const char* repeatsAfter;
    } commands[] = {
        {"Move Up over a hidden row", [](Form1& f, FakePrompts&) { ListView1(f)->select(4); f.PushButton5_Click(); },
            tasks({1, 4, 3, 2}), "ua;ud;uc;ub", "A\nD\nC\nB"},
        {"Move Down over a hidden row", [](Form1& f, FakePrompts&) { ListView1(f)->select(2); f.PushButton6_Click(); },
            tasks({1, 4, 3, 2}), "ua;ud;uc;ub", "A\nD\nC\nB"},
        {"Delete Task", [](Form1& f, FakePrompts&) { ListView1(f)->select(2); f.PushButton9_Click(); },
            tasks({1, 3, 4}), "ua;uc;ud", "A\nC\nD"},
        {"Clear All Tasks, told of the hidden ones",
            [](Form1& f, FakePrompts& p) {
                // The answer false is the one that deletes every task, hidden ones included.
                p.askAnswers.push_back(false);  // Delete All
                f.PushButton7_Click();
            },
            "", "", ""},
    };
    // Each command runs once without UIDs and Repeats, where neither key may appear afterwards,
    // and once with both keys.
    for (const bool synced : {false, true}) {
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.name) + (synced ? ", synced" : ""));
            Values start{{Work, list}, {"Hide Done", "1"}};
            if (synced) {
                start[Work + " UIDs"] = "ua;ub;uc;ud";
                start[Work + " Repeats"] = "A\nB\nC\nD";
            }
            Form1& f = startWith(start);
            // With "Hide Done" stored as "1", the done rows 1 and 3 are hidden, and the selection
            // is on row 2, the first row shown.
            EXPECT_EQ(hiddenRows(), (std::vector<int>{1, 3}));
            EXPECT_EQ(ListView1(f)->selectedIndex(), 2);
            EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work] (2 done hidden)");
            const Values before = world.store.values();

            c.run(f, world.prompts);

            EXPECT_EQ(stored(Work), c.listAfter);
            EXPECT_EQ(stored(Work + " UIDs"), synced ? std::optional<std::string>(c.uidsAfter) : std::nullopt);
            EXPECT_EQ(stored(Work + " Repeats"), synced ? std::optional<std::string>(c.repeatsAfter) : std::nullopt);
            // The selected row is always one shown.
            if (const int row = ListView1(f)->selectedIndex()) {
                EXPECT_FALSE(ListView1(f)->isRowHidden(row - 1, QModelIndex()));
            }
            world.prompts.questions.clear();
            expectOneStepBackAndForth(before);
        }
    }
    Form1& f = startWith({{Work, list}, {"Hide Done", "1"}});
    // Here true answers the same question with Cancel. Exactly one question is asked, it counts
    // the two hidden done tasks, and the stored list stays as it was.
    world.prompts.askAnswers.push_back(true);  // Cancel
    f.PushButton7_Click();
    ASSERT_EQ(world.prompts.questions.size(), 1u);
    EXPECT_TRUE(world.prompts.questions[0].text.contains("2 done task(s) that are hidden"));
    EXPECT_EQ(stored(Work), list);
    // At the top of the shown rows, Move Up has nowhere to go.
    ListView1(f)->select(2);
    f.updateCommands();
    // Row 2 is the top row shown, since row 1 is hidden, so Move Up is off even though a stored
    // row lies above it.
    EXPECT_FALSE(f.findChild<QAction*>("actMoveUp")->isEnabled());
    EXPECT_TRUE(f.findChild<QAction*>("actMoveDown")->isEnabled());
}

TEST_F(OrganiseTest, HideDoneTasksIsKeptAndWithoutTheKeyEveryTaskShows)
{
    const std::string list = task("Alpha", "Medium", "", "Done") + task("Bravo");
    // Without the "Hide Done" key the done Alpha is shown and row 1 is selected.
    Form1& f = startWith({{Work, list}});
    EXPECT_TRUE(hiddenRows().empty());
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work]");
    EXPECT_EQ(ListView1(f)->selectedIndex(), 1);

    f.findChild<QAction*>("actHideDone")->trigger();
    EXPECT_EQ(stored("Hide Done"), "1");
    EXPECT_EQ(hiddenRows(), std::vector<int>{1});
    // Hiding Alpha moves the selection to row 2, the first row still shown.
    EXPECT_EQ(ListView1(f)->selectedIndex(), 2);
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work] (1 done hidden)");
    EXPECT_EQ(stored(Work), list);
    // Not a change of tasks: nothing to undo.
    EXPECT_EQ(f.undoStack()->count(), 0);

    // Every task of a list of done tasks hidden: no row is selected.
    select(QString::fromStdString(Home));
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Home]");
    select(QString::fromStdString(Work));
    ListView1(f)->select(2);
    // Check3 is the editor's done box. Marking Bravo done hides it as well, so both rows are
    // hidden and nothing is selected.
    world.prompts.onModal([](QDialog& dialog) {
        Check3(static_cast<Form2&>(dialog))->setChecked(true);
        PushButton5(static_cast<Form2&>(dialog))->click();
    });
    f.PushButton1_Click();
    EXPECT_EQ(hiddenRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(ListView1(f)->selectedIndex(), 0);
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work] (2 done hidden)");

    f.findChild<QAction*>("actHideDone")->trigger();
    // Turning hiding off removes the key instead of storing "0".
    EXPECT_EQ(stored("Hide Done"), std::nullopt);
    EXPECT_TRUE(hiddenRows().empty());
    EXPECT_EQ(Label1(f)->text(), "Task(s) for [Work]");

    // A hidden done task chosen in Find is shown, with every other one.
    f.findChild<QAction*>("actHideDone")->trigger();
    f.openFind();
    // Alpha, row 1, is chosen in Find while it is hidden. Hiding is switched off so the row can be
    // shown and selected.
    emit f.findChild<FindWindow*>()->chosen(QString::fromStdString(Work), 1);
    EXPECT_TRUE(hiddenRows().empty());
    EXPECT_EQ(ListView1(f)->selectedIndex(), 1);
    EXPECT_FALSE(f.hidesDone());
}

TEST_F(OrganiseTest, SortTasksReordersTheStoredListInOneStep)
{
    // Stored order: charlie (Low, 01/05/2027), Alpha (Highest, no due date), bravo (High,
    // 12/17/2026), Delta (High, 12/17/2026). The Date Format below makes these read as month/day.
    const std::string list = task("charlie", "Low", "01/05/2027") + task("Alpha", "Highest") +
        task("bravo", "High", "12/17/2026") + task("Delta", "High", "12/17/2026");
    const auto in = [](std::initializer_list<const char*> order) {
        std::string value;
        for (const char* text : order) {
            const std::string t(text);
            value += t == "charlie" ? task("charlie", "Low", "01/05/2027")
                : t == "Alpha"      ? task("Alpha", "Highest")
                : t == "bravo"      ? task("bravo", "High", "12/17/2026")
                                    : task("Delta", "High", "12/17/2026");
        }
        return value;
    };
    // By due date, bravo and Delta tie and keep their stored order, charlie comes later, and
    // Alpha, with no date, comes last. By priority the order is Highest, High, High, Low. By text,
    // case is ignored. Alpha's rule, FREQ=DAILY, and the UIDs follow their tasks, so ub;ud;uc;ua
    // shows which task went where.
    const struct {
        SortKey key;
        std::string listAfter;
        const char* uidsAfter;
        const char* repeatsAfter;
    } cases[] = {
        {SortKey::DueDate, in({"bravo", "Delta", "charlie", "Alpha"}), "ub;ud;uc;ua", "\n\n\nFREQ=DAILY"},
        {SortKey::Priority, in({"Alpha", "bravo", "Delta", "charlie"}), "ua;ub;ud;uc", "FREQ=DAILY\n\n\n"},
        // Capitals do not go first.
        {SortKey::Text, in({"Alpha", "bravo", "charlie", "Delta"}), "ua;ub;uc;ud", "FREQ=DAILY\n\n\n"},
    };
    for (const bool synced : {false, true}) {
        for (const auto& c : cases) {
            // The trace shows the SortKey as its integer value.
            SCOPED_TRACE(std::to_string(static_cast<int>(c.key)) + (synced ? ", synced" : ""));
            Values start{{Work, list}, {"Date Format", "MM/dd/yyyy"}};
            if (synced) {
                start[Work + " UIDs"] = "uc;ua;ub;ud";
                start[Work + " Repeats"] = "\nFREQ=DAILY\n\n";  // Alpha
            }
            Form1& f = startWith(start);
            const Values before = world.store.values();
            f.sortTaskList(c.key);
            EXPECT_EQ(stored(Work), c.listAfter);
            EXPECT_EQ(stored(Work + " UIDs"), synced ? std::optional<std::string>(c.uidsAfter) : std::nullopt);
            EXPECT_EQ(stored(Work + " Repeats"), synced ? std::optional<std::string>(c.repeatsAfter) : std::nullopt);
            expectOneStepBackAndForth(before);
        }
    }
}

// Text and Type go in the order of the user's language: an accented letter
// beside its plain one, capitals beside small letters, never by their bytes.
// While done tasks are hidden, a task marked done in Edit Task leaves the
// view as the editor writes it: every field is still written, the notes
// last, and nothing is reported.
TEST_F(OrganiseTest, ATaskMarkedDoneWhileDoneTasksAreHiddenIsWrittenWhole)
{
    // Bravo is marked done in the editor while done tasks are hidden. Its notes are written in the
    // same record, no report is made, and row 2 is then hidden.
    Form1& f = startWith({{Work, task("Alpha") + task("Bravo")}, {"Hide Done", "1"}});
    ListView1(f)->select(2);
    world.prompts.onModal([](QDialog& dialog) {
        auto& editor = static_cast<Form2&>(dialog);
        Check3(editor)->setChecked(true);
        Text2(editor)->setPlainText("finished early");
        PushButton5(editor)->click();
    });
    f.PushButton1_Click();
    std::string bravo;
    appendTaskRecord(bravo, {"Bravo", "Medium", "General", "", "finished early", "Done"});
    EXPECT_EQ(stored(Work), task("Alpha") + bravo);
    // The streamed text is built only when the check fails, so front() is read only when a report
    // exists.
    EXPECT_TRUE(world.prompts.reports.empty()) << world.prompts.reports.front().toStdString();
    EXPECT_EQ(hiddenRows(), std::vector<int>{2});
}

// The next day a repeating task moves on to is written by the window, in
// the format in force, which is then kept, as for a date the user enters.
TEST_F(OrganiseTest, TheNextDayOfARepeatingTaskKeepsTheDateFormat)
{
    // No due date is stored, so the daily rule counts from today. No Date Format is stored at
    // first, and after the write M/d/yyyy is.
    Form1& f = startWith({{Work, task("Water the plants")}, {Work + " Repeats", "FREQ=DAILY"}});
    ListView1(f)->select(1);
    world.prompts.onModal([](QDialog& dialog) {
        Check3(static_cast<Form2&>(dialog))->setChecked(true);
        PushButton5(static_cast<Form2&>(dialog))->click();
    });
    f.PushButton1_Click();
    EXPECT_EQ(stored(Work), task("Water the plants", "Medium", "12/11/2026"));
    EXPECT_EQ(stored("Date Format"), std::optional<std::string>("M/d/yyyy"));
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(OrganiseTest, SortTasksByTextAndTypeFollowTheLanguagesOrder)
{
    // Each case sets the default locale, fills Work with the words in stored order, sorts, and
    // reads back the sorted field from each record.
    struct Case {
        QLocale locale;
        SortKey key;
        std::vector<const char*> words;
        std::vector<const char*> sorted;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale french(QLocale::French, QLocale::France);
    const std::vector<const char*> germanWords{"Zebra", "Öl", "ober", "Ähre", "äpfel", "Apfel"};
    // Ähre comes before Apfel because Ä is compared as A, and h comes before p. Apfel and äpfel
    // share their letters, so the plain one comes first. In French, Ete comes before été for the
    // same reason.
    const std::vector<const char*> germanSorted{"Ähre", "Apfel", "äpfel", "ober", "Öl", "Zebra"};
    const std::vector<const char*> frenchWords{"zèbre", "Écrire", "été", "Eau", "ami", "Ete"};
    const std::vector<const char*> frenchSorted{"ami", "Eau", "Écrire", "Ete", "été", "zèbre"};
    const Case cases[] = {
        {german, SortKey::Text, germanWords, germanSorted},
        {german, SortKey::Type, germanWords, germanSorted},
        {french, SortKey::Text, frenchWords, frenchSorted},
        {french, SortKey::Type, frenchWords, frenchSorted},
    };
    const QLocale before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + (c.key == SortKey::Text ? " by Text" : " by Type"));
        QLocale::setDefault(c.locale);
        // By Text the words are the tasks; by Type they are the types of
        // tasks whose texts would sort otherwise.
        const auto record = [&c](const char* word, std::size_t i) {
            // By Type, the texts run from "task 9" down to "task 4", so sorting by text would
            // reverse the stored order. That order differs from the expected one, so a sort on the
            // wrong field fails.
            const std::string other = "task " + std::to_string(9 - i);
            return c.key == SortKey::Text ? TaskRecord{word, "Medium", "General", "", "", ""}
                                          : TaskRecord{other, "Medium", word, "", "", ""};
        };
        std::vector<TaskRecord> records;
        for (std::size_t i = 0; i < c.words.size(); ++i)
            records.push_back(record(c.words[i], i));
        Form1& f = startWith({{Work, joinTaskList(records)}});
        f.sortTaskList(c.key);
        std::vector<std::string> sorted;
        // Empty rows that splitting gives back are skipped before fields are read.
        for (const std::string& row : splitTaskRecords(*stored(Work)))
            if (!row.empty())
                sorted.push_back(splitTaskFields(row).at(c.key == SortKey::Text ? FieldTask : FieldType));
        EXPECT_EQ(sorted, std::vector<std::string>(c.sorted.begin(), c.sorted.end()));
        EXPECT_TRUE(world.prompts.reports.empty());
    }
    // The locale in force before the loop is restored so later tests run under it.
    QLocale::setDefault(before);
}

TEST_F(OrganiseTest, RepeatSetsTheRowsRuleAndEveryTaskCommandKeepsTheRulesInStep)
{
    const std::string abc = storedTasks({"Alpha", "Bravo", "Charlie"});
    const auto editorSays = [](FakePrompts& p, const QString& text) {
        p.onModal([text](QDialog& dialog) {
            Text1(static_cast<Form2&>(dialog))->setText(text);
            PushButton5(static_cast<Form2&>(dialog))->click();
        });
    };
    // Bravo, row 2, is selected in every case, so its line of the rules is the one set, cleared,
    // moved or removed. Add Task appends an empty rule. Clear All Tasks leaves an empty value, not
    // an absent key. In the last case two rules stand for three tasks, and Delete Task leaves them
    // as they are.
    const struct {
        const char* name;
        std::function<void(Form1&, FakePrompts&)> run;
        std::optional<std::string> repeatsBefore;
        std::optional<std::string> repeatsAfter;
    } commands[] = {
        {"Weekly on a list without rules", [](Form1& f, FakePrompts&) { f.findChild<QAction*>("actRepeatWeekly")->trigger(); },
            std::nullopt, "\nFREQ=WEEKLY\n"},
        {"Daily over another rule", [](Form1& f, FakePrompts&) { f.findChild<QAction*>("actRepeatDaily")->trigger(); },
            "A\nB\nC", "A\nFREQ=DAILY\nC"},
        {"None", [](Form1& f, FakePrompts&) { f.findChild<QAction*>("actRepeatNone")->trigger(); }, "A\nB\nC",
            "A\n\nC"},
        {"Every 3 months",
            [](Form1& f, FakePrompts& p) {
                p.onModal([](QDialog& dialog) {
                    // With interval 3 and the unit box at index 2, the expected rule reads
                    // FREQ=MONTHLY;INTERVAL=3.
                    dialog.findChild<QSpinBox*>("repeatInterval")->setValue(3);
                    dialog.findChild<QComboBox*>("repeatUnit")->setCurrentIndex(2);
                    dialog.accept();
                });
                f.findChild<QAction*>("actRepeatEvery")->trigger();
            },
            std::nullopt, "\nFREQ=MONTHLY;INTERVAL=3\n"},
        {"Add Task",
            [editorSays](Form1& f, FakePrompts& p) {
                editorSays(p, "Delta");
                f.PushButton8_Click();
            },
            "A\nB\nC", "A\nB\nC\n"},
        {"Delete Task", [](Form1& f, FakePrompts&) { f.PushButton9_Click(); }, "A\nB\nC", "A\nC"},
        {"Move Up", [](Form1& f, FakePrompts&) { f.PushButton5_Click(); }, "A\nB\nC", "B\nA\nC"},
        {"Move Down", [](Form1& f, FakePrompts&) { f.PushButton6_Click(); }, "A\nB\nC", "A\nC\nB"},
        {"Clear All Tasks", [](Form1& f, FakePrompts&) { f.PushButton7_Click(); }, "A\nB\nC", ""},
        // Out of step, the value says nothing and is left as it is.
        {"Delete Task, rules out of step", [](Form1& f, FakePrompts&) { f.PushButton9_Click(); }, "A\nB",
            "A\nB"},
    };
    // Every case runs without UIDs and then with them, and the rules must come out the same both
    // ways.
    for (const bool synced : {false, true}) {
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.name) + (synced ? ", synced" : ""));
            Values start{{Work, abc}};
            if (c.repeatsBefore)
                start[Work + " Repeats"] = *c.repeatsBefore;
            if (synced)
                start[Work + " UIDs"] = "ua;ub;uc";
            Form1& f = startWith(start);
            ListView1(f)->select(2);
            const Values before = world.store.values();

            c.run(f, world.prompts);

            EXPECT_EQ(stored(Work + " Repeats"), c.repeatsAfter);
            expectOneStepBackAndForth(before);
        }
    }
}

TEST_F(OrganiseTest, ARepeatingTaskMarkedDoneMovesToItsNextDayInOneStep)
{
    // Today is Thursday 10 December 2026.
    const struct {
        const char* name;
        const char* due;
        const char* rule;
        std::string after;  // the stored task once marked done
        const char* told;
    } cases[] = {
        {"weekly, due today", "12/10/2026", "FREQ=WEEKLY", task("Review", "Medium", "12/17/2026"), "Next due 17 Dec 2026"},
        {"weekly, overdue", "11/05/2026", "FREQ=WEEKLY", task("Review", "Medium", "12/17/2026"), "Next due 17 Dec 2026"},
        {"weekly, due later", "12/24/2026", "FREQ=WEEKLY", task("Review", "Medium", "12/31/2026"), "Next due 31 Dec 2026"},
        {"no due date counts from today", "", "FREQ=DAILY;INTERVAL=3", task("Review", "Medium", "12/13/2026"),
            "Next due 13 Dec 2026"},
        {"a rule set elsewhere", "11/30/2026", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
            task("Review", "Medium", "12/31/2026"), "Next due 31 Dec 2026"},
        {"a series that has ended stays done", "12/03/2026", "FREQ=WEEKLY;COUNT=2",
            task("Review", "Medium", "12/03/2026", "Done"), nullptr},
        {"a due date that cannot be read is kept, not counted from today", "someday", "FREQ=MONTHLY",
            task("Review", "Medium", "someday", "Done"),
            "\"Review\" stays done: its due date \"someday\" cannot be read as a date, so the next one cannot be "
            "worked out. The due date is kept as it is; set it in Edit Task to have the task repeat."},
    };
    // The lambda is called at once for each case, so a failed ASSERT returns from that case alone
    // and the loop goes on.
    for (const auto& c : cases) [&] {
        SCOPED_TRACE(c.name);
        Form1& f = startWith({{Work, task("Review", "Medium", c.due) + task("Other")}, {Work + " Repeats", std::string(c.rule) + "\n"},
            {"Date Format", "MM/dd/yyyy"}});
        // The repeating row's text has a mark after it that Other's row does not.
        EXPECT_EQ(ListView1(f)->rows().data(ListView1(f)->rows().index(0, 0), Qt::DisplayRole).toString(),
            QString::fromUtf8("Review \u21bb"));
        EXPECT_EQ(ListView1(f)->rows().data(ListView1(f)->rows().index(1, 0), Qt::DisplayRole).toString(), "Other");
        const Values before = world.store.values();
        ListView1(f)->select(1);
        world.prompts.onModal([](QDialog& dialog) {
            Check3(static_cast<Form2&>(dialog))->setChecked(true);
            PushButton5(static_cast<Form2&>(dialog))->click();
        });

        f.PushButton1_Click();

        EXPECT_EQ(stored(Work), c.after + task("Other"));
        // Marking the task done changes its due date or done field but never its rule.
        EXPECT_EQ(stored(Work + " Repeats"), std::string(c.rule) + "\n");
        if (c.told) {
            ASSERT_EQ(world.prompts.messages.size(), 1u);
            EXPECT_EQ(world.prompts.messages[0].text, c.told);
        } else {
            EXPECT_TRUE(world.prompts.messages.empty());
        }
        world.prompts.messages.clear();
        expectOneStepBackAndForth(before);
    }();
}

TEST_F(OrganiseTest, TheRepeatMenuShowsTheRuleAndNamesOneSetElsewhere)
{
    Form1& f = startWith({{Work, storedTasks({"Alpha", "Bravo", "Charlie"})},
        {Work + " Repeats", "FREQ=WEEKLY;INTERVAL=2\nFREQ=MONTHLY;BYDAY=1SA,3SA\n"}});
    auto* menu = f.findChild<QMenu*>("repeatMenu");
    ASSERT_TRUE(menu);
    const struct {
        int row;
        const char* checked;
    } rows[] = {{1, "actRepeatEvery"}, {2, "actRepeatElsewhere"}, {3, "actRepeatNone"}};
    for (const auto& r : rows) {
        ListView1(f)->select(r.row);
        emit menu->aboutToShow();
        EXPECT_TRUE(f.findChild<QAction*>(r.checked)->isChecked()) << r.row;
        EXPECT_EQ(f.findChild<QAction*>("actRepeatElsewhere")->isVisible(), r.row == 2);
    }
    EXPECT_EQ(f.findChild<QAction*>("actRepeatElsewhere")->text(), "Repeats (set elsewhere)");
}

TEST_F(OrganiseTest, AFullCategoryTakesNoMovedTask)
{
    std::string full;
    const std::string one = task("x");
    // Home is filled with exactly MaxTasksPerCategory records. The move is refused with one
    // message naming the limit, nothing is written, and no step is added.
    for (int i = 0; i < MaxTasksPerCategory; ++i)
        full += one;
    Form1& f = startWith({{Work, storedTasks({"Alpha"})}, {Home, full}});
    const Values before = world.store.values();
    ListView1(f)->select(1);

    f.moveTaskToCategory(Home);

    EXPECT_EQ(world.store.values(), before);
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_EQ(world.prompts.messages[0].text, "\"Home\" already holds 32767 tasks, the most one category can hold.");
    EXPECT_EQ(f.undoStack()->count(), 0);
    EXPECT_TRUE(world.prompts.reports.empty());
}

// A busy store keeps both lists of a move waiting, and they are stored
// together later or not at all: a change another program made to one of
// them meanwhile keeps the task where it was, never in neither list.
TEST_F(OrganiseTest, AMoveThatWaitsForABusyStoreIsStoredWholeOrNotAtAll)
{
    for (const bool interfered : {false, true}) {
        SCOPED_TRACE(interfered ? "Home changed meanwhile" : "nothing else changed");
        Form1& f = startWith({{Work, storedTasks({"Alpha", "Bravo"})}, {Home, storedTasks({"Xray"})}});
        select(QString::fromStdString(Home));
        select(QString::fromStdString(Work));
        const Values before = world.store.values();
        // While writes are busy, the move is held back: the store is unchanged, but the window
        // already shows Work with one task and has changes waiting.
        world.store.busyWrites = true;
        ListView1(f)->select(1);

        f.moveTaskToCategory(Home);

        EXPECT_EQ(world.store.values(), before);
        EXPECT_TRUE(f.hasPendingChanges());
        EXPECT_EQ(ListView1(f)->count(), 1);
        world.store.busyWrites = false;
        if (interfered)
            world.store.SaveSetting(Home, storedTasks({"Xray", "Yankee"}));
        // On the retry both lists are written together, or, if Home changed, neither is, and Alpha
        // stays in Work.
        f.retryPending();
        EXPECT_FALSE(f.hasPendingChanges());
        EXPECT_EQ(stored(Work), interfered ? storedTasks({"Alpha", "Bravo"}) : storedTasks({"Bravo"}));
        EXPECT_EQ(stored(Home), interfered ? storedTasks({"Xray", "Yankee"}) : storedTasks({"Xray", "Alpha"}));
    }
}
