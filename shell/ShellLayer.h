#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class QMenu;
class QSystemTrayIcon;

// What the notification-area icon control needs of the desktop: icon
// requests and window procedures. The calls keep the names, arguments and
// values of the Windows calls the control was written against, so the
// control reads the same on every platform; this layer does the work.

using WindowHandle = std::int32_t;
// A window procedure: handle, message, wParam, lParam; the result goes
// back to whoever sent the message.
using WindowProcedure = std::intptr_t (*)(WindowHandle hWnd, std::uint32_t msg, std::intptr_t wParam,
    std::intptr_t lParam);

inline constexpr std::uint32_t NIM_ADD = 0;
inline constexpr std::uint32_t NIM_MODIFY = 1;
inline constexpr std::uint32_t NIM_DELETE = 2;
inline constexpr std::uint32_t NIF_MESSAGE = 1;
inline constexpr std::uint32_t NIF_ICON = 2;
inline constexpr std::uint32_t NIF_TIP = 4;
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_USERDATA = -21;

// The mouse messages an icon's callback carries in lParam.
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x208;
// A click on a notification the icon showed (WM_USER + 5).
inline constexpr std::uint32_t NIN_BALLOONUSERCLICK = 0x405;

// The record of one icon request, in the 88-byte layout of the ANSI shell
// call. szTip holds at most 64 bytes and is NUL-terminated only when the
// tip is shorter.
struct NOTIFYICONDATA {
    std::uint32_t cbSize;
    std::uint32_t hWnd;
    std::uint32_t uID;
    std::uint32_t uFlags;
    std::uint32_t uCallbackMessage;
    std::uint32_t hIcon;
    char szTip[64];
};
static_assert(sizeof(NOTIFYICONDATA) == 88);

class ShellLayer {
public:
    virtual ~ShellLayer() = default;

    // NIM_ADD, NIM_MODIFY or NIM_DELETE the icon the record names.
    virtual bool Shell_NotifyIconA(std::uint32_t message, const NOTIFYICONDATA& data) = 0;
    // Whether the desktop has a notification area to show icons in now.
    virtual bool trayAvailable() const = 0;
    // A notification from the icon the window and id name; a click on it
    // comes back as NIN_BALLOONUSERCLICK. False when it could not be shown.
    virtual bool showBalloon(WindowHandle hWnd, std::uint32_t id, const QString& title, const QString& text)
    {
        static_cast<void>(hWnd), static_cast<void>(id), static_cast<void>(title), static_cast<void>(text);
        return false;
    }

    // The menu a right click on the icon the window and id name opens, or
    // none; the desktop shows it, so it works where clicks never reach us.
    virtual void setIconMenu(WindowHandle hWnd, std::uint32_t id, QMenu* menu)
    {
        static_cast<void>(hWnd), static_cast<void>(id), static_cast<void>(menu);
    }

    // GWL_WNDPROC or GWL_USERDATA of a window; setting returns the old value.
    virtual std::intptr_t SetWindowLongA(WindowHandle hWnd, int index, std::intptr_t value);
    virtual std::intptr_t GetWindowLongA(WindowHandle hWnd, int index);
    virtual std::intptr_t CallWindowProcA(std::intptr_t procedure, WindowHandle hWnd, std::uint32_t msg,
        std::intptr_t wParam, std::intptr_t lParam);

    // A window of our own that receives the icon's messages; it starts with
    // DefWindowProcA as its procedure.
    WindowHandle createWindow();
    void destroyWindow(WindowHandle hWnd);
    // Hands a message to the window's current procedure, as the message
    // loop does; 0 for a window that does not exist.
    std::intptr_t SendMessageA(WindowHandle hWnd, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam);

    // What a window does with a message nobody handles.
    static std::intptr_t DefWindowProcA(WindowHandle hWnd, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam);

private:
    struct Window {
        std::intptr_t procedure;
        std::intptr_t userData;
    };
    Window* window(WindowHandle hWnd);

    std::map<WindowHandle, Window> windows_;
    WindowHandle lastWindow_ = 0;
};

// The tip text a record carries: its bytes up to the first NUL, at most 64.
QString tipText(const NOTIFYICONDATA& data);
// The 64-byte tip field: the text and a NUL, padded with blanks, cut at 64.
void setTipField(NOTIFYICONDATA& data, const QString& tip);

// The desktop's notification area through QSystemTrayIcon. Clicks on an
// icon come back to its window as the shell's mouse messages, with the
// callback message of the add request: a left click as button down then
// up, a right click likewise, a double click as the double-click message.
class QtShellLayer : public QObject, public ShellLayer {
    Q_OBJECT
public:
    explicit QtShellLayer(QObject* parent = nullptr);
    ~QtShellLayer() override;

    bool Shell_NotifyIconA(std::uint32_t message, const NOTIFYICONDATA& data) override;
    bool trayAvailable() const override;
    bool showBalloon(WindowHandle hWnd, std::uint32_t id, const QString& title, const QString& text) override;
    void setIconMenu(WindowHandle hWnd, std::uint32_t id, QMenu* menu) override;

    // The icon shown for a window and id, or none.
    QSystemTrayIcon* icon(WindowHandle hWnd, std::uint32_t id) const;

private:
    struct Shown {
        QPointer<QSystemTrayIcon> icon;
        std::uint32_t callbackMessage = 0;
    };
    using IconKey = std::pair<WindowHandle, std::uint32_t>;
    void apply(QSystemTrayIcon& icon, const NOTIFYICONDATA& data);
    void activated(IconKey key, int reason);
    void showWhenPlaced(QPointer<QSystemTrayIcon> icon, const QString& title, const QString& text, int waitedMs);

    std::map<IconKey, Shown> icons_;
};
