/*
 * Checks the order in which the program looks for its resources (hand cursor, skin style sheet,
 * splash picture folder) across the three places of a temporary installed layout. Places builds
 * that layout and points the configuration home at it through EnvironmentVariable, which restores
 * the variable afterwards. Each test puts a distinguishable copy in every place, starts the window
 * or splash, and then removes the first place's copy, so each pass expects the next place. A last
 * pass with every copy gone expects the built-in default.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <array>
#include <optional>

#include "shell/Main.h"
#include "shell/Splash.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/controls/MousePointer.h"

namespace {

// Sets an environment variable for one test and puts back what was there.
class EnvironmentVariable {
public:
    // wasSet_ is needed because qgetenv gives an empty array both for an unset variable and for
    // one set to empty.
    EnvironmentVariable(const char* name, const std::optional<QString>& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        // The values are paths, so they are encoded as file names.
        if (value)
            qputenv(name_, QFile::encodeName(*value));
        else
            qunsetenv(name_);
    }
    ~EnvironmentVariable()
    {
        if (wasSet_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // Copies are deleted because each one would restore the variable again.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as the string literals passed
    // here do.
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};

// An installed layout of the test's own: <root>/bin holds the program,
// <root>/config is the user's configuration home and <root>/share the
// installed data. place(0), place(1) and place(2) are where resources are
// looked for, in that order.
class Places {
public:
    // All three folders exist from the start, even empty.
    Places()
    {
        for (int n = 0; n < 3; ++n)
            QDir().mkpath(place(n));
    }
    QString programFolder() const { return root_.filePath("bin"); }
    // at() throws std::out_of_range for any n outside 0 to 2.
    QString place(int n) const
    {
        const std::array<QString, 3> folders{
            programFolder(), root_.filePath("config/Brindlemark"), root_.filePath("share/brindlemark")};
        return folders.at(static_cast<std::size_t>(n));
    }
    // Parent folders are made first because relative may hold folders, as in "x/o.cjs". A failed
    // ASSERT ends only this helper, but the test still fails.
    void write(int n, const QString& relative, const QByteArray& contents) const
    {
        const QString path = place(n) + '/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    void picture(int n, const QString& relative, QSize size, const char* format) const
    {
        const QString path = place(n) + '/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(path, format));
    }
    // Takes the file or folder out of one place.
    void remove(int n, const QString& relative) const
    {
        const QString path = place(n) + '/' + relative;
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }

private:
    // root_ is declared before config_, so it exists when config_ reads its path. Destruction runs
    // in reverse: the variable is restored before the folder is deleted.
    QTemporaryDir root_;
    EnvironmentVariable config_{"XDG_CONFIG_HOME", root_.filePath("config")};
};

// canonicalFilePath is empty for a path that does not exist, so an empty a would match any missing
// b. The isEmpty check rules that out.
bool sameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

}  // namespace

class ResourcePlacesTest : public Form1Test {
protected:
    ResourcePlacesTest() { world.context.programFolder = places.programFolder(); }
    // The skin is set on the whole application, so it is cleared to keep it out of later tests.
    ~ResourcePlacesTest() override { qApp->setStyleSheet(QString()); }

    Places places;
};

TEST_F(ResourcePlacesTest, TheHandCursorComesFromTheFirstPlaceHoldingOne)
{
    // An icon's size tells the places apart: it becomes the pointer's size.
    const int sizes[] = {16, 24, 32};
    for (int n = 0; n < 3; ++n)
        places.picture(n, "HAND-M.CUR", {sizes[n], sizes[n]}, "ICO");
    // Pass 1 runs after place 0's cursor is removed, so it expects 24 by 24.
    for (int first = 0; first < 3; ++first) {
        Form1& f = start();
        ASSERT_TRUE(pointer(f)->hasCustomCursor()) << first;
        pointer(f)->overButton();
        EXPECT_EQ(f.cursor().pixmap().size(), QSize(sizes[first], sizes[first])) << first;
        places.remove(first, "HAND-M.CUR");
    }
    start();
    EXPECT_FALSE(pointer(*form)->hasCustomCursor());
}

TEST_F(ResourcePlacesTest, TheSkinComesFromTheFirstPlaceHoldingOne)
{
    // Place n's sheet carries rgb(n + 1, 0, 0), e.g. place 2 gives rgb(3, 0, 0).
    const auto sheet = [](int n) { return QStringLiteral("#Form1 { background: rgb(%1, 0, 0); }").arg(n + 1); };
    for (int n = 0; n < 3; ++n)
        places.write(n, "x/o.cjs", sheet(n).toUtf8());
    for (int first = 0; first < 3; ++first) {
        start();
        EXPECT_EQ(qApp->styleSheet(), sheet(first)) << first;
        // Cleared so the next start cannot pass by keeping the previous sheet.
        qApp->setStyleSheet(QString());
        places.remove(first, "x/o.cjs");
    }
    start();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(ResourcePlacesTest, TheSplashPictureComesFromTheFirstPlaceWithASplashFolder)
{
    const QSize sizes[] = {{30, 20}, {40, 30}, {50, 40}};
    for (int n = 0; n < 3; ++n)
        places.picture(n, "Splash/picture.png", sizes[n], "PNG");
    for (int first = 0; first < 3; ++first) {
        Splash splash(world.context);
        splash.SplashShow();
        EXPECT_EQ(splash.Image1->pixmap().size(), sizes[first]) << first;
        // The whole folder goes because the splash is looked up by its Splash folder, not by the
        // picture.
        places.remove(first, "Splash");
    }
    // With no Splash folder anywhere, the splash shows no picture and the clock is never pumped.
    const int waitsBefore = world.clock.pumps;
    Splash splash(world.context);
    splash.SplashShow();
    EXPECT_EQ(world.clock.pumps, waitsBefore);
    EXPECT_TRUE(splash.Image1->pixmap().isNull());
}

TEST_F(ResourcePlacesTest, APlaceCountsOnlyWithTheRightKindButThenEvenWhenUnreadable)
{
    // A folder where a file belongs, or a file where the Splash folder
    // belongs, leaves the resource to the next place.
    QDir(places.place(0)).mkpath("HAND-M.CUR");
    // A folder named like the skin file, and on the next line a file named like the Splash folder.
    QDir(places.place(0)).mkpath("x/o.cjs");
    places.write(0, "Splash", "not a folder");
    places.picture(1, "HAND-M.CUR", {16, 16}, "ICO");
    places.write(1, "x/o.cjs", "QWidget {}");
    QDir(places.place(1)).mkpath("Splash");
    const QString folder = places.programFolder();
    EXPECT_TRUE(sameFile(Main::ResourcePath(folder, "HAND-M.CUR"), places.place(1) + "/HAND-M.CUR"));
    EXPECT_TRUE(sameFile(Main::ResourcePath(folder, "x/o.cjs"), places.place(1) + "/x/o.cjs"));
    EXPECT_TRUE(sameFile(Main::ResourcePath(folder, "Splash", Main::ResourceKind::Folder), places.place(1) + "/Splash"));

    // The first cursor file found is the one taken: one that is no cursor
    // gives the arrow, not the next place's cursor.
    QDir(places.place(0) + "/HAND-M.CUR").removeRecursively();
    // A garbage file in place 0 still counts as the place's cursor, so the pointer stays the arrow
    // even though place 1 holds a real one.
    places.write(0, "HAND-M.CUR", "garbage");
    start();
    EXPECT_FALSE(pointer(*form)->hasCustomCursor());
}

TEST_F(ResourcePlacesTest, TheConfigurationPlaceFollowsXdgConfigHomeOrDefaultsToHomeConfig)
{
    places.write(1, "x/o.cjs", "QWidget {}");
    // Without a program folder only the configuration place is left.
    EXPECT_TRUE(sameFile(Main::ResourcePath(QString(), "x/o.cjs"), places.place(1) + "/x/o.cjs"));

    QTemporaryDir home;
    const QString skin = home.filePath(".config/Brindlemark/x/o.cjs");
    QDir().mkpath(QFileInfo(skin).absolutePath());
    QFile file(skin);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough, because only its existence is checked.
    file.close();
    const EnvironmentVariable homeVariable("HOME", home.path());
    // With XDG_CONFIG_HOME unset, the configuration place is expected under HOME/.config. Both
    // variables are restored in reverse order at the end of the test.
    const EnvironmentVariable unset("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_TRUE(sameFile(Main::ResourcePath(places.programFolder(), "x/o.cjs"), skin));
}
