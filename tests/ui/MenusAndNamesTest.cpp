// What the main window's buttons, context menus and controls tell the user
// and a screen reader about the commands.
#include <QAccessible>
#include <QAction>
#include <QMenu>

#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"

using namespace brindlemark;

// The fixture adds a window started over a store that already holds a category tree, task types
// and three task lists.
class MenusAndNamesTest : public Form1Test {
protected:
    Form1& startFilled()
    {
        // Each category is stored as name;key;parent key and ends with "^". Work and Home have an
        // empty parent, so they are roots. Calls sits under Work, and Deep sits under Calls.
        world.store.SaveSetting("Tree Nodes",
            "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Deep;3_Sublist_3;2_Sublist_2^Home;1_Root_4;^");
        world.store.SaveSetting("Task Types", "General;Idea;Personal;Work;");
        // Only Work, Calls and Deep get stored task lists; Home's key is never written.
        world.store.SaveSetting("1_Root_1", storedTasks({"Alpha", "Bravo", "Charlie"}));
        world.store.SaveSetting("2_Sublist_2", storedTasks({"Call Bob"}));
        world.store.SaveSetting("3_Sublist_3", storedTasks({"Deep down"}));
        return start();
    }
};

TEST_F(MenusAndNamesTest, TheButtonsTooltipsNameTheirKeys)
{
    Form1& f = startFilled();
    // The tooltip names the key in parentheses after the command. For PushButton1 and PushButton4
    // the checks below test only that the key appears, not the whole text.
    EXPECT_EQ(PushButton8(f)->toolTip(), "Add Task (Ctrl+N)");
    EXPECT_EQ(PushButton9(f)->toolTip(), "Delete Task (Delete)");
    EXPECT_EQ(PushButton5(f)->toolTip(), "Move Up (Alt+Up)");
    EXPECT_EQ(PushButton2(f)->toolTip(), "Add To Do Category (Ctrl+Shift+N)");
    EXPECT_EQ(PushButton3(f)->toolTip(), "Add To Do Subcategory (Ctrl+Alt+N)");
    EXPECT_TRUE(PushButton1(f)->toolTip().contains("F2"));
    EXPECT_TRUE(PushButton4(f)->toolTip().contains("Shift+Delete"));
}

TEST_F(MenusAndNamesTest, TheContextMenusOfferEachCommandOnlyWhereItCanAct)
{
    Form1& f = startFilled();
    const auto* listMenu = f.findChild<QMenu*>("ListView1Menu");
    const auto* treeMenu = f.findChild<QMenu*>("tvFoldersMenu");
    ASSERT_TRUE(listMenu && treeMenu);
    // The helper collects the texts of enabled entries in menu order, leaving out separators.
    // Visibility is not checked, so a hidden action that is enabled still counts.
    const auto enabled = [](const QMenu* menu) {
        QStringList on;
        for (const QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled())
                on << a->text().section(QLatin1Char('\t'), 0, 0);  // without the key a menu names
        return on;
    };

    // Row 1 is Alpha, the first of three. Move Up is missing from the expected list because
    // nothing lies above it, while Move Down is there. Undo and Redo are missing because no
    // command has run yet.
    ListView1(f)->select(1);
    // The window's commands are refreshed by hand after the selection changes, before the menus
    // are read.
    f.updateCommands();
    const QStringList always{"Find...", "Export...", "Import...", "Sync...", "About Brindlemark"};
    const QStringList organise{"Move to Category", "Sort Tasks", "Repeat", "Hide Done Tasks"};
    EXPECT_EQ(enabled(listMenu),
        (QStringList{"Add Task", "Edit Task", "Delete Task", "Move Down", "Clear All Tasks", "Mark Done"} + organise + always));
    EXPECT_EQ(enabled(treeMenu),
        (QStringList{"Add To Do Category", "Add To Do Subcategory", "Delete Selected Category (or Sub)"}));

    ListView1(f)->select(3);
    f.PushButton7_Click();
    // With the list emptied, only Add Task, Hide Done Tasks and the undo entry remain besides the
    // entries that read or export. The undo entry carries the name of the command it would undo.
    EXPECT_EQ(enabled(listMenu), (QStringList{"Add Task", "Hide Done Tasks", "Undo Clear All Tasks"} + always));

    f.undo();
    f.updateCommands();
    // Row 3, Charlie, is the last row once the undo puts the list back, so Move Up is offered and
    // Move Down is not. Redo now appears, named for the undone command.
    ListView1(f)->select(3);
    EXPECT_EQ(enabled(listMenu),
        (QStringList{"Add Task", "Edit Task", "Delete Task", "Move Up", "Clear All Tasks", "Mark Done"} + organise
            + QStringList{"Redo Clear All Tasks"} + always));

    // A read-only store offers nothing that stores.
    form.reset();
    // The first window was destroyed first. The fake store is told it cannot be written before
    // start() builds a new window over it.
    world.store.writeProblemText = "the file cannot be changed";
    Form1& g = start();
    g.updateCommands();
    // Finding and exporting only read.
    EXPECT_EQ(enabled(g.findChild<QMenu*>("ListView1Menu")), (QStringList{"Find...", "Export...", "About Brindlemark"}));
    EXPECT_TRUE(enabled(g.findChild<QMenu*>("tvFoldersMenu")).isEmpty());
}

TEST_F(MenusAndNamesTest, ScreenReadersHearANameForEveryControl)
{
    Form1& f = startFilled();
    // Both helpers go through Qt's accessibility interface, as a screen reader does, instead of
    // reading widget properties.
    const auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    const auto description = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    EXPECT_EQ(name(tvFolders(f)), "Categories");
    EXPECT_EQ(name(ListView1(f)), "Tasks of the selected category");
    EXPECT_EQ(name(Text1(f)), "Temporary Scratch Pad");
    for (PushButton* b : {PushButton1(f), PushButton2(f), PushButton3(f), PushButton4(f), PushButton5(f),
             PushButton6(f), PushButton7(f), PushButton8(f), PushButton9(f)}) {
        // The expected name is the button's text with runs of whitespace turned into single spaces
        // and the ends trimmed, so a caption broken over two lines is compared as one line.
        EXPECT_EQ(name(b), b->text().simplified());
        // The object name is printed on failure to show which of the nine buttons has no
        // description.
        EXPECT_FALSE(description(b).isEmpty()) << b->objectName().toStdString();
    }

    bool checked = false;
    // The handler runs when Add Task opens its modal editor. The flag shows that it ran; without
    // it, a dialog that never opened would let every check inside be skipped while the test
    // passed.
    world.prompts.onModal([&](QDialog& dialog) {
        auto& editor = static_cast<Form2&>(dialog);
        EXPECT_EQ(name(Text1(editor)), "Task");
        // On Linux a list box's name is its text; the label it is
        // announced with is its label relation.
        const auto labelOf = [](QWidget* w) {
            const auto relations = QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label);
            // Each relation is a pair of an accessibility interface and a relation kind. The
            // interface of the first pair is the labelling widget, and its name is the label text
            // with its colon.
            return relations.isEmpty() ? QString() : relations.first().first->text(QAccessible::Name);
        };
        EXPECT_EQ(Combo1(editor)->accessibleName(), "Priority");
        EXPECT_EQ(labelOf(Combo1(editor)), "Priority:");
        EXPECT_EQ(Combo2(editor)->accessibleName(), "Type");
        EXPECT_EQ(labelOf(Combo2(editor)), "Type:");
        EXPECT_EQ(name(Check2(editor)), "Use Due Date");
        EXPECT_EQ(name(DTPicker1(editor)), "Due date");
        EXPECT_EQ(name(Text2(editor)), "Notes");
        EXPECT_EQ(name(Check3(editor)), "This task is Done");
        checked = true;
        // The editor is rejected, so no task is added.
        editor.reject();
    });
    f.PushButton8_Click();
    EXPECT_TRUE(checked);
}
