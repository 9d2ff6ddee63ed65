/*
 * Tests the tray control cSysTray against a RecordingShell, which logs every window and shell call
 * the control makes, and compares each NOTIFYICONDATA record sent with one built here byte by
 * byte. Showing the icon replaces the window procedure, stores the control's own pointer in the
 * window, then adds the record. Hiding or destroying it deletes the record and restores the
 * procedure. While shown, the callback message 1125 is turned into mouse signals and then passed
 * to the previous procedure. Later tests drive QtShellLayer, which maps QSystemTrayIcon
 * activations to those messages, and the main window Form1, which hides into the icon when
 * minimised.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <array>
#include <cstring>

#include "shell/Globals.h"
#include "shell/ProgramIcon.h"
#include "shell/cSysTray.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/RecordingShell.h"
#include "tests/ui/Widgets.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the whole struct, padding included, so a comparison catches any stray byte. The result is
// as long as sizeof record, so it can equal expectedRecord only when the struct is 88 bytes.
Bytes bytesOf(const NOTIFYICONDATA& record)
{
    Bytes out(sizeof record);
    std::memcpy(out.data(), &record, sizeof record);
    return out;
}

// Writes least significant byte first: 1125 (0x0465) becomes 0x65, 0x04, 0, 0 at offset..offset+3.
void putLong(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// The record as the shell reads it, byte by byte: a tip of nullopt leaves
// the tip field zero.
Bytes expectedRecord(std::uint32_t hWnd, std::uint32_t flags, std::uint32_t callback, std::uint32_t hIcon,
    std::optional<std::string> tipField)
{
    // Offsets follow the 88-byte record: size at 0, window at 4, offset 8 left zero, flags at 12,
    // callback message at 16, icon at 20, and the 64-byte tip from 24 to 88. A field not set by
    // the caller stays zero, as the control must leave it.
    Bytes bytes(88, 0);
    putLong(bytes, 0, 88);
    putLong(bytes, 4, hWnd);
    putLong(bytes, 12, flags);
    putLong(bytes, 16, callback);
    putLong(bytes, 20, hIcon);
    if (tipField) {
        // memcpy always reads 64 bytes, so every tipField given must be a full field, as padded()
        // makes it.
        EXPECT_EQ(tipField->size(), 64u);
        std::memcpy(bytes.data() + 24, tipField->data(), 64);
    }
    return bytes;
}

// Ends the text with NUL, then fills with blanks to 64: "Brindlemark" gives 11 letters, a NUL and
// 52 blanks. A text of 64 or more letters is cut to 64 and so loses the NUL.
std::string padded(const std::string& text)
{
    std::string field = text;
    field.push_back('\0');
    field.resize(64, ' ');
    return field.substr(0, 64);
}

// Each call makes a new StdPicture, so two calls give different pointers; icon tests compare by
// that pointer.
Picture picture(StdPicture::Type type)
{
    return std::make_shared<StdPicture>(type, programIcon());
}

}  // namespace

// Members are destroyed in reverse order, so spy goes first, then tray, and shell last: the tray's
// removal calls in its destructor still reach a live shell.
class SysTrayTest : public testing::Test {
protected:
    // Lists the first argument of each propertyChanged signal the spy saw, oldest first.
    std::vector<QString> changed() const
    {
        std::vector<QString> out;
        for (const auto& args : *spy)
            out.push_back(args.at(0).toString());
        return out;
    }
    // The value the control must store in the window's user-data slot.
    std::intptr_t self() const { return reinterpret_cast<std::intptr_t>(tray.get()); }

    RecordingShell shell;
    std::unique_ptr<cSysTray> tray = std::make_unique<cSysTray>();
    std::unique_ptr<QSignalSpy> spy = std::make_unique<QSignalSpy>(tray.get(), &cSysTray::propertyChanged);
};

TEST_F(SysTrayTest, ShowingTheIconHooksTheWindowAndAddsTheRecordWithTipIconAndCallback)
{
    const Picture icon = picture(StdPicture::Icon);
    tray->setTrayTip("Brindlemark");
    tray->setTrayIcon(icon);
    ASSERT_TRUE(shell.calls.empty());
    spy->clear();

    // The order matters: the procedure is swapped (-4), the pointer stored (-21), and only then
    // the record added (0). Both tip and icon are set, so the add carries all three flags.
    tray->setInTray(true);
    EXPECT_EQ(shell.changes(), (std::vector<std::string>{"SetWindowLongA -4", "SetWindowLongA -21", "Shell_NotifyIconA 0"}));
    EXPECT_EQ(shell.calls[0].value, RecordingShell::TrayProcedure());
    EXPECT_EQ(shell.calls[1].value, self());
    // Keeps the replaced procedure so hiding can restore it and other messages can be passed on.
    EXPECT_EQ(mSysTray::PreviousWindowProc, RecordingShell::DefaultProcedure());
    const auto hWnd = static_cast<std::uint32_t>(tray->hWnd());
    EXPECT_EQ(bytesOf(shell.calls[2].record),
        expectedRecord(hWnd, NIF_MESSAGE | NIF_ICON | NIF_TIP, 1125, icon->handle(), padded("Brindlemark")));
    EXPECT_TRUE(tray->Hooked());
    EXPECT_TRUE(tray->InTray());
    EXPECT_EQ(changed(), (std::vector<QString>{"InTray"}));

    // Assigning the value it already has sends nothing and reports nothing.
    shell.calls.clear();
    spy->clear();
    tray->setInTray(true);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(spy->isEmpty());
}

TEST_F(SysTrayTest, TrueFalseTrueAddsDeletesAndAddsAgainWithTheCurrentTipAndIcon)
{
    // The change is compared with the current value, so false on a new control sends and reports
    // nothing.
    tray->setInTray(false);  // already False: nothing
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(spy->isEmpty());

    tray->setTrayTip("first");
    tray->setInTray(true);
    shell.calls.clear();
    tray->setInTray(false);
    const auto hWnd = static_cast<std::uint32_t>(tray->hWnd());
    EXPECT_EQ(shell.changes(), (std::vector<std::string>{"Shell_NotifyIconA 2", "SetWindowLongA -4"}));
    // A delete record carries only the size and the window; flags, callback, icon and tip stay
    // zero.
    EXPECT_EQ(bytesOf(shell.calls[0].record), expectedRecord(hWnd, 0, 0, 0, std::nullopt));
    EXPECT_EQ(shell.calls[1].value, RecordingShell::DefaultProcedure());
    EXPECT_EQ(shell.GetWindowLongA(tray->hWnd(), GWL_WNDPROC), RecordingShell::DefaultProcedure());
    // The pointer slot is left as it was.
    EXPECT_EQ(shell.GetWindowLongA(tray->hWnd(), GWL_USERDATA), self());
    EXPECT_FALSE(tray->Hooked());

    // A tip or icon assigned while out of the tray is only kept, for the next add.
    shell.calls.clear();
    const Picture icon = picture(StdPicture::Icon);
    tray->setTrayTip("second");
    tray->setTrayIcon(icon);
    EXPECT_TRUE(shell.calls.empty());
    tray->setInTray(true);
    EXPECT_EQ(shell.changes(), (std::vector<std::string>{"SetWindowLongA -4", "SetWindowLongA -21", "Shell_NotifyIconA 0"}));
    EXPECT_EQ(bytesOf(shell.notifications()[0].record),
        expectedRecord(hWnd, NIF_MESSAGE | NIF_ICON | NIF_TIP, 1125, icon->handle(), padded("second")));
    EXPECT_EQ(shell.GetWindowLongA(tray->hWnd(), GWL_WNDPROC), RecordingShell::TrayProcedure());
}

TEST_F(SysTrayTest, InADesignerTheIconIsOnlyRecordedNeverShown)
{
    // Built with false as its second argument, the control only keeps InTray: it never hooks the
    // window or calls the shell.
    cSysTray designed(nullptr, false);
    QSignalSpy designedSpy(&designed, &cSysTray::propertyChanged);
    designed.setInTray(true);
    EXPECT_TRUE(designed.InTray());
    EXPECT_FALSE(designed.Hooked());
    designed.setInTray(false);
    EXPECT_TRUE(shell.calls.empty());
    // One propertyChanged per real change, on and off.
    EXPECT_EQ(designedSpy.size(), 2);
}

TEST_F(SysTrayTest, OnlyIconPicturesAreTaken)
{
    const Picture icon = picture(StdPicture::Icon);
    tray->setTrayIcon(icon);
    tray->setInTray(true);
    shell.calls.clear();
    spy->clear();

    // A null picture and every non-icon type are refused: the old icon stays, no shell call is
    // made and no change is reported.
    for (const Picture& other : {Picture(), picture(StdPicture::Bitmap), picture(StdPicture::Metafile),
             picture(StdPicture::EnhancedMetafile), picture(StdPicture::None)}) {
        tray->setTrayIcon(other);
        EXPECT_EQ(tray->TrayIcon(), icon);
    }
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(spy->isEmpty());

    // A new icon while shown changes only the icon.
    const Picture next = picture(StdPicture::Icon);
    tray->setTrayIcon(next);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].message, NIM_MODIFY);
    EXPECT_EQ(bytesOf(shell.calls[0].record),
        expectedRecord(static_cast<std::uint32_t>(tray->hWnd()), NIF_ICON, 0, next->handle(), std::nullopt));
    EXPECT_EQ(tray->TrayIcon(), next);
    EXPECT_EQ(changed(), (std::vector<QString>{"TrayIcon"}));
}

TEST_F(SysTrayTest, TheTipFieldHoldsAtMost64BytesPaddedWithBlanks)
{
    const std::string x63(63, 'x');
    const std::string x64(64, 'y');
    struct Case {
        const char* name;
        QString tip;
        std::string field;
    };
    // Each case fixes the 64 tip bytes sent. Sixty-three letters still fit their NUL. Sixty-four
    // fill the field with no NUL, and longer tips are cut there. In the last case the accented
    // character is left out whole, so byte 64 is a blank, not part of it and not a NUL.
    const Case cases[] = {
        {"product name", "Brindlemark", padded("Brindlemark")},
        {"63 characters keep their NUL", QString::fromStdString(x63), x63 + '\0'},
        {"64 characters fill the field", QString::fromStdString(x64), x64},
        {"longer tips are cut at 64", QString::fromStdString(x64 + "tail"), x64},
        {"empty while shown", "", padded("")},
        {"a character that would not fit whole is left out", QString::fromStdString(x63) + QChar(0xE9),
            x63 + ' '},
    };
    tray->setInTray(true);
    const auto hWnd = static_cast<std::uint32_t>(tray->hWnd());
    for (const Case& c : cases) {
        shell.calls.clear();
        tray->setTrayTip(c.tip);
        ASSERT_EQ(shell.calls.size(), 1u) << c.name;
        EXPECT_EQ(shell.calls[0].message, NIM_MODIFY) << c.name;
        // A tip change while shown is a NIM_MODIFY with only NIF_TIP set.
        EXPECT_EQ(bytesOf(shell.calls[0].record), expectedRecord(hWnd, NIF_TIP, 0, 0, c.field)) << c.name;
        // The getter returns the tip as given, uncut, even when the field was cut.
        EXPECT_EQ(tray->TrayTip(), c.tip) << c.name;
    }
    // The tip is the control's standard Text as well.
    tray->setText("via Text");
    EXPECT_EQ(tipText(shell.calls.back().record), "via Text");
    EXPECT_EQ(tray->TrayTip(), "via Text");
}

TEST_F(SysTrayTest, AnEmptyTipAtAddTimeSendsNoTipAndNoIconMeansNoIconFlag)
{
    // With an empty tip and no icon, the add carries NIF_MESSAGE and callback 1125 alone; icon and
    // tip bytes stay zero.
    tray->setInTray(true);
    const auto adds = shell.notifications();
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(bytesOf(adds[0].record),
        expectedRecord(static_cast<std::uint32_t>(tray->hWnd()), NIF_MESSAGE, 1125, 0, std::nullopt));
}

TEST_F(SysTrayTest, TheCallbackMessageRaisesTheEventOfTheDispatchTable)
{
    std::vector<std::string> events;
    QObject::connect(tray.get(), &cSysTray::MouseMove, [&](qint32 id) { events.push_back("Move " + std::to_string(id)); });
    QObject::connect(tray.get(), &cSysTray::MouseDown,
        [&](qint16 b, qint32 id) { events.push_back("Down " + std::to_string(b) + " " + std::to_string(id)); });
    QObject::connect(tray.get(), &cSysTray::MouseUp,
        [&](qint16 b, qint32 id) { events.push_back("Up " + std::to_string(b) + " " + std::to_string(id)); });
    QObject::connect(tray.get(), &cSysTray::MouseDblClick,
        [&](qint16 b, qint32 id) { events.push_back("DblClick " + std::to_string(b) + " " + std::to_string(id)); });
    tray->setInTray(true);

    // lParam picks the event: 512 is a move, 513 to 515 are down, up and double click of button 1,
    // and 516 to 518 the same for button 2. Codes 519 to 521, 0 and 1125 raise nothing. wParam 7
    // arrives as the id.
    const std::pair<std::intptr_t, const char*> table[] = {
        {512, "Move 7"}, {513, "Down 1 7"}, {514, "Up 1 7"}, {515, "DblClick 1 7"}, {516, "Down 2 7"},
        {517, "Up 2 7"}, {518, "DblClick 2 7"}, {519, ""}, {520, ""}, {521, ""}, {0, ""}, {1125, ""},
    };
    for (const auto& [code, expected] : table) {
        events.clear();
        shell.SendMessageA(tray->hWnd(), 1125, 7, code);
        EXPECT_EQ(events, expected[0] ? std::vector<std::string>{expected} : std::vector<std::string>{}) << code;
    }
}

TEST_F(SysTrayTest, EveryMessageReachesThePreviousProcedureAfterTheEvent)
{
    tray->setInTray(true);
    // Whatever the previous procedure returns must come back as the result of SendMessageA.
    shell.previousResult = 42;
    std::size_t callsAtEvent = 0;
    QObject::connect(tray.get(), &cSysTray::MouseUp, [&](qint16, qint32) { callsAtEvent = shell.calls.size(); });

    shell.calls.clear();
    // A message other than 1125 goes straight to CallWindowProcA with the saved procedure and its
    // arguments unchanged.
    EXPECT_EQ(shell.SendMessageA(tray->hWnd(), 15, 3, 4), 42);
    ASSERT_EQ(shell.calls.size(), 1u);
    const RecordingShell::Call& passed = shell.calls[0];
    EXPECT_EQ(passed.name, "CallWindowProcA");
    EXPECT_EQ(passed.procedure, RecordingShell::DefaultProcedure());
    EXPECT_EQ(std::make_tuple(passed.hWnd, passed.msg, passed.wParam, passed.lParam),
        std::make_tuple(tray->hWnd(), 15u, std::intptr_t(3), std::intptr_t(4)));

    shell.calls.clear();
    EXPECT_EQ(shell.SendMessageA(tray->hWnd(), 1125, 0, 514), 42);
    // The callback message costs one GetWindowLongA, then the event, then the pass-on, so
    // callsAtEvent is 1.
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[0].name, "GetWindowLongA");
    EXPECT_EQ(callsAtEvent, 1u);  // the event ran before the message was passed on
    EXPECT_EQ(shell.calls[1].name, "CallWindowProcA");
    EXPECT_EQ(shell.calls[1].lParam, 514);
}

TEST_F(SysTrayTest, DestroyingTheControlWhileShownRemovesTheIconAndRestoresTheProcedure)
{
    tray->setInTray(true);
    const WindowHandle hWnd = tray->hWnd();
    shell.calls.clear();
    // Destroying a shown control undoes it like setInTray(false): delete first, then restore the
    // procedure.
    tray.reset();
    EXPECT_EQ(shell.changes(), (std::vector<std::string>{"Shell_NotifyIconA 2", "SetWindowLongA -4"}));
    EXPECT_EQ(shell.notifications()[0].record.hWnd, static_cast<std::uint32_t>(hWnd));
    EXPECT_EQ(shell.calls.back().value, RecordingShell::DefaultProcedure());
}

TEST_F(SysTrayTest, HostNotificationsAssignThePropertiesInTheirOrder)
{
    // Defaults: InTray stays false and the icon null, so only the tip, set to "Telnet Server", is
    // reported, and nothing reaches the shell.
    tray->InitProperties();
    EXPECT_FALSE(tray->InTray());
    EXPECT_EQ(tray->TrayTip(), "Telnet Server");
    EXPECT_EQ(tray->TrayIcon(), nullptr);
    EXPECT_EQ(changed(), (std::vector<QString>{"TrayTip"}));
    EXPECT_TRUE(shell.calls.empty());

    // A saved InTray of True adds the icon before the icon and the tip are read.
    const Picture icon = picture(StdPicture::Icon);
    PropertyBag saved;
    saved.WriteProperty("intray", true);
    saved.WriteProperty("trayicon", QVariant::fromValue(icon));
    saved.WriteProperty("traytip", "Saved tip");
    cSysTray loaded;
    // Properties are read as intray, trayicon, traytip. So the add goes out first with neither
    // icon nor tip, and each later property follows as its own NIM_MODIFY.
    loaded.ReadProperties(saved);
    const auto requests = shell.notifications();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].message, NIM_ADD);
    EXPECT_EQ(requests[0].record.uFlags, NIF_MESSAGE);  // a loaded control starts with no tip and no icon
    EXPECT_EQ(requests[1].message, NIM_MODIFY);
    EXPECT_EQ(requests[1].record.uFlags, NIF_ICON);
    EXPECT_EQ(requests[2].message, NIM_MODIFY);
    EXPECT_EQ(tipText(requests[2].record), "Saved tip");

    PropertyBag written;
    loaded.WriteProperties(written);
    // Names are written in lower case yet read back with mixed case, so the bag's lookup must not
    // depend on case.
    EXPECT_EQ(written.names(), (QStringList{"intray", "trayicon", "traytip"}));
    EXPECT_TRUE(written.ReadProperty("InTray").toBool());
    EXPECT_EQ(written.ReadProperty("TrayIcon").value<Picture>(), icon);
    EXPECT_EQ(written.ReadProperty("TrayTip").toString(), "Saved tip");
    loaded.setInTray(false);

    // The control keeps its square size whatever the host asks.
    tray->resize(200, 50);
    // Any resize is undone to 34 by 34.
    EXPECT_EQ(tray->size(), QSize(34, 34));
}

namespace {

// Kept at file scope because receive is a plain function pointer installed as the window
// procedure; each check clears it first.
std::vector<std::tuple<std::uint32_t, std::intptr_t, std::intptr_t>> received;

std::intptr_t receive(WindowHandle, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    received.emplace_back(msg, wParam, lParam);
    return 0;
}

}  // namespace

TEST(QtShellLayerTest, ShowsTheIconAndTurnsActivationsIntoMouseMessages)
{
    QtShellLayer layer;
    const WindowHandle hWnd = layer.createWindow();
    layer.SetWindowLongA(hWnd, GWL_WNDPROC, reinterpret_cast<std::intptr_t>(&receive));
    const Picture icon = picture(StdPicture::Icon);

    NOTIFYICONDATA add{};
    // Size 88 matches the record layout used above; the id stays 0, the one icon(hWnd, 0) looks
    // up.
    add.cbSize = 88;
    add.hWnd = static_cast<std::uint32_t>(hWnd);
    add.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    add.uCallbackMessage = 1125;
    add.hIcon = icon->handle();
    setTipField(add, "Brindlemark");
    ASSERT_TRUE(layer.Shell_NotifyIconA(NIM_ADD, add));
    // A second add for the same window and id is refused.
    EXPECT_FALSE(layer.Shell_NotifyIconA(NIM_ADD, add));  // one icon per window and id
    QSystemTrayIcon* shown = layer.icon(hWnd, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->toolTip(), "Brindlemark");
    EXPECT_FALSE(shown->icon().isNull());

    using Message = std::tuple<std::uint32_t, std::intptr_t, std::intptr_t>;
    // Each activation becomes the mouse codes a real click would send: a left click is down and up
    // (513, 514), the context click is 516 and 517, a double click is 515 alone, a middle click is
    // 519 and 520, and Unknown sends nothing. wParam is the id 0.
    const std::pair<QSystemTrayIcon::ActivationReason, std::vector<Message>> clicks[] = {
        {QSystemTrayIcon::Trigger, {{1125, 0, 513}, {1125, 0, 514}}},
        {QSystemTrayIcon::Context, {{1125, 0, 516}, {1125, 0, 517}}},
        {QSystemTrayIcon::DoubleClick, {{1125, 0, 515}}},
        {QSystemTrayIcon::MiddleClick, {{1125, 0, 519}, {1125, 0, 520}}},
        {QSystemTrayIcon::Unknown, {}},
    };
    for (const auto& [reason, messages] : clicks) {
        received.clear();
        emit shown->activated(reason);
        EXPECT_EQ(received, messages) << reason;
    }

    NOTIFYICONDATA modify{};
    modify.hWnd = add.hWnd;
    modify.uFlags = NIF_TIP;
    setTipField(modify, "Changed");
    EXPECT_TRUE(layer.Shell_NotifyIconA(NIM_MODIFY, modify));
    EXPECT_EQ(shown->toolTip(), "Changed");

    NOTIFYICONDATA remove{};
    remove.hWnd = add.hWnd;
    // Delete needs only the window; afterwards a modify fails because no icon is left.
    EXPECT_TRUE(layer.Shell_NotifyIconA(NIM_DELETE, remove));
    EXPECT_EQ(layer.icon(hWnd, 0), nullptr);
    EXPECT_FALSE(layer.Shell_NotifyIconA(NIM_MODIFY, modify));

    // Without a callback message the clicks go nowhere.
    add.uFlags = NIF_TIP;
    // Re-added without NIF_MESSAGE, so the layer has no callback message to send.
    ASSERT_TRUE(layer.Shell_NotifyIconA(NIM_ADD, add));
    received.clear();
    emit layer.icon(hWnd, 0)->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(received.empty());
}

// The main window and its icon.
class TrayWindowTest : public Form1Test {
protected:
    // HiddenInTray is global, so it is cleared at both ends to keep one test's hiding out of the
    // next.
    TrayWindowTest() { Globals::HiddenInTray = false; }
    ~TrayWindowTest() override
    {
        form.reset();  // before the layer goes
        Globals::HiddenInTray = false;
    }

    // The icon comes once the window is up, when events first run.
    Form1& start()
    {
        Form1& f = Form1Test::start();
        QCoreApplication::processEvents();
        return f;
    }

    void minimise()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->setWindowState(Qt::WindowMinimized);
    }
    // Sends what a click on the icon sends: the callback message 1125, id 0, and the mouse code.
    void iconMessage(std::intptr_t code) { shell.SendMessageA(cSysTray1(*form)->hWnd(), 1125, 0, code); }

    RecordingShell shell;
};

TEST_F(TrayWindowTest, TheIconComesOnceTheWindowIsUpWithTheProductNameAndClosingRemovesIt)
{
    // Calls the base start, which does not run events, to show that no add happens before events
    // run.
    Form1& f = Form1Test::start();
    // The first frame waits for nothing of the icon.
    EXPECT_TRUE(shell.notifications().empty());
    QCoreApplication::processEvents();
    const auto adds = shell.notifications();
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].message, NIM_ADD);
    EXPECT_EQ(adds[0].record.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    EXPECT_EQ(tipText(adds[0].record), "Brindlemark");
    EXPECT_FALSE(StdPicture::imageOf(adds[0].record.hIcon).isNull());
    EXPECT_FALSE(f.windowIcon().isNull());
    // The control is only a holder for the icon; it is never shown as a widget.
    EXPECT_FALSE(cSysTray1(f)->isVisible());

    shell.calls.clear();
    closeWindow();
    // Closing the window deletes the record and restores the procedure, the same as hiding.
    EXPECT_EQ(shell.changes(), (std::vector<std::string>{"Shell_NotifyIconA 2", "SetWindowLongA -4"}));
    EXPECT_FALSE(cSysTray1(f)->InTray());
}

TEST_F(TrayWindowTest, AShownWindowGetsTheIconOnceItsFirstFrameIsOut)
{
    Form1& f = Form1Test::start();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Polls for up to 3 seconds in 10 ms steps, since the add waits for the first frame.
    for (int waited = 0; shell.notifications().empty() && waited < 3000; waited += 10)
        QTest::qWait(10);
    ASSERT_EQ(shell.notifications().size(), 1u);
    EXPECT_EQ(shell.notifications()[0].message, NIM_ADD);
}

TEST_F(TrayWindowTest, MinimisingHidesTheWindowAndEitherButtonOnTheIconBringsItBack)
{
    start();
    // 514 and 517 are the button-up codes of buttons 1 and 2, and buttonUp - 1 is the matching
    // press.
    for (const std::intptr_t buttonUp : {514, 517}) {
        minimise();
        EXPECT_FALSE(form->isVisible());
        // The hidden window is set back to no state, so bringing it back shows it not minimised.
        EXPECT_EQ(form->windowState(), Qt::WindowNoState);
        EXPECT_TRUE(Globals::HiddenInTray);

        iconMessage(buttonUp - 1);  // pressing alone does nothing
        EXPECT_FALSE(form->isVisible());
        iconMessage(buttonUp);
        EXPECT_TRUE(form->isVisible()) << buttonUp;
        EXPECT_FALSE(form->isMinimized());
        EXPECT_FALSE(Globals::HiddenInTray);
    }
    // Releasing a button over the icon while the window is shown keeps it shown.
    iconMessage(514);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(TrayWindowTest, WithoutANotificationAreaMinimisingIsAnOrdinaryMinimise)
{
    // With no notification area, the window has no icon to hide into, so it stays visible and
    // HiddenInTray stays false.
    shell.available = false;
    start();
    minimise();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isMinimized());
    EXPECT_FALSE(Globals::HiddenInTray);
}
