#pragma once

#include <QCursor>
#include <QString>
#include <optional>

class Clock;
class QWidget;
class RandomDraw;
class SkinFramework;
class UrlLauncher;

namespace Main {

// The maker's home page, opened by about one start in a hundred.
inline constexpr const char* HomePageAddress = "https://www.tallowick.com/";
inline constexpr int HomePageOdds = 100;
inline constexpr int HomePageNumber = 7;
// What the user may add or replace, relative to a resource place.
inline constexpr const char* SkinFile = "x/o.cjs";
inline constexpr const char* CursorFile = "HAND-M.CUR";
inline constexpr const char* SplashFolder = "Splash";

enum class ResourceKind { File, Folder };

// The first place holding the resource as a file or folder of that kind:
// the program folder, then ${XDG_CONFIG_HOME:-~/.config}/Brindlemark, then
// the data folder installed beside the program (<program
// folder>/../share/brindlemark). Empty when none does; an empty program
// folder leaves only the second place.
QString ResourcePath(const QString& programFolder, const QString& relative, ResourceKind kind = ResourceKind::File);

// Puts the window in the middle of the whole primary screen (not its work
// area); a window larger than the screen gets a negative position.
void CenterForm(QWidget& form);

// Gives the window, and its labels, check boxes, option buttons and group
// frames, the system's button-face colour. Text boxes, lists and buttons
// keep their own colours.
void SetSystemColors(QWidget& form);

// Skins the main window from the first skin file of the resource places.
// Without one (a hidden one counts as missing) nothing changes and the skin
// control is not touched.
void ApplySkin(QWidget& window, SkinFramework& skin, const QString& programFolder);

// The start-up draw: one start in a hundred opens the home page.
void OpenHomePageByChance(RandomDraw& random, UrlLauncher& launcher, const Clock& clock);

// A cursor file as a cursor with the hot spot its header gives; nothing
// when the file cannot be read as one. An icon file is taken as well, with
// its hot spot in the middle.
std::optional<QCursor> LoadCursorFile(const QString& path);

// The first hand cursor of the resource places, when it is a cursor;
// without one a window's custom pointer stays the arrow.
std::optional<QCursor> LoadHandCursor(const QString& programFolder);

}  // namespace Main
