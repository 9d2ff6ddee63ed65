/*
 * Opens the task editor against a list of its own and a fake world, and checks the defaults set by
 * Form_Load, the layout, the due-date status, what OK writes into the list and when OK refuses.
 * The fixture hands the editor the list's rows, a function returning the selected row, and a
 * recorder for each row the editor asks to show afterwards, so a test can read exactly which row
 * was touched. The task types live in the store as one string with a ";" after each type, and
 * several tests follow them from opening to Cancel, OK or the close box.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "tests/ui/TestSupport.h"
#include "ui/controls/DatePicker.h"
#include "ui/controls/ListView.h"
#include "ui/controls/MousePointer.h"
#include "ui/controls/PushButton.h"
#include "ui/editor/Form2.h"
#include "tests/ui/Widgets.h"

namespace {

// The opening test compares the picker with this day without setting the clock, so it must match
// the day the fake clock gives by default.
const QDate Today(2026, 12, 10);

QStringList entries(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

}  // namespace

// An editor over a task list of its own; the scratch-pad calls are recorded.
class Form2Test : public testing::Test {
protected:
    // The editor writes six cells per row, so the list gets the same six headers the main window
    // uses.
    Form2Test()
    {
        for (const char* h : {"Task", "Priority", "Type", "Due Date", "Notes", "Done"})
            list.addColumn(h);
    }

    Form2& open()
    {
        // The selected-row function is called whenever the editor needs the row, and each row the
        // editor asks to show is appended to itemClicks.
        editor = std::make_unique<Form2>(
            world.context, list.rows(), [this] { return list.selectedRow(); },
            [this](int row) { itemClicks.push_back(row); });
        editor->Form_Load();
        return *editor;
    }

    QStringList row(int index) const
    {
        QStringList out;
        for (int cell = 0; cell < brindlemark::TaskFieldCount; ++cell)
            out << list.rows().subItem(index, cell);
        return out;
    }

    void addRow(const QStringList& cells)
    {
        // add returns the new row's number, which is used to fill its other five cells.
        const int i = list.add(cells[0]);
        for (int cell = 1; cell < brindlemark::TaskFieldCount; ++cell)
            list.rows().setSubItem(i, cell, cells[cell]);
    }

    FakeWorld world;
    ListView list;
    std::vector<int> itemClicks;
    std::unique_ptr<Form2> editor;
};

TEST_F(Form2Test, OpensAsAddTaskWithTheLoadStepsDefaults)
{
    Form2& f = open();
    EXPECT_EQ(f.windowTitle(), "Add Task");
    EXPECT_EQ(entries(*Combo1(f)), (QStringList{"Highest", "High", "Medium", "Low", "Lowest"}));
    EXPECT_EQ(Combo1(f)->currentText(), "Medium");
    EXPECT_EQ(entries(*Combo2(f)), (QStringList{"General", "Idea", "Personal", "Work"}));
    EXPECT_EQ(Combo2(f)->currentText(), "General");
    EXPECT_EQ(DTPicker1(f)->value(), Today);
    EXPECT_FALSE(Check2(f)->isChecked());
    EXPECT_FALSE(Check3(f)->isChecked());
    // The status label starts hidden because the due date is off, but it already holds today's
    // text.
    EXPECT_TRUE(lblStatus(f)->isHidden());
    EXPECT_EQ(lblStatus(f)->text(), "Today");
    EXPECT_TRUE(Text1(f)->text().isEmpty());
    // The dialog's background is the palette's button colour, not its window colour.
    EXPECT_EQ(f.palette().color(QPalette::Window), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(world.stored("Task Types"), "<absent>");  // the default is not written at opening
}

TEST_F(Form2Test, ControlsSitInTheirPlaces)
{
    Form2& f = open();
    EXPECT_EQ(f.size(), QSize(520, 316));
    const struct {
        const char* name;
        QRect geometry;
        QString caption;
    } placed[] = {
        {"Label1_0", {12, 12, 31, 15}, "Task:"},
        {"Text1", {60, 8, 452, 25}, {}},
        {"Label1_1", {12, 44, 44, 15}, "Priority:"},
        {"Combo1", {60, 40, 166, 23}, {}},
        {"Label1_2", {12, 76, 30, 15}, "Type:"},
        {"Combo2", {60, 72, 261, 23}, {}},
        {"PushButton8", {328, 74, 79, 23}, "Add Type"},
        {"PushButton1", {416, 74, 96, 23}, "Delete Type"},
        {"Check2", {60, 96, 112, 25}, "Use Due Date:"},
        {"Check3", {184, 96, 139, 25}, "This task is Done:"},
        {"DTPicker1", {60, 128, 106, 25}, {}},
        {"Label1_3", {12, 180, 36, 15}, "Notes:"},
        {"Text2", {60, 176, 452, 97}, {}},
        {"PushButton5", {345, 280, 79, 27}, "OK"},
        {"PushButton4", {432, 280, 80, 27}, "Cancel"},
    };
    for (const auto& p : placed) {
        auto* widget = f.findChild<QWidget*>(p.name);
        ASSERT_TRUE(widget) << p.name;
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), p.caption) << p.name;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), p.caption) << p.name;
        }
    }
    EXPECT_EQ(PushButton5(f)->font().pointSizeF(), 11.25);
    EXPECT_TRUE(f.font().bold());
    EXPECT_EQ(lblStatus(f)->palette().color(QPalette::WindowText), QColor(Qt::blue));

    // The tab order, read from the focus chain with the controls' inner parts left out.
    const QList<QWidget*> expected{Text1(f), Combo1(f), Combo2(f), Check2(f), Check3(f), DTPicker1(f), Text2(f),
        PushButton8(f), PushButton1(f), PushButton5(f), PushButton4(f)};
    QList<QWidget*> chain;
    // Walks the focus chain from the task text, keeping each expected widget the first time it is
    // met, until as many are collected as expected.
    for (QWidget* w = Text1(f); chain.size() < expected.size(); w = w->nextInFocusChain())
        if (expected.contains(w) && !chain.contains(w))
            chain << w;
    EXPECT_EQ(chain, expected);
}

TEST_F(Form2Test, TheStatusNamesThePickedDayAgainstToday)
{
    // At the last second of the day the status still counts whole days, not hours.
    world.clock.current = QDateTime(Today, QTime(23, 59, 59));
    Form2& f = open();
    const struct {
        int days;
        const char* status;
    } cases[] = {{1, "Tomorrow"}, {0, "Today"}, {-1, "Expired date"}, {-400, "Expired date"}, {2, "2 days left"},
        {10, "10 days left"}, {0, "Today"}};
    for (const auto& c : cases) {
        DTPicker1(f)->setValue(Today.addDays(c.days));
        EXPECT_EQ(lblStatus(f)->text(), c.status) << c.days;
    }
    // Ticking Use Due Date shows the status, and unticking hides it again.
    Check2(f)->click();
    EXPECT_TRUE(lblStatus(f)->isVisibleTo(&f));
    Check2(f)->click();
    EXPECT_FALSE(lblStatus(f)->isVisibleTo(&f));
}

TEST_F(Form2Test, OkAppendsTheTaskAsTypedAndColoursItsDueDate)
{
    const struct {
        const char* name;
        bool useDueDate;
        int dueDays;
        QString dueText;
        QColor colour;
    } cases[] = {
        {"yesterday", true, -1, "12/9/2026", Qt::red},
        {"today", true, 0, "12/10/2026", Qt::black},
        {"tomorrow", true, 1, "12/11/2026", Qt::black},
        {"no due date, picker moved", false, -5, "", QColor()},
    };
    for (const auto& c : cases) {
        list.clear();
        Form2& f = open();
        // Leading and trailing blanks are kept in the stored text; only a text of blanks alone is
        // refused.
        Text1(f)->setText("  Call the bank  ");
        Combo1(f)->setCurrentText("Highest");
        Combo2(f)->setCurrentText("Work");
        Check2(f)->setChecked(c.useDueDate);
        DTPicker1(f)->setValue(Today.addDays(c.dueDays));
        Check3(f)->setChecked(true);
        Text2(f)->setPlainText("line one\nline two");
        // OK appends one row of six cells, with Done when the done box is ticked, and accepts the
        // dialog.
        PushButton5(f)->click();

        ASSERT_EQ(list.count(), 1) << c.name;
        EXPECT_EQ(row(1), (QStringList{"  Call the bank  ", "Highest", "Work", c.dueText, "line one\nline two", "Done"}))
            << c.name;
        EXPECT_EQ(list.rows().dueDateColor(1), c.colour) << c.name;
        EXPECT_EQ(f.result(), QDialog::Accepted) << c.name;
    }
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(Form2Test, OkInAddModeKeepsTheSelectionAndShowsItsNotes)
{
    addRow({"first", "Low", "Idea", "", "first notes", ""});
    // A selected row with notes, to see that the selection survives an add.
    list.select(1);
    Form2& f = open();
    Text1(f)->setText("second");
    PushButton5(f)->click();
    ASSERT_EQ(list.count(), 2);
    // The new row gets the defaults: Medium, General, no due date, no notes and not done.
    EXPECT_EQ(row(2), (QStringList{"second", "Medium", "General", "", "", ""}));
    EXPECT_EQ(list.selectedIndex(), 1);
    // After adding, the editor asks for the selected row to be shown, not the new one, so the
    // first row's notes stay in view.
    EXPECT_EQ(itemClicks, std::vector<int>{1});
}

TEST_F(Form2Test, OkInEditModeRewritesTheSelectedRow)
{
    addRow({"old", "Low", "Idea", "12/1/2026", "old notes", "Done"});
    addRow({"other", "High", "Work", "", "", ""});
    list.rows().setDueDateColor(1, Qt::red);
    list.select(1);
    Form2& f = open();
    // With the title set to Edit Task, OK rewrites the selected row instead of appending.
    f.setWindowTitle("Edit Task");
    Text1(f)->setText("new");
    Combo1(f)->setCurrentText("Lowest");
    Combo2(f)->setCurrentText("Personal");
    Check2(f)->setChecked(false);
    Check3(f)->setChecked(false);
    Text2(f)->setPlainText("");
    PushButton5(f)->click();

    // Every cell is replaced, clearing the date, notes and done mark, and row 2 is untouched.
    EXPECT_EQ(row(1), (QStringList{"new", "Lowest", "Personal", "", "", ""}));
    EXPECT_EQ(row(2), (QStringList{"other", "High", "Work", "", "", ""}));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(itemClicks, std::vector<int>{1});
}

TEST_F(Form2Test, ABlankTaskTextKeepsTheDialogOpenAndChangesNothing)
{
    // An empty text and a blank-only one are both refused without any message.
    for (const char* text : {"", "   "}) {
        Form2& f = open();
        Text1(f)->setText(text);
        PushButton5(f)->click();
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(f.result(), 0);
        EXPECT_EQ(world.stored("Task Types"), "<absent>");  // not unloaded
    }
    EXPECT_TRUE(world.prompts.messages.empty());
}

TEST_F(Form2Test, TextThatWouldSplitTheStoredListIsRefusedWithAMessage)
{
    const struct {
        const char* field;
        const char* separator;
    } cases[] = {{"task text", "My_Separatora12"}, {"task text", "My_Separatora08"}, {"notes", "My_Separatora08"},
        {"type", "My_Separatora12"}};
    for (const auto& c : cases) {
        world.prompts.messages.clear();
        Form2& f = open();
        const QString bad = QStringLiteral("before%1after").arg(c.separator);
        Text1(f)->setText(c.field == std::string("task text") ? bad : "fine");
        if (c.field == std::string("notes"))
            Text2(f)->setPlainText(bad);
        if (c.field == std::string("type"))
            f.setTypeText(bad);
        PushButton5(f)->click();

        EXPECT_EQ(list.count(), 0) << c.field;
        EXPECT_EQ(f.result(), 0) << c.field;
        ASSERT_EQ(world.prompts.messages.size(), 1u) << c.field;
        const QString text = world.prompts.messages[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("The %1 contains \"%2\"").arg(c.field, c.separator)))
            << text.toStdString();
    }
    // A refused OK leaves the stored types untouched.
    EXPECT_EQ(world.stored("Task Types"), "<absent>");
}

TEST_F(Form2Test, EnterPressesOkAndEscapeCancels)
{
    Form2& f = open();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Text1(f)->setFocus();
    QTest::keyClicks(Text1(f), "typed");
    // Return in the task text acts as the OK button.
    QTest::keyClick(Text1(f), Qt::Key_Return);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(f.result(), QDialog::Accepted);

    Form2& g = open();
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QTest::keyClicks(Text1(g), "not kept");
    // Escape closes the dialog as rejected and adds no row.
    QTest::keyClick(Text1(g), Qt::Key_Escape);
    EXPECT_EQ(list.count(), 1);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(g.result(), QDialog::Rejected);
}

TEST_F(Form2Test, CancelAndTheCloseBoxStoreTheTypesAndNothingElse)
{
    Form2& f = open();
    Text1(f)->setText("not kept");
    PushButton4(f)->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(list.count(), 0);
    // Cancel writes the offered types, each followed by ";", even though none was changed.
    EXPECT_EQ(world.stored("Task Types"), "General;Idea;Personal;Work;");

    // A stored list unlike the defaults shows that the close box writes back what it read, not the
    // defaults.
    world.store.SaveSetting("Task Types", "Only;");
    Form2& g = open();
    g.show();
    g.close();
    EXPECT_EQ(world.stored("Task Types"), "Only;");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(Form2Test, TypesAreAddedAsTypedAndDeletedUntilNoneAreLeft)
{
    Form2& f = open();
    // Answers are queued before the clicks, and each click takes the next one.
    for (const char* answer : {"  ", "Idea", "Errands"})
        world.prompts.answerInput(answer);
    for (int i = 0; i < 3; ++i)
        PushButton8(f)->click();
    ASSERT_EQ(world.prompts.inputs.size(), 3u);
    EXPECT_EQ(world.prompts.inputs[0].prompt, "Enter new type: ");
    EXPECT_EQ(world.prompts.inputs[0].title, "Input New Type");
    EXPECT_EQ(world.prompts.inputs[0].defaultText, "");
    // New types are appended as typed, blanks and duplicates included.
    EXPECT_EQ(entries(*Combo2(f)), (QStringList{"General", "Idea", "Personal", "Work", "  ", "Idea", "Errands"}));
    EXPECT_EQ(Combo2(f)->currentText(), "General");  // a new type is not selected

    // A cancelled box adds nothing.
    world.prompts.answerInput("");
    PushButton8(f)->click();
    EXPECT_EQ(Combo2(f)->count(), 7);

    Combo2(f)->setCurrentIndex(1);
    // Deleting the selected type leaves nothing selected.
    PushButton1(f)->click();
    EXPECT_EQ(Combo2(f)->currentIndex(), -1);
    EXPECT_EQ(f.typeText(), "");
    PushButton1(f)->click();  // nothing selected: nothing happens
    // Only the one deletion happened: 7 types less one leaves 6.
    EXPECT_EQ(Combo2(f)->count(), 6);
    // Deletes from the front until the list is empty.
    while (Combo2(f)->count() > 0) {
        Combo2(f)->setCurrentIndex(0);
        PushButton1(f)->click();
    }
    PushButton4(f)->click();
    // With no types left, Cancel stores an empty value, not the defaults.
    EXPECT_EQ(world.stored("Task Types"), "");

    // The next editor has no types; a task saved then has the type "".
    Form2& g = open();
    // An empty stored value is read as no types, unlike an absent one, so the defaults do not come
    // back.
    EXPECT_EQ(Combo2(g)->count(), 0);
    EXPECT_EQ(Combo2(g)->currentIndex(), -1);
    world.prompts.answerInput("Fresh");
    PushButton8(g)->click();
    EXPECT_EQ(Combo2(g)->currentIndex(), -1);  // not even in an empty list
    Text1(g)->setText("typeless");
    // OK with no type selected saves an empty type, and also stores the types, now just Fresh.
    PushButton5(g)->click();
    EXPECT_EQ(row(1)[2], "");
    EXPECT_EQ(world.stored("Task Types"), "Fresh;");
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(Form2Test, ATypeWithASemicolonIsRefusedWithAMessage)
{
    Form2& f = open();
    world.prompts.answerInput("Home;Garden");
    PushButton8(f)->click();
    EXPECT_EQ(Combo2(f)->count(), 4);
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.contains("\"Home;Garden\"")) << world.prompts.messages[0].text.toStdString();
    PushButton4(f)->click();
    EXPECT_EQ(world.stored("Task Types"), "General;Idea;Personal;Work;");
}

TEST_F(Form2Test, StoredTypesAreReadWithoutEmptyPiecesAndWrittenBackWithASemicolonEach)
{
    const struct {
        std::string stored;
        QStringList offered;
        std::string written;
    } cases[] = {
        {";Calls;;Errands;", {"Calls", "Errands"}, "Calls;Errands;"},
        {"Calls", {"Calls"}, "Calls;"},
        {" a ; b ", {" a ", " b "}, " a ; b ;"},
        {";;", {}, ""},
    };
    for (const auto& c : cases) {
        world.store.SaveSetting("Task Types", c.stored);
        Form2& f = open();
        EXPECT_EQ(entries(*Combo2(f)), c.offered) << c.stored;
        // reject() writes the types back just as Cancel does.
        f.reject();
        EXPECT_EQ(world.stored("Task Types"), c.written) << c.stored;
    }
}

TEST_F(Form2Test, AStoreThatFailsNeitherStopsTheEditorNorLosesTheStoredTypes)
{
    world.store.SaveSetting("Task Types", "Mine;");
    // A failed read falls back to the four defaults and shows one message.
    world.store.failReads = true;
    Form2& f = open();
    EXPECT_EQ(entries(*Combo2(f)), (QStringList{"General", "Idea", "Personal", "Work"}));
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    world.store.failReads = false;
    PushButton4(f)->click();
    EXPECT_EQ(world.stored("Task Types"), "Mine;");  // not overwritten by the defaults

    // Now writes fail while OK stores the types.
    world.store.failWrites = true;
    Form2& g = open();
    Text1(g)->setText("kept on screen");
    PushButton5(g)->click();
    // The task still reaches the list and the dialog is accepted; only the types go unstored,
    // which a second message tells.
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(g.result(), QDialog::Accepted);
    ASSERT_EQ(world.prompts.messages.size(), 2u);
    EXPECT_TRUE(world.prompts.messages[1].text.startsWith("The task types could not be stored."));
}

TEST_F(Form2Test, ThePointerIsTheHandOverItsButtons)
{
    Form2& f = open();
    // Sets the pointer to its background style first, so Custom below can only come from the move
    // over the button.
    pointer(f)->overBackground();
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), PushButton8(f)->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(PushButton8(f), &move);
    EXPECT_EQ(pointer(f)->style(), MousePointer::Custom);
}
