// The habits of a to-do list: a done task seen for what it is, Space to
// mark it, columns that stay as wide as the user made them, the keyboard
// through every control, the notification area's menu, the About box, and
// the names a category keeps.
#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QUndoStack>

#include "core/TaskListFormat.h"
#include "shell/Globals.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/RecordingShell.h"
#include "tests/ui/Widgets.h"
#include "ui/main/FindWindow.h"

using namespace brindlemark;

namespace {

const QStringList Open{"Alpha", "High", "Work", "12/1/2026", "first", ""};
const QStringList Done{"Bravo", "Low", "Idea", "", "", "Done"};

// The darkest grey level of a row's task cell, and whether a line runs
// through it: a run of text-coloured pixels on one pixel row longer than
// any letter is wide.
struct CellInk {
    int darkest = 255;
    int longestRun = 0;
};

CellInk inkOf(ListView& list, int row)
{
    const QImage shot = list.viewport()->grab().toImage();
    const QRect cell = list.visualRect(list.rows().index(row - 1, 0)).intersected(shot.rect());
    const int background = qGray(shot.pixel(cell.right() - 2, cell.center().y()));
    CellInk ink;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        int run = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const int grey = qGray(shot.pixel(x, y));
            ink.darkest = std::min(ink.darkest, grey);
            run = grey < background - 40 ? run + 1 : 0;
            ink.longestRun = std::max(ink.longestRun, run);
        }
    }
    return ink;
}

}  // namespace

class ListHabitsTest : public Form1Test {
protected:
    Form1& startWith(const std::vector<QStringList>& tasks)
    {
        world.store.SaveSetting("Date Format", "M/d/yyyy");
        world.store.SaveSetting("1_Root_1", storedRows(tasks));
        return start();
    }

    QAction* action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }

    // The texts of a menu's entries, with the keys they name.
    static QStringList entries(const QMenu& menu)
    {
        QStringList out;
        for (const QAction* a : menu.actions())
            if (!a->isSeparator())
                out << a->text() + (a->shortcut().isEmpty() ? QString() : "\t" + a->shortcut().toString());
        return out;
    }
};

TEST_F(ListHabitsTest, ADoneTaskIsStruckThroughAndDimmedWhereItStands)
{
    Form1& f = startWith({Open, Done, Open});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The list has the focus, so its selected row would look alike: none is.
    ListView1(f)->selectionModel()->clear();

    const CellInk open = inkOf(*ListView1(f), 1);
    const CellInk done = inkOf(*ListView1(f), 2);
    EXPECT_LT(open.darkest, 80);
    EXPECT_GT(done.darkest, 100) << "a done task's text is drawn in the disabled colour";
    EXPECT_GT(done.longestRun, 30) << "a line runs through a done task";
    EXPECT_LT(open.longestRun, 20);
    // The columns stay where they are.
    EXPECT_EQ(ListView1(f)->columnWidth(0), 147);
    EXPECT_EQ(ListView1(f)->columnWidth(5), 1);
}

TEST_F(ListHabitsTest, SpaceMarksTheSelectedTaskDoneAndBackAsOneStepEach)
{
    Form1& f = startWith({Open, Done});
    ListView1(f)->select(1);
    f.updateCommands();
    EXPECT_EQ(action("actMarkDone")->text(), "Mark Done\tSpace");

    QTest::keyClick(ListView1(f), Qt::Key_Space);
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({{"Alpha", "High", "Work", "12/1/2026", "first", "Done"}, Done}));
    EXPECT_EQ(f.undoStack()->undoText(), "Mark Done");
    // The row stays selected, and the menu offers the way back.
    EXPECT_EQ(ListView1(f)->selectedIndex(), 1);
    EXPECT_EQ(action("actMarkDone")->text(), "Mark Not Done\tSpace");

    QTest::keyClick(ListView1(f), Qt::Key_Space);
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({Open, Done}));
    EXPECT_EQ(f.undoStack()->undoText(), "Mark Not Done");

    f.undo();
    f.undo();
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({Open, Done}));
    EXPECT_EQ(f.undoStack()->index(), 0);
    // Space searches no row whose text begins with a blank, and the menu's
    // entry does what the key does.
    ListView1(f)->select(2);
    action("actMarkDone")->trigger();
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({Open, {"Bravo", "Low", "Idea", "", "", ""}}));
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(ListHabitsTest, SpaceOnARepeatingTaskMovesItToItsNextDayAsEditTaskDoes)
{
    world.clock.current = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    world.store.SaveSetting("1_Root_1 Repeats", "FREQ=MONTHLY");
    Form1& f = startWith({{"Rent", "High", "Home", "12/31/2026", "", ""}});
    ListView1(f)->select(1);
    QTest::keyClick(ListView1(f), Qt::Key_Space);
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({{"Rent", "High", "Home", "1/31/2027", "", ""}}));
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_EQ(world.prompts.messages[0].text, "Next due 31 Jan 2027");
    f.undo();
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({{"Rent", "High", "Home", "12/31/2026", "", ""}}));
}

TEST_F(ListHabitsTest, ColumnWidthsAreTheStoredOnesOrTheListsOwn)
{
    const struct {
        const char* name;
        std::optional<std::string> stored;
        std::vector<int> pixels;
    } cases[] = {
        {"no key", std::nullopt, {147, 80, 80, 80, 1, 1}},
        {"dragged wider", "3000;1200;1500;1200;900;15", {200, 80, 100, 80, 60, 1}},
        {"unreadable", "3000;1200", {147, 80, 80, 80, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            world.store.SaveSetting("Column Widths", *c.stored);
        else
            world.store.RemoveSettingIf("Column Widths", world.store.read("Column Widths"));
        Form1& f = start();
        std::vector<int> pixels;
        for (int column = 0; column < TaskFieldCount; ++column)
            pixels.push_back(ListView1(f)->columnWidth(column));
        EXPECT_EQ(pixels, c.pixels);
        form.reset();
    }
}

TEST_F(ListHabitsTest, AColumnTheUserDragsKeepsItsWidthAndTheOthersTheirTwips)
{
    Form1& f = startWith({Open});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QHeaderView& header = *ListView1(f)->header();
    // Widths the program sets are not kept.
    EXPECT_EQ(world.store.read("Column Widths"), std::nullopt);

    const int edge = header.sectionViewportPosition(0) + header.sectionSize(0) - 1;
    const int y = header.height() / 2;
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 40, y), header.viewport()->mapToGlobal(QPointF(edge + 40, y)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header.viewport(), &move);
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));

    EXPECT_EQ(ListView1(f)->columnWidth(0), 187);
    // The one-twip columns stay one twip, not the pixel they are drawn as.
    EXPECT_EQ(world.store.read("Column Widths"), "2805;1200;1200;1200;1;1");
    EXPECT_EQ(f.undoStack()->count(), 0);
}

TEST_F(ListHabitsTest, TabGoesThroughEveryControlAndThePaneWithTheFocusShowsIt)
{
    Form1& f = startWith({Open});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);

    const QStringList expected{"ListView1", "tvFolders", "Text1", "PushButton8", "PushButton1", "PushButton9",
        "PushButton2", "PushButton3", "PushButton4", "PushButton5", "PushButton6", "PushButton7", "ListView1"};
    ListView1(f)->setFocus();
    QStringList reached{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(reached, expected);

    // Ctrl+Tab is how a tab gets into the scratch pad.
    Text1(f)->setFocus();
    Text1(f)->clear();
    QTest::keyClicks(Text1(f), "a");
    QTest::keyClick(Text1(f), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(Text1(f), "b");
    EXPECT_EQ(Text1(f)->toPlainText(), "a\tb");
    EXPECT_EQ(QApplication::focusWidget(), Text1(f));

    // The selection of the pane the keys go to is in the highlight colour,
    // the other one's in a grey.
    const auto highlight = [](QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Highlight); };
    tvFolders(f)->setFocus();
    EXPECT_EQ(highlight(tvFolders(f)), QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_NE(highlight(ListView1(f)), highlight(tvFolders(f)));
    ListView1(f)->setFocus();
    EXPECT_EQ(highlight(ListView1(f)), QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_NE(highlight(tvFolders(f)), highlight(ListView1(f)));
}

TEST_F(ListHabitsTest, AClickBelowTheCategoriesKeepsTheCategoryOnShowForTheNextCommand)
{
    Form1& f = startWith({Open});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QWidget* below = tvFolders(f)->viewport();
    QTest::mouseClick(below, Qt::LeftButton, {}, QPoint(40, below->height() - 5));
    EXPECT_EQ(tvFolders(f)->selectedItem(), tvFolders(f)->find("1_Root_1"));
    EXPECT_TRUE(tvFolders(f)->hasFocus());
    // Tab on to Add Task, whose Space adds to the category on show.
    world.prompts.onModal([](QDialog& editor) {
        Text1(static_cast<Form2&>(editor))->setText("Next");
        PushButton5(static_cast<Form2&>(editor))->click();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), PushButton8(f));
    QTest::keyClick(PushButton8(f), Qt::Key_Space);
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({Open, {"Next", "Medium", "General", "", "", ""}}));

    // Without any category there is nothing to add to, and nothing fails.
    form.reset();
    world.store.SaveSetting("Tree Nodes", "");
    Form1& g = start();
    g.PushButton8_Click();
    EXPECT_EQ(world.prompts.modalCount, 1);
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(ListHabitsTest, TheMenusNameEveryKeyThatWorks)
{
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^R&D Projects;1_Root_2;^");
    Form1& f = startWith({Open});
    ListView1(f)->select(1);
    f.updateCommands();
    const QStringList list = entries(*f.findChild<QMenu*>("ListView1Menu"));
    EXPECT_TRUE(list.contains("Edit Task\tEnter; F2")) << list.join('|').toStdString();
    EXPECT_TRUE(list.contains("Mark Done\tSpace")) << list.join('|').toStdString();
    EXPECT_TRUE(list.contains("About Brindlemark\tF1")) << list.join('|').toStdString();
    // Move to Category is an entry that shows its key and opens the chooser.
    EXPECT_TRUE(list.contains("Move to Category\tCtrl+Shift+M")) << list.join('|').toStdString();
    EXPECT_EQ(action("actMoveToCategory")->menu(), nullptr);
    const QStringList tree = entries(*f.findChild<QMenu*>("tvFoldersMenu"));
    EXPECT_TRUE(tree.contains("Delete Selected Category (or Sub)\tShift+Del")) << tree.join('|').toStdString();

    // A category's name shows whole in the chooser, "&" and all.
    auto* chooser = f.findChild<QMenu*>("moveToCategoryMenu");
    emit chooser->aboutToShow();
    ASSERT_EQ(chooser->actions().size(), 2);
    EXPECT_EQ(chooser->actions()[1]->text(), "R&&D Projects");
    chooser->actions()[1]->trigger();
    EXPECT_EQ(world.stored("1_Root_2"), storedRows({Open}));
}

// The notification area the window's icon is shown in; the window goes
// before it does.
class TrayMenuTest : public ListHabitsTest {
protected:
    ~TrayMenuTest() override
    {
        form.reset();
        Globals::HiddenInTray = false;
    }

    RecordingShell shell;
};

TEST_F(TrayMenuTest, TheNotificationAreaIconsMenuShowsAddsFindsSyncsAndQuits)
{
    Form1& f = startWith({Open});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::qWait(50);
    ASSERT_NE(shell.iconMenu, nullptr);
    QMenu& menu = *shell.iconMenu;
    const auto shown = [&menu] {
        emit menu.aboutToShow();
        QStringList out;
        for (const QAction* a : menu.actions())
            if (!a->isSeparator() && a->isVisible())
                out << a->text();
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{"Show Brindlemark", "Add Task", "Find...", "Quit"}));
    world.store.SaveSetting("Sync URL", "https://dav.example/tasks/");
    EXPECT_EQ(shown(), (QStringList{"Show Brindlemark", "Add Task", "Find...", "Sync Now", "Quit"}));

    // From a window hidden in the notification area, Add Task brings it
    // back and opens the editor there.
    f.hide();
    world.prompts.onModal([](QDialog& editor) {
        Text1(static_cast<Form2&>(editor))->setText("From the tray");
        PushButton5(static_cast<Form2&>(editor))->click();
    });
    f.findChild<QAction*>("actTrayAddTask")->trigger();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(world.stored("1_Root_1"), storedRows({Open, {"From the tray", "Medium", "General", "", "", ""}}));

    f.findChild<QAction*>("actTrayFind")->trigger();
    ASSERT_NE(f.findChild<FindWindow*>(), nullptr);
    EXPECT_TRUE(f.findChild<FindWindow*>()->isVisible());

    // Quit closes as the window's close box does: the tree is stored.
    f.findChild<QAction*>("actTrayQuit")->trigger();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(world.stored("Tree Nodes"), "Work;1_Root_1;^Home;1_Root_2;^Other;1_Root_3;^");
}

TEST_F(ListHabitsTest, F1TellsTheVersionLicenceAndWhereTheDataAndTheReadmeAre)
{
    Form1& f = startWith({Open});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(&f, Qt::Key_F1);
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_EQ(world.prompts.messages[0].title, "About Brindlemark");
    const QString text = world.prompts.messages[0].text;
    EXPECT_TRUE(text.contains("All rights reserved")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(world.store.location()))) << text.toStdString();
    EXPECT_TRUE(text.contains("README.md")) << text.toStdString();
}

TEST_F(ListHabitsTest, ARestoredCategoryIsOfferedTheNameItHad)
{
    world.store.SaveSetting("Tree Nodes", "Work;1_Root_1;^R&D Projects;1_Root_2;^");
    world.store.SaveSetting("1_Root_2", storedRows({Open}));
    Form1& f = start();
    select("1_Root_2");
    f.PushButton4_Click();
    f.openFind();
    world.prompts.answerInput("R&D Projects");
    emit f.findChild<FindWindow*>()->restoreRequested("1_Root_2");
    ASSERT_EQ(world.prompts.inputs.size(), 1u);
    EXPECT_EQ(world.prompts.inputs[0].defaultText, "R&D Projects");
    EXPECT_EQ(world.stored("Tree Nodes"), "Work;1_Root_1;^R&D Projects;1_Root_2;^");
}
