/*
 * Tests the startup splash window: whether it appears for a given Splash folder and stored
 * "ShowAgain" value, its layout and centring, which picture it picks, how long it waits, and how
 * its check box is stored. Each test builds a FakeWorld whose context points at a temporary
 * program folder. Splash reads pictures from that folder and settings from world.store, and waits
 * by pumping world.clock. The clock's onProcessEvents hook lets a test inspect or act on the
 * window during the wait. The last test uses the Form1Test fixture to check that the splash comes
 * and goes before the main window shows.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "shell/Splash.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/Widgets.h"

namespace {

// A program folder of the test's own, with a Splash folder in it.
class ProgramFolder {
public:
    // Pointing the context's programFolder at the temporary directory makes every Splash built on
    // this world look for pictures there.
    explicit ProgramFolder(FakeWorld& world)
    {
        world.context.programFolder = dir_.path();
        QDir(dir_.path()).mkpath("Splash");
    }
    QString splash(const QString& name) const { return dir_.path() + "/Splash/" + name; }
    // A null format lets QImage choose the format from the file's suffix, while an explicit one
    // lets a picture carry a misleading name such as photo.dat.
    void picture(const QString& name, QSize size, const char* format = nullptr) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(splash(name), format));
    }
    // Writes raw bytes, for files that are not pictures or are damaged ones.
    void file(const QString& name, const QByteArray& content) const
    {
        QFile f(splash(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace

class SplashTest : public testing::Test {
protected:
    SplashTest()
    {
        // A normal run waits four seconds; tests that need the shorter development wait set this
        // themselves.
        splash.developmentRun = false;
        // Every look at the window system during the wait notes what is on show.
        world.clock.onProcessEvents = [this] {
            shownSize = splash.size();
            if (!splash.isVisible())
                hiddenDuringWait = true;
        };
    }

    // Whether the splash was shown, judged by the wait it makes.
    bool shown() const { return world.clock.pumps > 0; }

    // Members are initialised in declaration order, so world must come before folder and splash,
    // which both take it in their constructors.
    FakeWorld world;
    ProgramFolder folder{world};
    Splash splash{world.context};
    QSize shownSize;
    bool hiddenDuringWait = false;
};

TEST_F(SplashTest, NothingToShowMeansNoSplashAndNoWait)
{
    struct Case {
        const char* name;
        std::function<void(ProgramFolder&)> prepare;
    };
    const Case cases[] = {
        {"no Splash folder", [](ProgramFolder& f) { QDir(f.path()).rmdir("Splash"); }},
        {"an empty Splash folder", [](ProgramFolder&) {}},
        {"only a folder inside", [](ProgramFolder& f) { QDir(f.splash("")).mkdir("inner.bmp"); }},
        {"only a hidden file", [](ProgramFolder& f) { f.picture(".hidden.bmp", {40, 30}, "BMP"); }},
        {"only files that are no pictures", [](ProgramFolder& f) {
             f.file("notes.txt", "not a picture");
             f.file("broken.bmp", "BM but nothing more");
         }},
    };
    // Each case gets its own world and folder, so removing or filling the Splash folder never
    // touches the fixture's.
    for (const Case& c : cases) {
        FakeWorld w;
        ProgramFolder f(w);
        c.prepare(f);
        Splash s(w.context);
        s.SplashShow();
        EXPECT_EQ(w.clock.pumps, 0) << c.name;
        EXPECT_TRUE(s.isHidden()) << c.name;
        // With nothing to show, the splash must also leave the setting unwritten.
        EXPECT_EQ(w.stored("ShowAgain"), "<absent>") << c.name;
    }
}

TEST_F(SplashTest, ShowAgainOtherThanANonZeroNumberShowsTheSplash)
{
    folder.picture("picture.bmp", {40, 30}, "BMP");
    // Only text that reads as a non-zero number hides the splash: "1", "-1", "0.5" and " 1" do,
    // while "0", "0.0", " 0 ", "", "abc" and an absent value do not.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, true}, {"0", true}, {"", true}, {"abc", true}, {" 0 ", true}, {"0.0", true},
        {"1", false}, {"2", false}, {"-1", false}, {"0.5", false}, {" 1", false},
    };
    for (const auto& [value, expected] : cases) {
        FakeWorld w;
        // Reuses the fixture folder's picture but gives each case a fresh store and clock.
        w.context.programFolder = folder.path();
        if (value)
            w.store.SaveSetting("ShowAgain", *value);
        Splash s(w.context);
        s.SplashShow();
        EXPECT_EQ(w.clock.pumps > 0, expected) << value.value_or("<absent>");
    }
}

TEST_F(SplashTest, LayoutPutsTheCheckBoxAndTheFrameBelowThePicture)
{
    // For a 6000 by 4000 picture the window is 300 taller, 4300, and the check box sits in that
    // strip near the bottom. The four frame lines are left, top, right and bottom, with the right
    // and bottom ones drawn 10 in from the edges.
    const Splash::Layout layout = Splash::layoutFor({6000, 4000});
    EXPECT_EQ(layout.window, QSize(6000, 4300));
    EXPECT_EQ(layout.image, QRect(0, 0, 6000, 4300));
    EXPECT_EQ(layout.check, QRect(120, 3905, 4215, 375));
    EXPECT_EQ(layout.lines[0], QLine(0, 0, 0, 10000));
    EXPECT_EQ(layout.lines[1], QLine(0, 0, 10000, 0));
    EXPECT_EQ(layout.lines[2], QLine(5990, 0, 5990, 10000));
    EXPECT_EQ(layout.lines[3], QLine(0, 4290, 10000, 4290));
}

TEST_F(SplashTest, TheWindowTakesThePicturesSizePlusTheStripAndIsCentred)
{
    folder.picture("picture.bmp", {300, 200}, "BMP");
    QRect checkDuringWait;
    // Replaces the fixture hook because the check box's geometry and visibility can only be
    // observed while the window is still up.
    world.clock.onProcessEvents = [&] {
        shownSize = splash.size();
        checkDuringWait = splash.Check1->geometry();
        EXPECT_TRUE(splash.isVisible());
    };
    splash.SplashShow();
    // A 300 by 200 picture gives a window 20 taller, with the picture itself kept at its own size.
    EXPECT_EQ(shownSize, QSize(300, 220));
    EXPECT_EQ(splash.Image1->geometry(), QRect(0, 0, 300, 220));
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(300, 200));
    EXPECT_EQ(checkDuringWait.topLeft(), QPoint(8, 194));
    EXPECT_EQ(splash.Check1->text(), "Hide this at next startup");
    EXPECT_FALSE(splash.Check1->isChecked());
    EXPECT_EQ(splash.windowTitle(), "Brindlemark");
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash.frameGeometry().center(), screen.center());
    EXPECT_TRUE(splash.isHidden());
}

TEST_F(SplashTest, TheFirstPictureByNameIsUsedAndFilesThatAreNoPicturesArePassedOver)
{
    struct Case {
        const char* name;
        std::function<void(ProgramFolder&)> prepare;
        QSize expected;
    };
    // The picture is chosen by name order, by content rather than by suffix, and unreadable files
    // are skipped. A.bmp wins over b.png and c.jpg, and a truncated a.png yields to b.png.
    const Case cases[] = {
        {"several pictures", [](ProgramFolder& f) {
             f.picture("b.png", {50, 40}, "PNG");
             f.picture("A.bmp", {30, 20}, "BMP");
             f.picture("c.jpg", {70, 60}, "JPG");
         }, {30, 20}},
        {"a text file first", [](ProgramFolder& f) {
             f.file("0-readme.txt", "read me");
             f.picture("picture.bmp", {30, 20}, "BMP");
         }, {30, 20}},
        {"a damaged picture first", [](ProgramFolder& f) {
             f.file("a.png", "\x89PNG\r\n\x1a\n and then nothing");
             f.picture("b.png", {50, 40}, "PNG");
         }, {50, 40}},
        {"a picture whose name says otherwise", [](ProgramFolder& f) { f.picture("photo.dat", {50, 40}, "PNG"); },
            {50, 40}},
        {"JPEG", [](ProgramFolder& f) { f.picture("p.jpeg", {64, 48}, "JPG"); }, {64, 48}},
    };
    for (const Case& c : cases) {
        FakeWorld w;
        ProgramFolder f(w);
        c.prepare(f);
        Splash s(w.context);
        s.developmentRun = false;
        s.SplashShow();
        EXPECT_GT(w.clock.pumps, 0) << c.name;
        EXPECT_EQ(s.Image1->pixmap().size(), c.expected) << c.name;
    }
}

TEST_F(SplashTest, TheWaitIsFourSecondsOrFourTenthsInADevelopmentRunEvenAcrossMidnight)
{
    folder.picture("picture.bmp", {30, 20}, "BMP");
    struct Case {
        QDateTime start;
        bool developmentRun;
        QDateTime end;
    };
    const QDate day(2026, 12, 10);
    // Four seconds, or 400 ms in a development run. The two late starts end on the next day, for
    // example 23:59:59.900 plus 400 ms is 00:00:00.300.
    const Case cases[] = {
        {{day, QTime(9, 30)}, false, {day, QTime(9, 30, 4)}},
        {{day, QTime(9, 30)}, true, {day, QTime(9, 30, 0, 400)}},
        {{day, QTime(23, 59, 58, 500)}, false, {day.addDays(1), QTime(0, 0, 2, 500)}},
        {{day, QTime(23, 59, 59, 900)}, true, {day.addDays(1), QTime(0, 0, 0, 300)}},
    };
    for (const Case& c : cases) {
        // The fixture's splash is reused across cases, so the clock, pump count and flag are reset
        // each time.
        world.clock.current = c.start;
        world.clock.pumps = 0;
        hiddenDuringWait = false;
        splash.developmentRun = c.developmentRun;
        splash.SplashShow();
        EXPECT_EQ(world.clock.current, c.end) << c.start.toString().toStdString();
        // Every pump advances the clock by tickMs. The later tests expect 40 pumps for the
        // four-second wait, which works out to 100 ms per tick.
        EXPECT_EQ(world.clock.pumps, c.start.msecsTo(c.end) / world.clock.tickMs);
        EXPECT_FALSE(hiddenDuringWait);
        EXPECT_TRUE(splash.isHidden());
    }
}

TEST_F(SplashTest, AClockSetBackDuringTheWaitEndsIt)
{
    folder.picture("picture.bmp", {30, 20}, "BMP");
    // On the third pump the clock jumps an hour back. The wait must end then rather than run on
    // for another hour.
    world.clock.onProcessEvents = [this] {
        if (world.clock.pumps == 3)
            world.clock.current = world.clock.current.addSecs(-3600);
    };
    splash.SplashShow();
    EXPECT_EQ(world.clock.pumps, 3);
    EXPECT_TRUE(splash.isHidden());
}

TEST_F(SplashTest, TickingTheCheckBoxDuringTheWaitStoresEachClickAtOnce)
{
    folder.picture("picture.bmp", {300, 200}, "BMP");
    std::vector<std::string> storedAfterClick;
    world.clock.onProcessEvents = [&] {
        // The click lands 5 pixels in from the left so it hits the box itself. The first click
        // ticks it and stores "1", and the second unticks it and stores "0".
        if (world.clock.pumps == 5 || world.clock.pumps == 10) {
            QTest::mouseClick(splash.Check1, Qt::LeftButton, {}, QPoint(5, splash.Check1->height() / 2));
            storedAfterClick.push_back(world.stored("ShowAgain"));
        }
    };
    splash.SplashShow();
    EXPECT_EQ(storedAfterClick, (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(world.clock.pumps, 40);  // clicking does not cut the wait short
    EXPECT_EQ(world.stored("ShowAgain"), "0");
}

TEST_F(SplashTest, AChoiceThatCannotBeStoredIsToldAndTheWaitGoesOn)
{
    folder.picture("picture.bmp", {300, 200}, "BMP");
    // Each write to the store fails, so the click must produce exactly one message while the wait
    // still runs its full 40 pumps.
    world.store.failWrites = true;
    world.clock.onProcessEvents = [&] {
        if (world.clock.pumps == 5)
            splash.Check1->click();
    };
    splash.SplashShow();
    ASSERT_EQ(world.prompts.messages.size(), 1u);
    EXPECT_TRUE(world.prompts.messages[0].text.startsWith("Your choice could not be stored."));
    EXPECT_EQ(world.clock.pumps, 40);
}

TEST_F(Form1Test, TheSplashShowsBeforeTheMainWindowAndIsHiddenAfterIt)
{
    ProgramFolder folder(world);
    folder.picture("picture.bmp", {300, 200}, "BMP");
    bool mainWindowShownDuringSplash = false;
    bool splashShown = false;
    // Samples both windows on every pump, so the main window being shown at any point during the
    // wait is caught.
    world.clock.onProcessEvents = [&] {
        splashShown = form->splashWindow()->isVisible();
        mainWindowShownDuringSplash |= form->isVisible();
    };
    start();
    EXPECT_TRUE(splashShown);
    EXPECT_FALSE(mainWindowShownDuringSplash);
    EXPECT_TRUE(form->splashWindow()->isHidden());
    EXPECT_EQ(form->windowTitle(), "Brindlemark");
}
