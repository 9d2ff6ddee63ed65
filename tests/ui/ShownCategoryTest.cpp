// Whatever moves the tree's selection, the label, the list and the key the
// next task command stores under name the same category.
#include <QMenu>
#include <QTest>
#include <QUndoStack>

#include "core/TaskListFormat.h"
#include "core/TaskUids.h"
#include "sync/SyncState.h"
#include "tests/sync/FakeCalDav.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"
#include "ui/main/FindWindow.h"
#include "ui/session/SyncControl.h"

using namespace brindlemark;

namespace {

// Four nodes in Work, Calls, Home, Other order; Calls names 1_Root_1 in its third field. Down from
// Work therefore reaches 2_Sublist_2, and End reaches 1_Root_4.
const std::string Tree = "Work;1_Root_1;^Calls;2_Sublist_2;1_Root_1^Home;1_Root_3;^Other;1_Root_4;^";

}  // namespace

class ShownCategoryTest : public Form1Test {
public:
    // Every node's list is saved before start(), so the form loads with them. The wait for an
    // active window lets the mouse and key clicks that follow reach the tree.
    Form1& startFilled()
    {
        world.store.SaveSetting(TreeNodesKey, Tree);
        world.store.SaveSetting("1_Root_1", storedTasks({"Work task"}));
        world.store.SaveSetting("2_Sublist_2", storedTasks({"Call Bob"}));
        world.store.SaveSetting("1_Root_3", storedTasks({"Home only task"}));
        world.store.SaveSetting("1_Root_4", storedTasks({"Other task", "Second other"}));
        Form1& f = start();
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // The table's lambdas are not members, so they reach the fake world through this.
    FakeWorld& fake() { return world; }

    // The point clicked is the centre of the node's visual rectangle in the tree.
    QPoint centreOf(const QString& key) const
    {
        TreeView* tree = tvFolders(*form);
        return tree->visualItemRect(tree->find(key)).center();
    }

    // A right click may open the tree's menu; hiding every QMenu afterwards leaves the window as
    // Esc would.
    void clickNode(const QString& key, Qt::MouseButton button)
    {
        QTest::mouseClick(tvFolders(*form)->viewport(), button, {}, centreOf(key));
        // The tree's menu, if it opened, closed as Esc closes it.
        for (QMenu* menu : form->findChildren<QMenu*>())
            menu->hide();
    }

    // The answer is queued before the click, because PushButton2_Click prompts for the name.
    void addCategoryNamed(const QString& name)
    {
        world.prompts.answerInput(name);
        form->PushButton2_Click();
    }

    // The label, the rows and where Add Task stores agree with the node
    // selected; every other list is left as it was.
    void expectOneCategoryShown(const char* how)
    {
        SCOPED_TRACE(how);
        const TreeView::Node* node = tvFolders(*form)->selectedItem();
        ASSERT_NE(node, nullptr);
        const std::string key = TreeView::key(node).toStdString();
        EXPECT_EQ(Label1(*form)->text(), "Task(s) for [" + TreeView::text(node) + "]");
        // The stored list is read before Add Task, so the appended record can be checked against
        // it.
        const std::string before = world.store.GetSetting(key, "");
        std::vector<std::string> listed;
        for (const QStringList& row : rows())
            listed.push_back(row[0].toStdString());
        std::vector<std::string> storedTexts;
        // Empty records are skipped; only the FieldTask text of each one is compared with the
        // first column of the rows.
        for (const std::string& record : splitTaskRecords(before))
            if (!record.empty())
                storedTexts.push_back(splitTaskFields(record).at(FieldTask));
        EXPECT_EQ(listed, storedTexts);

        // 1_Root_5 is the key Add Category creates. "<absent>" tells a missing setting from an
        // empty one, so a list written where none existed is caught.
        std::map<std::string, std::string> others;
        for (const char* other : {"1_Root_1", "2_Sublist_2", "1_Root_3", "1_Root_4", "1_Root_5"})
            if (other != key)
                others[other] = world.store.GetSetting(other, "<absent>");
        // When PushButton8_Click opens the editor, this fills Text1 and clicks PushButton5 in it.
        world.prompts.onModal([](QDialog& dialog) {
            Text1(static_cast<Form2&>(dialog))->setText("Added");
            PushButton5(static_cast<Form2&>(dialog))->click();
        });
        form->PushButton8_Click();
        std::string expected = before;
        // The expected record is the entered text with Medium and General as the other filled
        // fields.
        appendTaskRecord(expected, {"Added", "Medium", "General", "", "", ""});
        EXPECT_EQ(world.store.GetSetting(key, ""), expected);
        for (const auto& [other, value] : others)
            EXPECT_EQ(world.store.GetSetting(other, "<absent>"), value) << other;
    }
};

// how names the case in traces and test names. A null selected means only the agreement of label,
// list and store is checked.
struct SelectionMove {
    const char* how;
    void (*act)(ShownCategoryTest&, Form1&);
    const char* selected;  // nothing: whichever the tree selects
};

// This gives gtest a readable parameter name in its output.
void PrintTo(const SelectionMove& move, std::ostream* os)
{
    *os << move.how;
}

class EveryWayTheSelectionMoves : public ShownCategoryTest, public testing::WithParamInterface<SelectionMove> {};

TEST_P(EveryWayTheSelectionMoves, ShowsTheSelectedCategoryAndAddTaskStoresThere)
{
    // GIVEN a window showing Work, its first category
    Form1& f = startFilled();
    ASSERT_EQ(Label1(f)->text(), "Task(s) for [Work]");
    // WHEN
    GetParam().act(*this, f);
    // Queued signals from the act are delivered before the checks.
    QCoreApplication::processEvents();
    // THEN
    if (GetParam().selected) {
        EXPECT_EQ(TreeView::key(tvFolders(f)->selectedItem()), QString::fromUtf8(GetParam().selected));
    }
    expectOneCategoryShown(GetParam().how);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryWayTheSelectionMoves,
    testing::Values(
        SelectionMove{"left click", [](ShownCategoryTest& s, Form1&) { s.clickNode("1_Root_3", Qt::LeftButton); },
            "1_Root_3"},
        SelectionMove{"right click, then Esc",
            [](ShownCategoryTest& s, Form1&) { s.clickNode("1_Root_3", Qt::RightButton); }, "1_Root_3"},
        SelectionMove{"left click on the category shown",
            [](ShownCategoryTest& s, Form1&) { s.clickNode("1_Root_1", Qt::LeftButton); }, "1_Root_1"},
        SelectionMove{"Down arrow", [](ShownCategoryTest&, Form1& f) {
            tvFolders(f)->setFocus();
            QTest::keyClick(tvFolders(f), Qt::Key_Down);
        }, "2_Sublist_2"},
        SelectionMove{"End key", [](ShownCategoryTest&, Form1& f) {
            tvFolders(f)->setFocus();
            QTest::keyClick(tvFolders(f), Qt::Key_End);
        }, "1_Root_4"},
        SelectionMove{"a Find result chosen", [](ShownCategoryTest&, Form1& f) {
            f.openFind();
            // The signal is emitted directly, as FindWindow would when a result is picked.
            emit f.findChild<FindWindow*>()->chosen(QStringLiteral("1_Root_4"), 2);
        }, "1_Root_4"},
        SelectionMove{"undo of a change to another category", [](ShownCategoryTest& s, Form1& f) {
            s.clickNode("1_Root_3", Qt::LeftButton);
            // The change is made while Home is selected; undo after Work is selected must bring
            // Home back into view.
            f.PushButton7_Click();
            s.clickNode("1_Root_1", Qt::LeftButton);
            f.undo();
        }, "1_Root_3"},
        SelectionMove{"redo of a change to another category", [](ShownCategoryTest& s, Form1& f) {
            s.clickNode("1_Root_3", Qt::LeftButton);
            f.PushButton7_Click();
            f.undo();
            // The right click selects Work before the redo, so redo too must move the selection to
            // Home.
            s.clickNode("1_Root_1", Qt::RightButton);
            f.redo();
        }, "1_Root_3"},
        SelectionMove{"the tree reloaded after another program changed it", [](ShownCategoryTest& s, Form1&) {
            // The stored tree changes behind the form's back, with Home now first.
            s.fake().store.SaveSetting(TreeNodesKey, "Home;1_Root_3;^Work;1_Root_1;^Other;1_Root_4;^");
            // The next tree command meets the change and shows the store.
            s.addCategoryNamed("Mine");
        }, "1_Root_3"},
        SelectionMove{"Add To Do Category", [](ShownCategoryTest& s, Form1&) { s.addCategoryNamed("New"); },
            "1_Root_5"},
        SelectionMove{"Add To Do Subcategory", [](ShownCategoryTest& s, Form1& f) {
            // The right click selects Home, so the new subcategory goes under it and gets key
            // 2_Sublist_5.
            s.clickNode("1_Root_3", Qt::RightButton);
            s.fake().prompts.answerInput("Under Home");
            f.PushButton3_Click();
        }, "2_Sublist_5"},
        SelectionMove{"Delete Selected Category (or Sub)", [](ShownCategoryTest& s, Form1& f) {
            s.clickNode("1_Root_3", Qt::RightButton);
            // A true answer confirms the delete prompt. Which node is selected afterwards is left
            // to the tree.
            s.fake().prompts.askAnswers.push_back(true);
            f.PushButton4_Click();
        }, nullptr}));

// A sync that changes the tree builds it again from the store; the
// category shown stays shown with what sync stored in it.
TEST_F(ShownCategoryTest, ASyncThatChangesTheTreeKeepsTheShownCategoryInStep)
{
    FakeCalDav server;
    FakeSecretStore secrets;
    // The password is stored under the key built from the server URL and user, so sync can sign in
    // without a prompt.
    secrets.secrets[syncPasswordKey(server.url(), QStringLiteral("me"))] = QStringLiteral("pw");
    world.context.secrets = &secrets;
    world.store.SaveSetting(SyncUrlKey, server.url().toStdString());
    world.store.SaveSetting(SyncUserKey, "me");
    world.store.SaveSetting("1_Root_3 UIDs", "");
    Form1& f = startFilled();
    clickNode("1_Root_3", Qt::RightButton);
    // The wait lasts until a sync control exists, is idle and the title reports "synced". Only
    // then is the server changed, so the next sync is the one that meets the new task.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.syncControl() && !f.syncControl()->running()
                                             && f.windowTitle().contains("synced"); }, 10000))
        << f.windowTitle().toStdString();

    // GIVEN another client put a task in a new category
    server.put("/c/u-new.ics",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VTODO\r\nUID:u-new\r\n"
        "SUMMARY:From elsewhere\r\nCATEGORIES:Errands\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    // WHEN
    f.syncNow();
    // A fifth node means the sync added the Errands category to the tree.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tvFolders(f)->count() == 5; }, 10000));
    // The tree can change before the sync ends, so the check waits for it to finish before reading
    // the store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.syncControl()->running(); }, 10000));
    // THEN
    EXPECT_EQ(TreeView::key(tvFolders(f)->selectedItem()), "1_Root_3");
    expectOneCategoryShown("sync");
}
