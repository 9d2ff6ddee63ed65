#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/controls/DatePicker.h"
#include "ui/controls/PushButton.h"
#include "ui/editor/Form2.h"

using namespace brindlemark;

namespace {

const QStringList A{"Alpha", "High", "Work", "12/1/2026", "first", ""};
const QStringList B{"Bravo", "Low", "Idea", "", "", "Done"};
const QStringList C{"Charlie", "Medium", "General", "12/31/2026", "third\nlines", ""};
const QStringList D{"Delta", "Lowest", "Personal", "", "", ""};

std::string stored(const std::vector<QStringList>& rows)
{
    std::vector<TaskRecord> records;
    for (const QStringList& row : rows) {
        TaskRecord record;
        for (int i = 0; i < 6; ++i)
            record[static_cast<std::size_t>(i)] = row[i].toStdString();
        records.push_back(record);
    }
    return joinTaskList(records);
}

}  // namespace

// The main window with its first category holding the given tasks.
class TaskCommandsTest : public Form1Test {
protected:
    Form1& startWith(const std::vector<QStringList>& tasks)
    {
        world.store.SaveSetting("1_Root_1", stored(tasks));
        return start();
    }

    // The next editor the window opens is handed to script.
    void inEditor(std::function<void(Form2&)> script)
    {
        world.prompts.onModal([script](QDialog& dialog) { script(static_cast<Form2&>(dialog)); });
    }
};

TEST_F(TaskCommandsTest, AddTaskStoresTheNewTaskWithTheEditorsDefaults)
{
    Form1& f = start();
    QString caption;
    inEditor([&](Form2& editor) {
        caption = editor.windowTitle();
        editor.Text1->setText("Buy milk");
        editor.PushButton5->click();
    });
    f.PushButton8->click();

    EXPECT_EQ(caption, "Add Task");
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"Buy milk", "Medium", "General", "", "", ""}}));
    EXPECT_EQ(world.stored("1_Root_1"), stored(rows()));
    EXPECT_EQ(world.stored("Task Types"), "General;Idea;Personal;Work;");
    EXPECT_EQ(f.ListView1->selectedIndex(), 1);
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, AddTaskClosedWithoutOkStillStoresTheListAndTheTypes)
{
    Form1& f = startWith({A});
    world.store.SaveSetting("1_Root_1", "stale");
    inEditor([&](Form2& editor) {
        world.prompts.answerInput("Errands");
        editor.PushButton8->click();
        editor.Text1->setText("not kept");
        editor.PushButton4->click();
    });
    f.PushButton8->click();
    EXPECT_EQ(rows(), std::vector<QStringList>{A});
    EXPECT_EQ(world.stored("1_Root_1"), stored({A}));
    EXPECT_EQ(world.stored("Task Types"), "General;Idea;Personal;Work;Errands;");

    // The close box (no script answers the editor) does the same.
    world.store.SaveSetting("1_Root_1", "stale");
    f.PushButton8->click();
    EXPECT_EQ(world.stored("1_Root_1"), stored({A}));
    EXPECT_EQ(world.prompts.modalCount, 2);
}

TEST_F(TaskCommandsTest, EditTaskFillsTheEditorFromTheSelectedRow)
{
    const struct {
        const char* name;
        QStringList row;
        bool useDueDate;
        QDate picker;
        QString status;
        bool done;
    } cases[] = {
        {"due and done", {"Pay rent", "Highest", "Personal", "12/20/2026", "to the landlord", "Done"}, true,
            QDate(2026, 12, 20), "10 days left", true},
        {"no due date, done in other letters", {"Call", "Low", "Idea", "", "", "done"}, false, QDate(2026, 12, 10),
            "Today", false},
        {"a due date that is no date", {"Call", "Low", "Idea", "soon", "", ""}, false, QDate(2026, 12, 10), "Today",
            false},
        {"overdue", {"Late", "High", "Work", "12/9/2026", "", ""}, true, QDate(2026, 12, 9), "Expired date", false},
    };
    for (const auto& c : cases) {
        Form1& f = startWith({D, c.row});
        f.ListView1->select(2);
        bool seen = false;
        inEditor([&](Form2& editor) {
            seen = true;
            EXPECT_EQ(editor.windowTitle(), "Edit Task") << c.name;
            EXPECT_EQ(editor.Text1->text(), c.row[0]) << c.name;
            EXPECT_EQ(editor.Combo1->currentText(), c.row[1]) << c.name;
            EXPECT_EQ(editor.Combo2->currentText(), c.row[2]) << c.name;
            EXPECT_EQ(editor.Check2->isChecked(), c.useDueDate) << c.name;
            EXPECT_EQ(editor.lblStatus->isVisibleTo(&editor), c.useDueDate) << c.name;
            EXPECT_EQ(editor.DTPicker1->value(), c.picker) << c.name;
            EXPECT_EQ(editor.lblStatus->text(), c.status) << c.name;
            EXPECT_EQ(editor.Text2->toPlainText(), c.row[4]) << c.name;
            EXPECT_EQ(editor.Check3->isChecked(), c.done) << c.name;
            editor.PushButton5->click();
        });
        world.store.SaveSetting("1_Root_1", "stale");
        f.PushButton1->click();
        ASSERT_TRUE(seen) << c.name;
        // OK without changes keeps the task as it was, done and due date
        // included; an unreadable due date or other "done" is cleared.
        QStringList expected = c.row;
        if (!c.useDueDate)
            expected[3] = "";
        if (!c.done)
            expected[5] = "";
        EXPECT_EQ(rows(), (std::vector<QStringList>{D, expected})) << c.name;
        EXPECT_EQ(world.stored("1_Root_1"), stored(rows())) << c.name;
        EXPECT_TRUE(world.prompts.reports.empty()) << c.name;
    }
}

TEST_F(TaskCommandsTest, EditTaskWritesTheChangesBackIntoTheSameRow)
{
    Form1& f = startWith({A, B, C});
    f.ListView1->select(2);
    inEditor([](Form2& editor) {
        editor.Text1->setText("  Bravo, later  ");
        editor.Combo1->setCurrentText("Highest");
        editor.Combo2->setCurrentText("Work");
        editor.Check2->setChecked(true);
        editor.DTPicker1->setValue(QDate(2026, 12, 9));
        editor.Check3->setChecked(false);
        editor.Text2->setPlainText("now\nwith notes");
        editor.PushButton5->click();
    });
    f.PushButton1->click();
    const QStringList edited{"  Bravo, later  ", "Highest", "Work", "12/9/2026", "now\nwith notes", ""};
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, edited, C}));
    EXPECT_EQ(f.ListView1->rows().dueDateColor(2), QColor(Qt::red));
    EXPECT_EQ(f.Text1->toPlainText(), "now\nwith notes");  // the scratch pad shows the edited row
    EXPECT_EQ(world.stored("1_Root_1"), stored(rows()));

    // Unticking the due date clears it again.
    inEditor([](Form2& editor) {
        editor.Check2->setChecked(false);
        editor.PushButton5->click();
    });
    f.PushButton1->click();
    EXPECT_EQ(rows()[1][3], "");
}

TEST_F(TaskCommandsTest, EditKeepsAPriorityOrTypeThatIsNoLongerOffered)
{
    const QStringList odd{"Odd", "", "Errands", "", "", ""};
    Form1& f = startWith({odd});
    inEditor([](Form2& editor) {
        EXPECT_EQ(editor.Combo1->currentIndex(), -1);
        EXPECT_EQ(editor.Combo2->currentIndex(), -1);
        EXPECT_EQ(editor.Combo2->placeholderText(), "Errands");
        editor.PushButton5->click();
    });
    f.PushButton1->click();
    EXPECT_EQ(rows(), std::vector<QStringList>{odd});
    // The kept type is not made one of the offered types.
    EXPECT_EQ(world.stored("Task Types"), "General;Idea;Personal;Work;");
    EXPECT_TRUE(world.prompts.reports.empty());

    // Choosing a priority and type replaces them.
    inEditor([](Form2& editor) {
        editor.Combo1->setCurrentText("High");
        editor.Combo2->setCurrentText("Idea");
        editor.PushButton5->click();
    });
    f.PushButton1->click();
    EXPECT_EQ(rows()[0][1], "High");
    EXPECT_EQ(rows()[0][2], "Idea");
}

TEST_F(TaskCommandsTest, EditOnAnEmptyListOpensNothingAndAddAfterEditStartsAfresh)
{
    Form1& f = start();
    f.PushButton1->click();
    EXPECT_EQ(world.prompts.modalCount, 0);
    EXPECT_EQ(world.stored("1_Root_1"), "<absent>");

    world.store.SaveSetting("1_Root_1", stored({B}));
    f.listTask();
    inEditor([](Form2& editor) { editor.PushButton4->click(); });
    f.PushButton1->click();
    inEditor([](Form2& editor) {
        EXPECT_EQ(editor.windowTitle(), "Add Task");
        EXPECT_TRUE(editor.Text1->text().isEmpty());
        EXPECT_EQ(editor.Combo1->currentText(), "Medium");
        EXPECT_FALSE(editor.Check3->isChecked());
        editor.PushButton4->click();
    });
    f.PushButton8->click();
    EXPECT_EQ(world.prompts.modalCount, 2);
    EXPECT_EQ(world.stored("1_Root_1"), stored({B}));
}

TEST_F(TaskCommandsTest, DeletingSelectsTheRowNowInItsPlaceAndStoresTheList)
{
    Form1& f = startWith({A, B, C, D});
    EXPECT_EQ(f.ListView1->selectedIndex(), 1);  // listed with the first row selected

    f.ListView1->select(2);
    f.PushButton9->click();
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C, D}));
    EXPECT_EQ(f.ListView1->selectedIndex(), 2);
    EXPECT_EQ(world.stored("1_Root_1"), stored({A, C, D}));

    f.ListView1->select(3);
    f.PushButton9->click();
    EXPECT_EQ(f.ListView1->selectedIndex(), 2);
    for (int i = 0; i < 2; ++i)
        f.PushButton9->click();
    EXPECT_EQ(world.stored("1_Root_1"), "");

    // Nothing left: nothing happens, nothing is reported.
    world.store.SaveSetting("1_Root_1", "untouched");
    f.PushButton9->click();
    EXPECT_EQ(world.stored("1_Root_1"), "untouched");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, TheDeleteKeyRemovesTheSelectedRowWhateverIsHeldAndTheChangeIsKept)
{
    const Qt::KeyboardModifiers held[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    Form1& f = startWith({A, B, C, D});
    f.ListView1->select(4);
    for (const Qt::KeyboardModifiers modifiers : held)
        QTest::keyClick(f.ListView1, Qt::Key_Delete, modifiers);
    EXPECT_EQ(rows(), std::vector<QStringList>{});

    startWith({A, B, C});
    QTest::keyClick(form->ListView1, Qt::Key_Backspace);
    QTest::keyClick(form->ListView1, Qt::Key_D);
    EXPECT_EQ(rows().size(), 3u);
    form->ListView1->select(2);
    QTest::keyClick(form->ListView1, Qt::Key_Delete);
    EXPECT_EQ(form->ListView1->selectedIndex(), 2);

    // Another category and back: the deleted task stays deleted.
    select("1_Root_2");
    form->tvFolders_NodeClick(form->tvFolders->find("1_Root_2"));
    select("1_Root_1");
    form->tvFolders_NodeClick(form->tvFolders->find("1_Root_1"));
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C}));
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, MoveUpAndDownMoveTheSelectedRowAndTheNewOrderIsKept)
{
    Form1& f = startWith({A, B, C, D});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.ListView1->rows().setDueDateColor(3, Qt::red);

    // Moving up the first row, or down the last, moves nothing.
    f.ListView1->select(1);
    f.PushButton5->click();
    f.ListView1->select(4);
    f.PushButton6->click();
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, B, C, D}));
    EXPECT_EQ(f.ListView1->selectedIndex(), 4);

    f.ListView1->select(3);
    f.PushButton5->click();
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C, B, D}));
    EXPECT_EQ(f.ListView1->selectedIndex(), 2);
    EXPECT_FALSE(f.ListView1->rows().dueDateColor(2).isValid());  // a moved row is drawn plainly

    // Down from the row before last: the copy is appended, the row ends last.
    f.ListView1->select(3);
    f.PushButton6->click();
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C, D, B}));
    EXPECT_EQ(f.ListView1->selectedIndex(), 4);
    EXPECT_EQ(f.focusWidget(), f.ListView1);

    select("1_Root_3");
    f.tvFolders_NodeClick(f.tvFolders->find("1_Root_3"));
    select("1_Root_1");
    f.tvFolders_NodeClick(f.tvFolders->find("1_Root_1"));
    EXPECT_EQ(rows(), (std::vector<QStringList>{A, C, D, B}));
    EXPECT_EQ(f.ListView1->rows().dueDateColor(2), QColor(Qt::black));  // listing colours it again
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(TaskCommandsTest, MovingInAnEmptyListReportsTheMissingSelection)
{
    Form1& f = start();
    f.PushButton5->click();
    f.PushButton6->click();
    ASSERT_EQ(world.prompts.reports.size(), 2u);
    EXPECT_TRUE(world.prompts.reports[0].contains("PushButton5_Click at line 100"));
    EXPECT_TRUE(world.prompts.reports[1].contains("PushButton6_Click at line 100"));
    EXPECT_EQ(world.stored("1_Root_1"), "<absent>");
}

TEST_F(TaskCommandsTest, ClearAllTasksStoresAnEmptyListForTheSelectedCategoryOnly)
{
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^");
    world.store.SaveSetting("2_Sublist_2", stored({D}));
    Form1& f = startWith({A, B});
    f.PushButton7->click();
    EXPECT_EQ(f.ListView1->count(), 0);
    EXPECT_EQ(world.stored("1_Root_1"), "");
    EXPECT_EQ(world.stored("2_Sublist_2"), stored({D}));

    world.store.SaveSetting("1_Root_1", "stale");
    f.PushButton7->click();  // on an empty list too
    EXPECT_EQ(world.stored("1_Root_1"), "");
}

TEST_F(TaskCommandsTest, AFullCategoryTakesNoMoreTasksAndIsStoredWhole)
{
    Form1& f = start();
    {
        ListView::Bulk bulk(*f.ListView1);
        TaskListModel& model = f.ListView1->rows();
        for (int i = 0; i < MaxTasksPerCategory - 1; ++i) {
            const int row = model.append(QString::number(i));
            for (int cell = 1; cell < 6; ++cell)
                model.setSubItem(row, cell, QString());
        }
    }
    inEditor([](Form2& editor) {
        editor.Text1->setText("the last one that fits");
        editor.PushButton5->click();
    });
    f.PushButton8->click();
    ASSERT_EQ(f.ListView1->count(), MaxTasksPerCategory);
    EXPECT_TRUE(world.prompts.messages.empty());

    f.PushButton8->click();
    EXPECT_EQ(world.prompts.modalCount, 1);
    EXPECT_EQ(f.ListView1->count(), MaxTasksPerCategory);
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.contains("32767")) << world.prompts.messages[0].text.toStdString();

    f.listTask();
    EXPECT_EQ(f.ListView1->count(), MaxTasksPerCategory);
    EXPECT_EQ(f.ListView1->rows().text(MaxTasksPerCategory), "the last one that fits");
    EXPECT_TRUE(world.prompts.reports.empty());
}
