// Every question the program asks, answered in its real box with Escape,
// Enter and the title bar's close: each of them gives the question's first
// answer, and where the other answer deletes, the data is kept.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "core/TaskListFormat.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"
#include "ui/main/FindWindow.h"

using namespace brindlemark;

namespace {

// The three ways a person leaves a question box; the test runs every question once with each of
// them.
enum class Way { Escape, Enter, Close };

const char* nameOf(Way way)
{
    // Only for the trace line, so a failure says how its box was answered.
    return way == Way::Escape ? "Escape" : way == Way::Enter ? "Enter" : "the title bar's close";
}

// Answers the next real question box the way a person does.
void answerBy(Way way)
{
    // The callback gets the modal widget; if it is no message box, the assertion ends this
    // callback and records the failure.
    whenModal([way](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "the question is no message box";
        if (way == Way::Close) {
            // Closing the box stands for the title bar's close, so no key is sent.
            box->close();
            return;
        }
        // Keys go where the box has its focus, as on the screen.
        QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
        // Escape and Enter take the same path; only the key differs.
        QTest::keyClick(focus, way == Way::Escape ? Qt::Key_Escape : Qt::Key_Return);
    });
}

const std::string Work = "1_Root_1";
// Two top-level categories, Work and Home, each written as name, key and an empty parent key,
// ended by ^.
const std::string Tree = "Work;1_Root_1;^Home;1_Root_2;^";

struct Question {
    const char* name;
    // The answer Escape, Enter and closing give: the first, safe one.
    const char* given;
    // Runs before the window is made, so Form_Load finds this data already stored.
    std::function<void(FakeWorld&)> fill;
    // Raises the question in a started window.
    std::function<void(FakeWorld&, Form1&)> raise;
    // What that answer must have left.
    std::function<void(FakeWorld&, Form1&, const std::map<std::string, std::string>& before)> kept;
};

void storeUnchanged(FakeWorld& world, Form1&, const std::map<std::string, std::string>& before)
{
    // Compares every key and value, so any write at all, even to an unrelated key, fails.
    EXPECT_EQ(world.store.values(), before);
}

const std::vector<Question>& questions()
{
    // Built once on the first call and reused by all fifteen runs, five questions by three ways.
    static const std::vector<Question> all{
        {"Clear All Tasks with hidden done tasks", "Cancel",
            [](FakeWorld& w) {
                // Alpha is done and Hide Done is on, so the list hides a task, which is what makes
                // Clear All ask.
                w.store.SaveSetting(Work, taskList({{"Alpha", "Medium", "General", "", "", "Done"}, editorTask("Bravo")}));
                w.store.SaveSetting("Hide Done", "1");
            },
            [](FakeWorld&, Form1& f) { f.PushButton7_Click(); },
            [](FakeWorld& w, Form1& f, const auto& before) {
                storeUnchanged(w, f, before);
                // The list is checked as well as the store, so emptying only the view would fail
                // too.
                EXPECT_EQ(ListView1(f)->count(), 2);
            }},
        {"Closing with changes not yet stored", "Wait", [](FakeWorld&) {},
            [](FakeWorld& w, Form1& f) {
                f.show();
                // With writes held back, the added task stays pending, so closing has something to
                // warn about.
                w.store.busyWrites = true;
                // The editor answers itself: it types the task and clicks its button, so a change
                // is made.
                w.prompts.onModal([](QDialog& dialog) {
                    auto& editor = static_cast<Form2&>(dialog);
                    Text1(editor)->setText("Not yet stored");
                    PushButton5(editor)->click();
                });
                PushButton8(f)->click();
                // close() returning false shows the question held the window open.
                EXPECT_FALSE(f.close());
            },
            [](FakeWorld& w, Form1& f, const auto&) {
                EXPECT_TRUE(f.isVisible());
                EXPECT_TRUE(f.hasPendingChanges());
                // Once writes go through, retrying stores the waiting task, showing that Wait lost
                // nothing.
                w.store.busyWrites = false;
                f.retryPending();
                EXPECT_EQ(w.stored(Work), taskList({editorTask("Not yet stored")}));
            }},
        {"Which comes first in due dates", "&Month/day",
            [](FakeWorld& w) { w.store.SaveSetting(Work, taskList({{"Dentist", "High", "Work", "11/12/2026", "", ""}})); },
            [](FakeWorld&, Form1&) { QCoreApplication::processEvents(); },
            [](FakeWorld& w, Form1&, const auto&) { EXPECT_EQ(w.stored("Date Format"), "M/d/yyyy"); }},
        {"Restore a deleted category found by Find", "Cancel",
            [](FakeWorld& w) { w.store.SaveSetting("1_Root_7", storedTasks({"Left behind"})); },
            [](FakeWorld&, Form1& f) {
                // The search finds a task in 1_Root_7, a list no category in Tree points to; Enter
                // in the find text starts it.
                f.openFind();
                auto* text = f.findChild<FindWindow*>("FindWindow")->findChild<QLineEdit*>("findText");
                text->setText("left");
                QTest::keyClick(text, Qt::Key_Return);
            },
            storeUnchanged},
        {"Import a file with problems", "Cancel", [](FakeWorld&) {},
            [](FakeWorld&, Form1& f) {
                // The folder lives only while raise runs, and the import happens inside it.
                QTemporaryDir folder;
                // The second data row differs from the first only in its priority.
                f.importFile(fileHolding(folder, "bad.csv",
                    "Category,Task,Priority,Type,Due Date,Notes,Done\r\nWork,Fine,Medium,General,,,\r\n"
                    "Work,Odd,Urgent,General,,,\r\n"));
            },
            storeUnchanged},
    };
    return all;
}

}  // namespace

TEST(Questions, EscapeEnterAndCloseGiveTheFirstAnswerAndKeepTheData)
{
    // Held for the whole test, so locale-dependent text comes out the same wherever it runs.
    LocaleFor american(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Question& q : questions()) {
        for (const Way way : {Way::Escape, Way::Enter, Way::Close}) {
            SCOPED_TRACE(std::string(q.name) + ", answered with " + nameOf(way));
            // A fresh world for each run, so one answer's writes cannot reach the next.
            FakeWorld world;
            world.store.SaveSetting(TreeNodesKey, Tree);
            q.fill(world);
            // Set after fill, so only the window's own questions go to real boxes.
            world.prompts.realQuestions = true;
            // Taken after fill and before the window starts; storeUnchanged compares against it.
            const auto before = world.store.values();

            // Armed first: the date question comes once the window is up.
            answerBy(way);
            Form1 form(world.context);
            form.Form_Load();
            QCoreApplication::processEvents();
            q.raise(world, form);

            // Exactly one answer: a second would mean the first answer led to another box.
            ASSERT_EQ(world.prompts.answers.size(), 1u);
            EXPECT_EQ(world.prompts.answers[0], QString::fromUtf8(q.given));
            q.kept(world, form, before);
            form.hide();
        }
    }
}
