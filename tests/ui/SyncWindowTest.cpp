#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <map>

#include "core/TaskUids.h"
#include "shell/cSysTray.h"
#include "sync/SyncState.h"
#include "tests/sync/FakeCalDav.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/session/SyncControl.h"
#include "ui/main/SyncDialog.h"

using namespace brindlemark;
using namespace std::chrono_literals;

namespace {

// Fills the dialog the way the user does and presses OK.
std::function<void(QDialog&)> answerSync(const QString& url, const QString& user, const QString& password,
    QString* reason = nullptr)
{
    return [=](QDialog& dialog) {
        if (reason)
            *reason = dialog.findChild<QLabel*>("syncReason")->text();
        dialog.findChild<QLineEdit*>("syncUrl")->setText(url);
        dialog.findChild<QLineEdit*>("syncUser")->setText(user);
        dialog.findChild<QLineEdit*>("syncPassword")->setText(password);
        dialog.accept();
        // OK asks the collection first: the dialog closes once it answered
        // well, or says what is wrong and lets OK be pressed again.
        QPushButton* ok = dialog.findChild<QPushButton*>("syncOk");
        static_cast<void>(QTest::qWaitFor([&] { return dialog.result() == QDialog::Accepted || ok->isEnabled(); }, 10000));
    };
}

}  // namespace

class SyncWindowTest : public Form1Test {
protected:
    void SetUp() override
    {
        world.context.secrets = &secrets;
        world.store.SaveSetting(TreeNodesKey, "Work;1_Root_1;^");
        world.store.SaveSetting("1_Root_1", storedTasks({"Report", "Call"}));
        world.store.SaveSetting("1_Root_1 UIDs", "u-report;u-call");
    }

    void setUpSync(const QString& url)
    {
        world.store.SaveSetting(SyncUrlKey, url.toStdString());
        world.store.SaveSetting(SyncUserKey, "me");
        secrets.secrets[syncPasswordKey(url, QStringLiteral("me"))] = QStringLiteral("pw");
    }

    bool titleIs(const QString& title) { return QTest::qWaitFor([&] { return form->windowTitle() == title; }, 10000); }

    QString trayTip() const { return form->findChild<cSysTray*>("cSysTray1")->text(); }

    FakeCalDav server;
    FakeSecretStore secrets;
};

TEST_F(SyncWindowTest, WithoutASyncAddressTheWindowIsAsBeforeAndAsksNothingOfTheNetwork)
{
    Form1& f = start();
    // Once the window is up it starts sync, then makes the day's backup:
    // with the backup made, sync has had its chance to start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.store.backupsMade.empty(); }, 10000));

    EXPECT_EQ(f.windowTitle(), "Brindlemark");
    EXPECT_EQ(trayTip(), "Brindlemark");
    EXPECT_EQ(f.syncControl(), nullptr);
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(world.prompts.modalCount, 0);
    // Only the list's menu offers to set it up.
    bool offered = false;
    for (const QAction* action : f.findChild<QMenu*>("ListView1Menu")->actions())
        offered = offered || action->text() == "Sync...";
    EXPECT_TRUE(offered);
}

TEST_F(SyncWindowTest, ItSyncsAtStartAndAFewSecondsAfterAChangeAndTheTitleSaysWhen)
{
    // GIVEN sync set up, the password in the secret store
    setUpSync(server.url());

    // WHEN the window starts
    Form1& f = start();

    // THEN both tasks go to the server and title and tip say when
    ASSERT_TRUE(titleIs("Brindlemark — synced 9:30 AM")) << f.windowTitle().toStdString();
    EXPECT_EQ(trayTip(), "Brindlemark — synced 9:30 AM");
    EXPECT_EQ(server.objects.size(), 2u);

    // AND a task deleted in the window leaves the server a moment later
    f.syncControl()->setDelays(50ms, SyncControl::Every);
    world.clock.current = world.clock.current.addSecs(120);
    select("1_Root_1");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_1"));
    ListView1(f)->select(1);
    f.PushButton9_Click();
    ASSERT_TRUE(titleIs("Brindlemark — synced 9:32 AM")) << f.windowTitle().toStdString();
    EXPECT_EQ(server.objects.size(), 1u);
    EXPECT_TRUE(server.objects.count("/c/u-call.ics"));
}

// With nothing changed here, the window still syncs every ten minutes, so
// another machine's change arrives; the title gives the clock's time of it.
TEST_F(SyncWindowTest, ItSyncsEveryTenMinutesWithNothingChangedHere)
{
    setUpSync(server.url());
    Form1& f = start();
    ASSERT_TRUE(titleIs("Brindlemark — synced 9:30 AM")) << f.windowTitle().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.syncControl()->running(); }, 10000));
    auto* every = f.findChild<QTimer*>("syncEvery");
    ASSERT_NE(every, nullptr);
    EXPECT_TRUE(every->isActive());
    EXPECT_EQ(every->interval(), 10 * 60 * 1000);
    EXPECT_FALSE(every->isSingleShot());

    for (const char* title : {"Brindlemark — synced 9:40 AM", "Brindlemark — synced 9:50 AM"}) {
        SCOPED_TRACE(title);
        const std::size_t requestsBefore = server.requests.size();
        world.clock.current = world.clock.current.addSecs(10 * 60);
        QMetaObject::invokeMethod(every, "timeout");
        EXPECT_TRUE(titleIs(title)) << f.windowTitle().toStdString();
        EXPECT_GT(server.requests.size(), requestsBefore);
    }
    EXPECT_TRUE(world.prompts.reports.empty());
}

TEST_F(SyncWindowTest, UidsTheFirstSyncGivesAListAreKeptByTheWindowsNextCommand)
{
    // GIVEN a list that was never synced, and sync set up
    ASSERT_TRUE(world.store.RemoveSettingIf("1_Root_1 UIDs", "u-report;u-call"));
    setUpSync(server.url());
    Form1& f = start();
    ASSERT_TRUE(titleIs("Brindlemark — synced 9:30 AM")) << f.windowTitle().toStdString();
    const auto given = uidsInStep(world.store.GetSetting("1_Root_1 UIDs", ""), 2);
    ASSERT_TRUE(given);

    // WHEN the window deletes the first task
    f.syncControl()->setDelays(50ms, SyncControl::Every);
    world.clock.current = world.clock.current.addSecs(120);
    select("1_Root_1");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_1"));
    ListView1(f)->select(1);
    f.PushButton9_Click();

    // THEN it is stored with the other task's UID, no change is taken for
    // another program's, and the server follows
    EXPECT_EQ(world.store.GetSetting("1_Root_1 UIDs", ""), (*given)[1]);
    EXPECT_EQ(world.store.GetSetting("1_Root_1", ""), storedTasks({"Call"}));
    ASSERT_TRUE(titleIs("Brindlemark — synced 9:32 AM")) << f.windowTitle().toStdString();
    EXPECT_EQ(server.objects.size(), 1u);
    EXPECT_TRUE(server.objects.count(QByteArray::fromStdString("/c/" + (*given)[1] + ".ics")));
    EXPECT_TRUE(world.prompts.messages.empty());
}

TEST_F(SyncWindowTest, OfflineTheTitleSaysHowManyChangesWait)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/c/").arg(closed.serverPort());
    closed.close();
    setUpSync(url);

    Form1& f = start();

    ASSERT_TRUE(titleIs("Brindlemark — offline, 2 changes waiting")) << f.windowTitle().toStdString();
    EXPECT_EQ(trayTip(), f.windowTitle());
    // Being offline is no news worth a box.
    EXPECT_TRUE(world.prompts.messages.empty());
}

TEST_F(SyncWindowTest, ACollectionMovedToAnotherServerIsToldWithItsAddressAndNotFollowed)
{
    // GIVEN a server that now sends every request to another one
    FakeCalDav other;
    server.movedFrom = "/c/";
    server.movedTo = other.url().toUtf8();
    setUpSync(server.url());

    Form1& f = start();

    // THEN the title says it did not sync, the box names the new address
    // once, and the other server heard nothing, the password least of all
    ASSERT_TRUE(titleIs("Brindlemark — not synced, 2 changes waiting")) << f.windowTitle().toStdString();
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages.front().text.contains(other.url())) << world.prompts.messages.front().text.toStdString();
    EXPECT_TRUE(other.requests.empty());
}

TEST_F(SyncWindowTest, WhatTheServerChangedIsShownAndAConflictIsToldOnce)
{
    setUpSync(server.url());
    Form1& f = start();
    ASSERT_TRUE(titleIs("Brindlemark — synced 9:30 AM"));
    select("1_Root_1");
    f.tvFolders_NodeClick(tvFolders(f)->find("1_Root_1"));

    // GIVEN Call changed on the server, Report changed on both sides
    for (const auto& [path, from, to] : {std::tuple{"/c/u-call.ics", "Call", "Call Bob"},
             std::tuple{"/c/u-report.ics", "Report", "Report there"}}) {
        QByteArray body = server.objects.at(path).body;
        body.replace(QByteArray("SUMMARY:") + from, QByteArray("SUMMARY:") + to);
        server.put(path, body);
    }
    world.store.SaveSetting("1_Root_1", storedTasks({"Report here", "Call"}));

    // WHEN
    f.syncNow();

    // THEN the list shows the server's change and both versions of Report
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() == 3; }, 10000));
    EXPECT_EQ(rows()[0][0], "Report here");
    EXPECT_EQ(rows()[1][0], "Report there (conflict)");
    EXPECT_EQ(rows()[2][0], "Call Bob");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.prompts.messages.empty(); }, 10000));
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.contains("both versions are kept"));

    // AND the next sync tells nothing more, once the window has heard how
    // it ended
    int ended = 0;
    QObject::connect(f.syncControl(), &SyncControl::finished, &f, [&ended] { ++ended; });
    f.syncNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 1; }, 10000));
    EXPECT_EQ(world.prompts.messages.size(), 1u);
}

TEST_F(SyncWindowTest, ARefusedPasswordIsAskedForAgainAndTheNewOneKept)
{
    setUpSync(server.url());
    server.status = 401;
    QString reason;
    world.prompts.onModal([&](QDialog& dialog) {
        server.status.reset();
        answerSync(server.url(), "me", "new password", &reason)(dialog);
    });

    Form1& f = start();

    ASSERT_TRUE(titleIs("Brindlemark — synced 9:30 AM")) << f.windowTitle().toStdString();
    EXPECT_TRUE(reason.contains("refused the user name or password")) << reason.toStdString();
    EXPECT_EQ(secrets.secrets[syncPasswordKey(server.url(), "me")], "new password");
    EXPECT_EQ(server.requests.back().headers.value("authorization"),
        "Basic " + QByteArray("me:new password").toBase64());
}

TEST_F(SyncWindowTest, SyncIsSetUpFromTheListsMenuAndAnEmptyAddressStopsIt)
{
    Form1& f = start();

    world.prompts.onModal(answerSync(server.url(), "me", "pw"));
    f.openSync();

    ASSERT_TRUE(titleIs("Brindlemark — synced 9:30 AM")) << f.windowTitle().toStdString();
    EXPECT_EQ(world.stored(SyncUrlKey), server.url().toStdString());
    EXPECT_EQ(world.stored(SyncUserKey), "me");
    EXPECT_EQ(secrets.secrets[syncPasswordKey(server.url(), "me")], "pw");
    EXPECT_EQ(server.objects.size(), 2u);

    world.prompts.onModal(answerSync("", "", ""));
    f.openSync();

    EXPECT_EQ(f.windowTitle(), "Brindlemark");
    EXPECT_EQ(trayTip(), "Brindlemark");
    EXPECT_EQ(f.syncControl(), nullptr);
    EXPECT_EQ(world.stored(SyncUrlKey), "<absent>");
    EXPECT_EQ(world.stored(SyncUserKey), "<absent>");
}

TEST_F(SyncWindowTest, WithoutASecretStoreThePasswordIsAskedForAtStart)
{
    world.context.secrets = nullptr;
    setUpSync(server.url());
    QString reason;
    world.prompts.onModal(answerSync(server.url(), "me", "pw", &reason));

    Form1& f = start();

    ASSERT_TRUE(titleIs("Brindlemark — synced 9:30 AM")) << f.windowTitle().toStdString();
    EXPECT_TRUE(reason.contains("no secret store")) << reason.toStdString();
    // Said in the dialog, not again in a box.
    EXPECT_TRUE(world.prompts.messages.empty());
}

// The dialog keeps an account only once its collection answered as one
// that syncs tasks; what is wrong is said in the dialog, once, and nothing
// is stored, set going or told in a box.
TEST_F(SyncWindowTest, SetUpChecksTheCollectionAndSaysWhatIsWrongInTheDialogKeepingNothing)
{
    Form1& f = start();
    const struct {
        const char* wrong;
        std::function<void()> make;
        QString url;
        const char* said;
    } cases[] = {
        {"it holds events only", [&] { server.components = "<C:comp name=\"VEVENT\"/>"; }, server.url(),
            "holds events only"},
        {"there is none", [&] { server.status = 404; }, server.url(), "There is no collection at"},
        {"the password is refused", [&] { server.status = 401; }, server.url(), "refused the user name or password"},
        {"nothing answers", [] {}, QStringLiteral("http://127.0.0.1:1/me/tasks/"), "cannot be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrong);
        server.components = "<C:comp name=\"VTODO\"/>";
        server.status.reset();
        c.make();
        QString said;
        bool shown = false;
        world.prompts.onModal([&](QDialog& dialog) {
            answerSync(c.url, "me", "pw")(dialog);
            const QLabel* reason = dialog.findChild<QLabel*>("syncReason");
            said = reason->text();
            shown = reason->isVisibleTo(&dialog);
            dialog.reject();  // Cancel, after reading what is wrong
        });

        f.openSync();

        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        EXPECT_TRUE(shown);
        EXPECT_EQ(world.stored(SyncUrlKey), "<absent>");
        EXPECT_EQ(world.stored(SyncUserKey), "<absent>");
        EXPECT_TRUE(secrets.secrets.empty());
        EXPECT_TRUE(world.prompts.messages.empty());
        EXPECT_EQ(f.syncControl(), nullptr);
        EXPECT_EQ(f.windowTitle(), "Brindlemark");
    }
}

// "synced 14:02": the minute, in the user's own way of writing the time,
// never the second, whatever the locale's short format holds.
TEST_F(SyncWindowTest, TheTitleGivesTheTimeOfTheSyncWithoutSeconds)
{
    world.clock.current = QDateTime(world.clock.current.date(), QTime(9, 30, 15));
    const struct {
        QLocale locale;
        const char* title;
    } cases[] = {
        {QLocale::c(), "Brindlemark — synced 09:30"},
        {QLocale(QLocale::German, QLocale::Germany), "Brindlemark — synced 09:30"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Brindlemark — synced 9:30 AM"},
    };
    setUpSync(server.url());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QLocale::setDefault(c.locale);
        Form1& f = start();
        EXPECT_TRUE(titleIs(c.title)) << f.windowTitle().toStdString();
        form.reset();
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(SyncDialog, OkTakesAnHttpAddressOrNone)
{
    for (const auto& [text, ok] : {std::pair{"", true}, {"https://cloud.example.com/dav/tasks/", true},
             {"http://127.0.0.1:5232/me/tasks/", true}, {"cloud.example.com/dav", false}, {"ftp://x/y", false},
             {"https://", false}})
        EXPECT_EQ(SyncDialog::isAddress(QString::fromUtf8(text)), ok) << text;
}
