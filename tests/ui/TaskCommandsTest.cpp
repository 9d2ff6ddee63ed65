/*
 * Drives the main window's task commands through its buttons, keys and mouse, and checks the rows
 * shown, the selection, the scratch pad and what is written to the settings store. Each test seeds
 * the store, starts the window through the fixture, and, where a command opens the task editor,
 * queues a script with inEditor before clicking, because the editor is modal and the script is
 * what answers it. Rows are six strings: name, priority, type, due date, notes and a done mark.
 * ListView1's select and selectedIndex count rows from 1, with 0 for no selection, while rows() is
 * a plain zero-based vector.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/controls/DatePicker.h"
#include "ui/controls/PushButton.h"
#include "ui/editor/Form2.h"
#include "tests/ui/Widgets.h"

using namespace brindlemark;

namespace {

// Sample rows in the six-field order: B carries the done mark, C has multi-line notes, D has only
// a name, priority and type, and A and C have a due date written month/day/year.
const QStringList A{"Alpha", "High", "Work", "12/1/2026", "first", ""};
const QStringList B{"Bravo", "Low", "Idea", "", "", "Done"};
const QStringList C{"Charlie", "Medium", "General", "12/31/2026", "third\nlines", ""};
const QStringList D{"Delta", "Lowest", "Personal", "", "", ""};

}  // namespace

// The main window with its first category holding the given tasks.
class TaskCommandsTest : public Form1Test {
protected:
    // Writes the rows under the first category's key before starting, so the window lists them as
    // it loads.
    Form1& startWith(const std::vector<QStringList>& tasks)
    {
        world.store.SaveSetting("1_Root_1", storedRows(tasks));
        return start();
    }

    // The next editor the window opens is handed to script.
    void inEditor(std::function<void(Form2&)> script)
    {
        // The cast assumes the modal that opens is a Form2, so queue the script just before the
        // click that opens the editor.
        world.prompts.onModal([script](QDialog& dialog) { script(static_cast<Form2&>(dialog)); });
    }
};

TEST_F(TaskCommandsTest, AddTaskStoresTheNewTaskWithTheEditorsDefaults)
{
    Form1& f = start();
    QString caption;
    // Only the name is set before PushButton5 accepts; the expected row below shows the editor's
    // defaults, Medium and General, with every other field empty.
    inEditor([&](Form2& editor) {
        caption = editor.windowTitle();
        Text1(editor)->setText("Buy milk");
        PushButton5(editor)->click();
    });
    PushButton8(f)->click();

    EXPECT_EQ(caption, "Add Task");
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"Buy milk", "Medium", "General", "", "", ""}}));
    EXPECT_EQ(world.stored("1_Root_1"), storedRows(rows()));
    // The type list is stored even though no type was added, in this order with a trailing
    // separator.
    EXPECT_EQ(world.stored("Task Types"), "General;Idea;Personal;Work;");
    // 0 means no row is selected: adding to an empty list does not select the new task.
    EXPECT_EQ(ListView1(f)->selectedIndex(), 0);
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, AddTaskClosedWithoutOkKeepsTheListAndStoresTheTypes)
{
    Form1& f = startWith({A});
    // The type added through the answered input prompt and the editor's PushButton8 survives the
    // editor being closed with PushButton4, while the typed name does not; the new type is
    // appended after the four defaults.
    inEditor([&](Form2& editor) {
        world.prompts.answerInput("Errands");
        PushButton8(editor)->click();
        Text1(editor)->setText("not kept");
        PushButton4(editor)->click();
    });
    PushButton8(f)->click();
    EXPECT_EQ(rows(), std::vector<QStringList>{A});
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({A}));
    EXPECT_EQ(world.stored("Task Types"), "General;Idea;Personal;Work;Errands;");

    // The close box (no script answers the editor) does the same.
    PushButton8(f)->click();
    // With no script queued the modal closes unanswered; the list is still unchanged, and
    // modalCount counts both opens.
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({A}));
    EXPECT_EQ(world.prompts.modalCount, 2);
}

TEST_F(TaskCommandsTest, EditTaskFillsTheEditorFromTheSelectedRow)
{
    // Each case pairs a stored row with what the editor must show. The first case's due date is
    // ten days after the day the no-date cases put in the picker, so the status reads "10 days
    // left"; the overdue case is one day before that day and reads "Expired date", which places
    // the fixture's clock on that day.
    const struct {
        const char* name;
        QStringList row;
        bool useDueDate;
        QDate picker;
        bool statusShown;
        QString status;
        bool done;
    } cases[] = {
        {"due and done", {"Pay rent", "Highest", "Personal", "12/20/2026", "to the landlord", "Done"}, true,
            QDate(2026, 12, 20), true, "10 days left", true},
        {"no due date, done in other letters", {"Call", "Low", "Idea", "", "", "done"}, false, QDate(2026, 12, 10),
            false, "Today", false},
        {"a due date that is no date", {"Call", "Low", "Idea", "soon", "", ""}, false, QDate(2026, 12, 10), true,
            "\"soon\" is not a date Brindlemark can read; it is kept as it is", false},
        {"overdue", {"Late", "High", "Work", "12/9/2026", "", ""}, true, QDate(2026, 12, 9), true, "Expired date",
            false},
    };
    for (const auto& c : cases) {
        // D comes first so the row under test is the second, selected as 2 in the one-based list.
        Form1& f = startWith({D, c.row});
        ListView1(f)->select(2);
        bool seen = false;
        inEditor([&](Form2& editor) {
            seen = true;
            EXPECT_EQ(editor.windowTitle(), "Edit Task") << c.name;
            EXPECT_EQ(Text1(editor)->text(), c.row[0]) << c.name;
            EXPECT_EQ(Combo1(editor)->currentText(), c.row[1]) << c.name;
            EXPECT_EQ(Combo2(editor)->currentText(), c.row[2]) << c.name;
            EXPECT_EQ(Check2(editor)->isChecked(), c.useDueDate) << c.name;
            EXPECT_EQ(lblStatus(editor)->isVisibleTo(&editor), c.statusShown) << c.name;
            EXPECT_EQ(DTPicker1(editor)->value(), c.picker) << c.name;
            EXPECT_EQ(lblStatus(editor)->text(), c.status) << c.name;
            EXPECT_EQ(Text2(editor)->toPlainText(), c.row[4]) << c.name;
            EXPECT_EQ(Check3(editor)->isChecked(), c.done) << c.name;
            PushButton5(editor)->click();
        });
        // PushButton1 opens Edit Task for the selected row; seen proves the editor really opened,
        // since otherwise the checks inside the script would never run.
        PushButton1(f)->click();
        ASSERT_TRUE(seen) << c.name;
        // OK without changes keeps the task as it was, done and due date
        // included, even a due date that is no date; only a "done" in
        // other letters is cleared.
        QStringList expected = c.row;
        // A done mark that is not exactly "Done" leaves Check3 unticked, so OK writes an empty
        // mark.
        if (!c.done)
            expected[5] = "";
        EXPECT_EQ(rows(), (std::vector<QStringList>{D, expected})) << c.name;
        EXPECT_EQ(world.stored("1_Root_1"), storedRows(rows())) << c.name;
        EXPECT_TRUE(world.prompts.reports.empty()) << c.name;
    }
}

TEST_F(TaskCommandsTest, EditTaskWritesTheChangesBackIntoTheSameRow)
{
    Form1& f = startWith({A, B, C});
    ListView1(f)->select(2);
    inEditor([](Form2& editor) {
        // Surrounding spaces in the name are kept as typed, as the expected row shows.
        Text1(editor)->setText("  Bravo, later  ");
        Combo1(editor)->setCurrentText("Highest");
        Combo2(editor)->setCurrentText("Work");
        Check2(editor)->setChecked(true);
        // One day before the clock's day, so after OK the row's due date is drawn red as overdue.
        DTPicker1(editor)->setValue(QDate(2026, 12, 9));
        Check3(editor)->setChecked(false);
        Text2(editor)->setPlainText("now\nwith notes");
        PushButton5(editor)->click();
    });
    PushButton1(f)->click();
    // Ticking Check2 makes the picker's date the due field, written month/day/year without leading
    // zeros.
    const QStringList edited{"  Bravo, later  ", "Highest", "Work", "12/9/2026", "now\nwith notes", ""};
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, edited, C}));
    EXPECT_EQ(ListView1(f)->rows().dueDateColor(2), QColor(Qt::red));
    EXPECT_EQ(Text1(f)->toPlainText(), "now\nwith notes");  // the scratch pad shows the edited row
    EXPECT_EQ(world.stored("1_Root_1"), storedRows(rows()));

    // Unticking the due date clears it again.
    inEditor([](Form2& editor) {
        Check2(editor)->setChecked(false);
        PushButton5(editor)->click();
    });
    PushButton1(f)->click();
    EXPECT_EQ(rows()[1][3], "");
}

TEST_F(TaskCommandsTest, EditKeepsAPriorityOrTypeThatIsNoLongerOffered)
{
    // An empty priority and a type outside the offered list: the combos show no selection (index
    // -1), the type appears only as placeholder text, and OK writes both back unchanged.
    const QStringList odd{"Odd", "", "Errands", "", "", ""};
    Form1& f = startWith({odd});
    inEditor([](Form2& editor) {
        EXPECT_EQ(Combo1(editor)->currentIndex(), -1);
        EXPECT_EQ(Combo2(editor)->currentIndex(), -1);
        EXPECT_EQ(Combo2(editor)->placeholderText(), "Errands");
        PushButton5(editor)->click();
    });
    PushButton1(f)->click();
    EXPECT_EQ(rows(), std::vector<QStringList>{odd});
    // The kept type is not made one of the offered types.
    EXPECT_EQ(world.stored("Task Types"), "General;Idea;Personal;Work;");
    EXPECT_TRUE(world.prompts.reports.empty());

    // Choosing a priority and type replaces them.
    inEditor([](Form2& editor) {
        Combo1(editor)->setCurrentText("High");
        Combo2(editor)->setCurrentText("Idea");
        PushButton5(editor)->click();
    });
    PushButton1(f)->click();
    EXPECT_EQ(rows()[0][1], "High");
    EXPECT_EQ(rows()[0][2], "Idea");
}

TEST_F(TaskCommandsTest, EditOnAnEmptyListOpensNothingAndAddAfterEditStartsAfresh)
{
    Form1& f = start();
    // With no rows, Edit opens no editor and the category's key is never written.
    PushButton1(f)->click();
    EXPECT_EQ(world.prompts.modalCount, 0);
    EXPECT_EQ(world.stored("1_Root_1"), "<absent>");

    world.store.SaveSetting("1_Root_1", storedRows({B}));
    // listTask relists the category from the store, picking up B without restarting the window.
    f.listTask();
    // Straight after the edit, and once the window was idle in between
    // (when the next editor is made ready beforehand): either way the Add
    // Task editor is a new one, in its load-time state.
    for (const bool idle : {false, true}) {
        SCOPED_TRACE(idle ? "idle in between" : "one straight after the other");
        // QPointer clears itself when the editor is destroyed, so edited shows whether the editor
        // outlived the idle moment.
        QPointer<Form2> edited;
        inEditor([&](Form2& editor) {
            edited = &editor;
            EXPECT_EQ(editor.parentWidget(), &f);
            // Each pass adds a different type, so the next Add Task editor can be shown to read
            // the types as stored now.
            world.prompts.answerInput(idle ? "Errands" : "Chores");
            PushButton8(editor)->click();
            Text1(editor)->setText("typed, then cancelled");
            Check3(editor)->setChecked(true);
            PushButton4(editor)->click();
        });
        PushButton1(f)->click();
        if (idle) {
            // processEvents lets idle-time work run, and sending DeferredDelete events carries out
            // any deleteLater calls it queued.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(edited.isNull());  // an editor does not outlive the idle moment after it
            // The editor made ready is no control of the window's.
            EXPECT_EQ(f.findChildren<Form2*>().size(), 0);
        }
        inEditor([&](Form2& editor) {
            EXPECT_NE(&editor, edited.data());
            EXPECT_EQ(editor.parentWidget(), &f);
            EXPECT_EQ(editor.windowTitle(), "Add Task");
            EXPECT_TRUE(Text1(editor)->text().isEmpty());
            EXPECT_EQ(Combo1(editor)->currentText(), "Medium");
            EXPECT_EQ(Combo1(editor)->count(), 5);  // the priorities once, however the editor was made
            EXPECT_FALSE(editor.windowIcon().isNull());
            EXPECT_NE(Combo2(editor)->findText(idle ? "Errands" : "Chores"), -1);  // the types as stored now
            EXPECT_FALSE(Check3(editor)->isChecked());
            PushButton4(editor)->click();
        });
        PushButton8(f)->click();
    }
    // Two editors per pass over two passes, all cancelled, so the stored list is still B alone.
    EXPECT_EQ(world.prompts.modalCount, 4);
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({B}));
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, DeletingSelectsTheRowNowInItsPlaceAndStoresTheList)
{
    Form1& f = startWith({A, B, C, D});
    EXPECT_EQ(ListView1(f)->selectedIndex(), 1);  // listed with the first row selected

    ListView1(f)->select(2);
    // Deleting row 2 (B) leaves C in its place, and the selection stays at 2.
    PushButton9(f)->click();
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C, D}));
    EXPECT_EQ(ListView1(f)->selectedIndex(), 2);
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({A, C, D}));

    ListView1(f)->select(3);
    // Deleting the last row selects the new last row, so the index drops from 3 to 2.
    PushButton9(f)->click();
    EXPECT_EQ(ListView1(f)->selectedIndex(), 2);
    // Two more deletes empty the list, which is then stored as an empty string.
    for (int i = 0; i < 2; ++i)
        PushButton9(f)->click();
    EXPECT_EQ(world.stored("1_Root_1"), "");

    // Nothing left: nothing happens, nothing is reported.
    world.store.SaveSetting("1_Root_1", "untouched");
    PushButton9(f)->click();
    EXPECT_EQ(world.stored("1_Root_1"), "untouched");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, TheDeleteKeyRemovesTheSelectedRowWhateverIsHeldAndTheChangeIsKept)
{
    // Each press deletes one row; with row 4 selected the selection falls back to the new last row
    // each time, so four presses empty the list whatever modifier is held.
    const Qt::KeyboardModifiers held[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    Form1& f = startWith({A, B, C, D});
    ListView1(f)->select(4);
    for (const Qt::KeyboardModifiers modifiers : held)
        QTest::keyClick(ListView1(f), Qt::Key_Delete, modifiers);
    EXPECT_EQ(rows(), std::vector<QStringList>{});

    // A second startWith builds a new window; the checks below go through the fixture's form.
    startWith({A, B, C});
    // Backspace and a letter key delete nothing, as the row count of 3 shows.
    QTest::keyClick(ListView1(*form), Qt::Key_Backspace);
    QTest::keyClick(ListView1(*form), Qt::Key_D);
    EXPECT_EQ(rows().size(), 3u);
    ListView1(*form)->select(2);
    QTest::keyClick(ListView1(*form), Qt::Key_Delete);
    EXPECT_EQ(ListView1(*form)->selectedIndex(), 2);

    // Another category and back: the deleted task stays deleted.
    select("1_Root_2");
    // Switching to another category and back relists from the store, so the comparison reads what
    // was stored.
    form->tvFolders_NodeClick(tvFolders(*form)->find("1_Root_2"));
    select("1_Root_1");
    form->tvFolders_NodeClick(tvFolders(*form)->find("1_Root_1"));
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C}));
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, MoveUpAndDownMoveTheSelectedRowAndTheNewOrderIsKept)
{
    Form1& f = startWith({A, B, C, D});
    f.show();
    // The window is shown and exposed so the focus check after the moves has a shown window to
    // test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Colours are set by hand on B (row 2) and C (row 3) to see which row keeps its colour when
    // rows move.
    ListView1(f)->rows().setDueDateColor(2, Qt::blue);
    ListView1(f)->rows().setDueDateColor(3, Qt::red);

    // Moving up the first row, or down the last, moves nothing.
    ListView1(f)->select(1);
    // Up on row 1 and down on row 4 are no-ops, and the selection stays where it was.
    PushButton5(f)->click();
    ListView1(f)->select(4);
    PushButton6(f)->click();
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, B, C, D}));
    EXPECT_EQ(ListView1(f)->selectedIndex(), 4);

    ListView1(f)->select(3);
    // Up moves C from row 3 to row 2, and the selection follows it to 2.
    PushButton5(f)->click();
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C, B, D}));
    EXPECT_EQ(ListView1(f)->selectedIndex(), 2);
    EXPECT_FALSE(ListView1(f)->rows().dueDateColor(2).isValid());  // a moved row is drawn plainly
    EXPECT_EQ(ListView1(f)->rows().dueDateColor(3), QColor(Qt::blue));  // the row it passed is untouched
    EXPECT_EQ(ListView1(f)->model()->index(1, 0).data().toString(), C[0]);  // the view reads the new order

    // Down from the row before last: the copy is appended, the row ends last.
    ListView1(f)->select(3);
    PushButton6(f)->click();
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C, D, B}));
    EXPECT_EQ(ListView1(f)->selectedIndex(), 4);
    // The list keeps focus after a move.
    EXPECT_EQ(f.focusWidget(), ListView1(f));

    select("1_Root_3");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_3"));
    select("1_Root_1");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_1"));
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C, D, B}));
    // C's due date is later than the clock's day, so relisting draws it black.
    EXPECT_EQ(ListView1(f)->rows().dueDateColor(2), QColor(Qt::black));  // listing colours it again
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, CommandsOnTheSelectedRowDoNothingWithoutOne)
{
    // An empty list, then a list whose selection the user cleared.
    for (const bool withRows : {false, true}) {
        SCOPED_TRACE(withRows ? "rows, none selected" : "no rows");
        // Both cases run the four row commands: move up, move down, edit and delete.
        Form1& f = withRows ? startWith({A, B}) : start();
        ListView1(f)->clearSelection();
        // The stored value is read first so the check after shows that none of the commands wrote
        // the key.
        const std::string before = world.stored("1_Root_1");
        PushButton5(f)->click();
        PushButton6(f)->click();
        PushButton1(f)->click();
        PushButton9(f)->click();
        EXPECT_TRUE(world.prompts.reports.empty());
        EXPECT_EQ(world.prompts.modalCount, 0);
        EXPECT_EQ(ListView1(f)->count(), withRows ? 2 : 0);
        EXPECT_EQ(world.stored("1_Root_1"), before);
    }
}

TEST_F(TaskCommandsTest, ClearAllTasksStoresAnEmptyListForTheSelectedCategoryOnly)
{
    // A second category nested under the first, with its own stored row, shows that clearing
    // touches only the selected category.
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^");
    world.store.SaveSetting("2_Sublist_2", storedRows({D}));
    Form1& f = startWith({A, B});
    // PushButton7 empties the list and stores an empty string under the selected category's key.
    PushButton7(f)->click();
    EXPECT_EQ(ListView1(f)->count(), 0);
    EXPECT_EQ(world.stored("1_Root_1"), "");
    EXPECT_EQ(world.stored("2_Sublist_2"), storedRows({D}));

    PushButton7(f)->click();  // on an empty list too
    EXPECT_EQ(world.stored("1_Root_1"), "");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, AFullCategoryTakesNoMoreTasksAndIsStoredWhole)
{
    Form1& f = start();
    {
        // The inner block ends Bulk's lifetime before the editor is used.
        ListView::Bulk bulk(*ListView1(f));
        TaskListModel& model = ListView1(f)->rows();
        // Fills the list to one short of MaxTasksPerCategory, each row a number as name and five
        // empty cells, so exactly one Add still fits.
        for (int i = 0; i < MaxTasksPerCategory - 1; ++i) {
            const int row = model.append(QString::number(i));
            for (int cell = 1; cell < 6; ++cell)
                model.setSubItem(row, cell, QString());
        }
    }
    inEditor([](Form2& editor) {
        Text1(editor)->setText("the last one that fits");
        PushButton5(editor)->click();
    });
    PushButton8(f)->click();
    ASSERT_EQ(ListView1(f)->count(), MaxTasksPerCategory);
    EXPECT_TRUE(world.prompts.messages.empty());

    // At the limit Add opens no editor (modalCount stays 1) and shows one message, whose text must
    // contain the number checked below.
    PushButton8(f)->click();
    EXPECT_EQ(world.prompts.modalCount, 1);
    EXPECT_EQ(ListView1(f)->count(), MaxTasksPerCategory);
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.contains("32767")) << world.prompts.messages[0].text.toStdString();

    // Relisting from the store gives back every row, with the last one added at the one-based
    // position equal to the limit, so the full list was stored whole.
    f.listTask();
    EXPECT_EQ(ListView1(f)->count(), MaxTasksPerCategory);
    EXPECT_EQ(ListView1(f)->rows().text(MaxTasksPerCategory), "the last one that fits");
    EXPECT_TRUE(world.prompts.reports.empty());
}

// What every peer's list does: a double click edits a task, the list's menu
// names the keys that edit and delete, and adding a first task leaves the
// selection, and so the scratch pad, as they were.
TEST_F(TaskCommandsTest, EverydayHabits)
{
    {
        SCOPED_TRACE("a double click on a task opens Edit Task for it");
        Form1& f = startWith({A, B});
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QString caption;
        inEditor([&](Form2& editor) {
            caption = editor.windowTitle();
            Text1(editor)->setText("Bravo edited");
            PushButton5(editor)->click();
        });
        // rows().index(1, 0) is the model's zero-based second row, B, which is the row the edit
        // must change.
        const QRect r = ListView1(f)->visualRect(ListView1(f)->rows().index(1, 0));
        // A real double click starts with a click; the test one does not.
        QTest::mouseClick(ListView1(f)->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(ListView1(f)->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(caption, "Edit Task");
        EXPECT_EQ(rows()[1][0], "Bravo edited");
        EXPECT_EQ(rows()[0], A);
        // Below the last row there is no task to edit.
        QTest::mouseDClick(ListView1(f)->viewport(), Qt::LeftButton, {}, QPoint(10, ListView1(f)->viewport()->height() - 5));
        EXPECT_EQ(world.prompts.modalCount, 1);
        // form.reset destroys the window so the next section's startWith builds a new one.
        form.reset();
    }
    {
        SCOPED_TRACE("the list's menu names Enter, F2 and Delete");
        Form1& f = startWith({A});
        // The list's context menu is found by object name; each action text has its key hints
        // after a tab.
        const auto* menu = f.findChild<QMenu*>("ListView1Menu");
        ASSERT_NE(menu, nullptr);
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text();
        EXPECT_TRUE(texts.contains("Edit Task\tEnter; F2")) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains("Delete Task\tDel")) << texts.join('|').toStdString();
        form.reset();
    }
    {
        SCOPED_TRACE("a first task added to an empty list is not selected");
        Form1& f = startWith({});
        Text1(f)->setPlainText("kept in the pad");
        inEditor([](Form2& editor) {
            Text1(editor)->setText("First");
            Text2(editor)->setPlainText("its notes");
            PushButton5(editor)->click();
        });
        // PushButton8_Click is called directly here instead of through the button.
        f.PushButton8_Click();
        ASSERT_EQ(rows().size(), 1u);
        // Index 0: the first task is not selected, so the pad keeps its text.
        EXPECT_EQ(ListView1(f)->selectedIndex(), 0);
        EXPECT_EQ(Text1(f)->toPlainText(), "kept in the pad");
        // A task added to a list with a selected row leaves that row selected.
        ListView1(f)->select(1);
        inEditor([](Form2& editor) {
            Text1(editor)->setText("Second");
            PushButton5(editor)->click();
        });
        f.PushButton8_Click();
        EXPECT_EQ(ListView1(f)->selectedIndex(), 1);
        EXPECT_EQ(Text1(f)->toPlainText(), "its notes");
    }
}
