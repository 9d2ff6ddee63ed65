/*
 * Tests the shared window helpers: centring, file checks, system colours, skin loading, the chance
 * of opening the home page, and cursor files. Local builders make the inputs: writeFile puts bytes
 * on disk, cursorFile assembles a cursor or icon file byte by byte, and ControlsWindow holds one
 * of each control. RecordingSkin sits between the helpers and the skin control and logs every
 * member call as text, so a test can compare the exact sequence.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>

#include "core/AppError.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "shell/SkinFramework.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/controls/MousePointer.h"
#include "ui/controls/PushButton.h"
#include "tests/ui/Widgets.h"

namespace {

QColor buttonFace()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

QColor background(const QWidget& widget)
{
    return widget.palette().color(QPalette::Window);
}

void writeFile(const QString& path, const QByteArray& contents)
{
    // Missing parent folders are created first, so a path like x/o.cjs can be written into a fresh
    // temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT inside a void helper only returns from the helper; the calling test goes on but is
    // already marked failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

void put16(QByteArray& out, int value)
{
    out.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}

void put32(QByteArray& out, int value)
{
    // Two 16-bit halves, low first, giving the four little-endian bytes the file format expects.
    put16(out, value & 0xffff);
    put16(out, (value >> 16) & 0xffff);
}

// A 32 by 32 cursor file (kind 2) or icon file (kind 1), solid black, with
// the hot spot written into its header.
QByteArray cursorFile(int hotX, int hotY, int kind = 2)
{
    const int size = 32;
    QByteArray image;
    // The bitmap header begins with its own size of 40 bytes and the width, then twice the height,
    // because the colour image and the mask are stacked.
    for (int value : {40, size, 2 * size})
        put32(image, value);
    put16(image, 1);
    put16(image, 32);
    for (int i = 0; i < 6; ++i)
        put32(image, 0);
    // Each pixel is four bytes in blue, green, red, alpha order: black and fully opaque.
    for (int i = 0; i < size * size; ++i)
        image.append("\0\0\0\xff", 4);
    image.append(QByteArray(size * 4, '\0'));  // the mask: every pixel shows

    QByteArray file;
    // The file header: a reserved zero, the kind, and a count of one image.
    put16(file, 0);
    put16(file, kind);
    put16(file, 1);
    // The directory entry holds width, height, no palette colours and a reserved byte; for a
    // cursor, the two 16-bit fields that follow hold the hot spot.
    file.append(char(size)).append(char(size)).append('\0').append('\0');
    put16(file, hotX);
    put16(file, hotY);
    put32(file, int(image.size()));
    // The image starts at byte 22: the 6-byte file header plus the 16-byte directory entry.
    put32(file, 22);
    return file + image;
}

// Records every member the helpers reach, and what the window looked like
// when the skin was loaded, then does what the real control does.
class RecordingSkin : public SkinFramework {
public:
    explicit RecordingSkin(QWidget* window = nullptr) : window_(window) {}

    QVariant Invoke(int member, const QVariantList& arguments) override
    {
        QStringList texts;
        for (const QVariant& argument : arguments)
            texts << argument.toString();
        calls << QStringLiteral("call %1(%2)").arg(member).arg(texts.join(", "));
        // Capturing the colour here lets a test prove the window was coloured before the skin
        // loaded.
        if (member == LoadSkin && window_)
            backgroundAtLoad = background(*window_);
        // Each override passes the call on, so the helpers still see the real control's behaviour.
        return SkinFramework::Invoke(member, arguments);
    }
    QVariant GetProperty(int member) const override
    {
        calls << QStringLiteral("get %1").arg(member);
        return SkinFramework::GetProperty(member);
    }
    void PutProperty(int member, const QVariant& value) override
    {
        calls << QStringLiteral("put %1 = %2").arg(member).arg(value.toString());
        SkinFramework::PutProperty(member, value);
    }

    // Mutable because GetProperty is const and still has to log.
    mutable QStringList calls;
    QColor backgroundAtLoad;

private:
    QWidget* window_;
};

// A window with one control of every kind the colour rules name.
struct ControlsWindow {
    QWidget window;
    QLabel* label = new QLabel("label", &window);
    QCheckBox* check = new QCheckBox("check", &window);
    QRadioButton* option = new QRadioButton("option", &window);
    QGroupBox* frame = new QGroupBox("frame", &window);
    QLineEdit* text = new QLineEdit(&window);
    QPlainTextEdit* notes = new QPlainTextEdit(&window);
    QPushButton* button = new QPushButton("button", &window);

    ControlsWindow()
    {
        // The window's white reaches the label, check, option and frame through palette
        // inheritance; the three other controls have it set on them directly.
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        for (QWidget* w : {&window, static_cast<QWidget*>(text), static_cast<QWidget*>(notes),
                 static_cast<QWidget*>(button)})
            w->setPalette(white);
    }
};

}  // namespace

TEST(WindowHelpers, CenterFormCentresOnTheWholeScreenAndGoesNegativeForAHugeWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget small;
    small.resize(200, 100);
    Main::CenterForm(small);
    // Each offset is (screen size minus window size) / 2, measured from the screen's top-left
    // corner.
    EXPECT_EQ(small.pos(), QPoint(screen.left() + (screen.width() - 200) / 2, screen.top() + (screen.height() - 100) / 2));

    QWidget huge;
    huge.resize(screen.width() + 400, screen.height() + 301);
    Main::CenterForm(huge);
    // A width over by 400 gives -200, but a height over by 301 expects -151, so the halving must
    // round down where plain integer division would give -150.
    EXPECT_EQ(huge.pos(), QPoint(screen.left() - 200, screen.top() - 151));
}

TEST(WindowHelpers, FileExistsForFilesAndFoldersOnly)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("file.txt"), "x");
    const struct {
        QString path;
        bool exists;
    } cases[] = {
        {dir.filePath("file.txt"), true},
        {dir.path(), true},
        {QString(), false},
        {dir.filePath("missing.txt"), false},
        {dir.filePath("missing/deeper/file.txt"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Globals::FileExists(c.path), c.exists) << c.path.toStdString();
}

TEST(WindowHelpers, SetSystemColorsPaintsTheWindowLabelsChecksOptionsAndFramesOnly)
{
    ControlsWindow w;
    Main::SetSystemColors(w.window);
    for (QWidget* painted : {&w.window, static_cast<QWidget*>(w.label), static_cast<QWidget*>(w.check),
             static_cast<QWidget*>(w.option), static_cast<QWidget*>(w.frame)})
        EXPECT_EQ(background(*painted), buttonFace()) << painted->metaObject()->className();
    for (QWidget* kept : {static_cast<QWidget*>(w.text), static_cast<QWidget*>(w.notes), static_cast<QWidget*>(w.button)})
        EXPECT_EQ(background(*kept), QColor(Qt::white)) << kept->metaObject()->className();
}

TEST(WindowHelpers, WithoutASkinFileTheSkinControlIsNeverReached)
{
    QTemporaryDir folder;
    // A folder where the skin file belongs is no skin file.
    QDir(folder.path()).mkpath("x/o.cjs");
    // Both a folder without the file and a folder that does not exist leave the skin untouched and
    // the colours white: system colours come only with a skin.
    for (const QString& programFolder : {folder.path(), folder.filePath("nowhere")}) {
        ControlsWindow w;
        RecordingSkin skin;
        Main::ApplySkin(w.window, skin, programFolder);
        EXPECT_TRUE(skin.calls.isEmpty()) << skin.calls.join("; ").toStdString();
        EXPECT_EQ(background(w.window), QColor(Qt::white));
        EXPECT_EQ(background(*w.label), QColor(Qt::white));
    }
}

TEST(WindowHelpers, ASkinFileColoursTheWindowFirstThenDrivesTheMembersInTheirOrder)
{
    QTemporaryDir folder;
    const QString skinFile = folder.filePath("x/o.cjs");
    writeFile(skinFile, "QPushButton { color: rgb(1, 2, 3); }");
    ControlsWindow w;
    RecordingSkin skin(&w.window);
    // Options starts at 6, so the log shows the helper reading it and setting bit 0 while keeping
    // the other bits, 6 | 1 = 7. Clearing the log afterwards keeps this setup out of the
    // comparison.
    skin.PutProperty(SkinFramework::Options, 6);
    skin.calls.clear();

    Main::ApplySkin(w.window, skin, folder.path());
    qApp->setStyleSheet(QString());  // the skin reaches every window; later tests want none

    EXPECT_EQ(skin.backgroundAtLoad, buttonFace());
    EXPECT_EQ(background(*w.label), buttonFace());
    EXPECT_EQ(background(*w.text), QColor(Qt::white));
    // The order is what is checked: load with the file path and an empty second argument, read
    // then write member 1, set members 5 and 10, then apply to the window by its native id.
    EXPECT_EQ(skin.calls, (QStringList{
                              "call 2(" + skinFile + ", )",
                              "get 1",
                              "put 1 = 7",
                              "put 5 = true",
                              "put 10 = true",
                              QStringLiteral("call 3(%1)").arg(w.window.winId()),
                          }));
    EXPECT_EQ(skin.styleSheet(), "QPushButton { color: rgb(1, 2, 3); }");
}

TEST(WindowHelpers, TheSkinStylesTheMainWindowAndTheWindowsOpenedLater)
{
    QTemporaryDir folder;
    const QByteArray sheet = "#Form1 { background: rgb(10, 20, 30); }";
    writeFile(folder.filePath("x/o.cjs"), sheet);
    FakeWorld world;
    world.context.programFolder = folder.path();
    Form1 form(world.context);
    form.Form_Load();
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(sheet));
    // The attribute lets a style sheet's background rule paint the form itself.
    EXPECT_TRUE(form.testAttribute(Qt::WA_StyledBackground));
    EXPECT_EQ(background(form), buttonFace());
    qApp->setStyleSheet(QString());

    // Skinning is off until member 1's bit 0 is set.
    SkinFramework off;
    QWidget window;
    // A fresh control has bit 0 of member 1 clear, so loading and applying leave the window
    // without a sheet, and reading member 4 raises the program's error.
    off.Invoke(SkinFramework::LoadSkin, {folder.filePath("x/o.cjs"), QString()});
    off.Invoke(SkinFramework::ApplyWindow, {QVariant::fromValue(static_cast<qulonglong>(window.winId()))});
    EXPECT_TRUE(window.styleSheet().isEmpty());
    EXPECT_THROW(off.GetProperty(4), brindlemark::AppError);
}

TEST(WindowHelpers, TheHomePageOpensOnlyWhenTheDrawIsSeven)
{
    const struct {
        double draw;
        bool opens;
    } cases[] = {{0.0, false}, {0.0599, false}, {0.06, true}, {0.0699, true}, {0.07, false}, {0.9999, false}};
    for (const auto& c : cases) {
        FakeWorld world;
        // The expected seed is the seconds since midnight with fractions: 9 × 3600 + 30 × 60 +
        // 15.5 = 34215.5.
        world.clock.current = QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15, 500));
        world.random.draws = {c.draw};
        Main::OpenHomePageByChance(world.random, world.launcher, world.clock);
        EXPECT_EQ(world.random.seeds, std::vector<double>{34215.5}) << c.draw;
        if (c.opens) {
            ASSERT_EQ(world.launcher.opened.size(), 1u) << c.draw;
            EXPECT_EQ(world.launcher.opened[0], QUrl("https://www.tallowick.com/"));
        } else {
            EXPECT_TRUE(world.launcher.opened.empty()) << c.draw;
        }
    }
}

TEST(WindowHelpers, ACursorFileKeepsTheHotSpotOfItsHeader)
{
    QTemporaryDir folder;
    writeFile(folder.filePath("hand.cur"), cursorFile(17, 9));
    writeFile(folder.filePath("icon.ico"), cursorFile(17, 9, 1));
    writeFile(folder.filePath("text.cur"), "not a cursor at all, just some words");
    // Keeps the 22-byte header and 18 bytes of the bitmap header, so the image itself is cut off.
    writeFile(folder.filePath("cut.cur"), cursorFile(17, 9).left(40));

    const auto hand = Main::LoadCursorFile(folder.filePath("hand.cur"));
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->hotSpot(), QPoint(17, 9));
    EXPECT_EQ(hand->pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(Main::LoadCursorFile(folder.filePath("icon.ico")));
    EXPECT_FALSE(Main::LoadCursorFile(folder.filePath("text.cur")));
    EXPECT_FALSE(Main::LoadCursorFile(folder.filePath("cut.cur")));
    EXPECT_FALSE(Main::LoadCursorFile(folder.filePath("missing.cur")));

    // The hand shipped beside the program points with its finger tip.
    const auto shipped = Main::LoadCursorFile(QStringLiteral(BRINDLEMARK_SOURCE_DIR "/app/HAND-M.CUR"));
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->hotSpot(), QPoint(5, 0));
}

TEST_F(Form1Test, TheHandCursorBesideTheProgramIsThePointerOverButtons)
{
    QTemporaryDir folder;
    writeFile(folder.filePath("HAND-M.CUR"), cursorFile(3, 4));
    world.context.programFolder = folder.path();
    Form1& f = start();
    ASSERT_TRUE(pointer(f)->hasCustomCursor());
    pointer(f)->overButton();
    EXPECT_EQ(f.cursor().hotSpot(), QPoint(3, 4));

    // Without the file, or with one that is no cursor, the pointer over a
    // button is the plain arrow and the window still opens.
    writeFile(folder.filePath("HAND-M.CUR"), "garbage");
    // A later start() opens a new window, so the checks go through the fixture's form rather than
    // the earlier reference.
    start();
    EXPECT_FALSE(pointer(*form)->hasCustomCursor());
    world.context.programFolder = folder.filePath("nowhere");
    start();
    EXPECT_FALSE(pointer(*form)->hasCustomCursor());
    pointer(*form)->overButton();
    // The style still switches to Custom; only the cursor it shows falls back to the arrow.
    EXPECT_EQ(pointer(*form)->style(), MousePointer::Custom);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Form1Test, LoadingTheMainWindowRunsTheHomePageDrawOnce)
{
    // 0.065 lies inside the opening band, so one load opens the page once and seeds the generator
    // once.
    world.random.draws = {0.065};
    start();
    ASSERT_EQ(world.launcher.opened.size(), 1u);
    EXPECT_EQ(world.launcher.opened[0].host(), "www.tallowick.com");
    EXPECT_EQ(world.random.seeds.size(), 1u);
}
