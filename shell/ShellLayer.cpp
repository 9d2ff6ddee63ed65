/*
 * ShellLayer keeps pretend window handles in windows_, each with a procedure slot and a user-data
 * slot, and delivers messages by calling the stored procedure directly. QtShellLayer carries out
 * Shell_NotifyIconA requests with QSystemTrayIcon objects kept in icons_, keyed by window handle
 * and icon id. Clicks on a tray icon are turned into the window's callback message through
 * SendMessageA, so a window must be created and its procedure set before its icons can report
 * anything. An icon must be added with NIM_ADD before NIM_MODIFY, NIM_DELETE, showBalloon or
 * setIconMenu can find it.
 */
#include "shell/ShellLayer.h"

#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <vector>

#include "shell/StdPicture.h"

WindowHandle ShellLayer::createWindow()
{
    // Each call takes the next counter value. The new window starts with DefWindowProcA as its
    // procedure and 0 as its user data.
    const WindowHandle hWnd = ++lastWindow_;
    windows_[hWnd] = {reinterpret_cast<std::intptr_t>(&ShellLayer::DefWindowProcA), 0};
    return hWnd;
}

void ShellLayer::destroyWindow(WindowHandle hWnd)
{
    // Erasing an unknown handle does nothing; after this, every call on the handle finds no window
    // and returns 0.
    windows_.erase(hWnd);
}

ShellLayer::Window* ShellLayer::window(WindowHandle hWnd)
{
    const auto it = windows_.find(hWnd);
    return it == windows_.end() ? nullptr : &it->second;
}

// Returns the previous value of the slot. An unknown window, or an index other than GWL_WNDPROC or
// GWL_USERDATA, changes nothing and gives 0.
std::intptr_t ShellLayer::SetWindowLongA(WindowHandle hWnd, int index, std::intptr_t value)
{
    Window* w = window(hWnd);
    if (!w)
        return 0;
    if (index == GWL_WNDPROC)
        return std::exchange(w->procedure, value);
    return index == GWL_USERDATA ? std::exchange(w->userData, value) : 0;
}

std::intptr_t ShellLayer::GetWindowLongA(WindowHandle hWnd, int index)
{
    const Window* w = window(hWnd);
    if (!w)
        return 0;
    if (index == GWL_WNDPROC)
        return w->procedure;
    return index == GWL_USERDATA ? w->userData : 0;
}

std::intptr_t ShellLayer::CallWindowProcA(std::intptr_t procedure, WindowHandle hWnd, std::uint32_t msg,
    std::intptr_t wParam, std::intptr_t lParam)
{
    // A zero procedure gives 0 without making any call.
    if (!procedure)
        return 0;
    return reinterpret_cast<WindowProcedure>(procedure)(hWnd, msg, wParam, lParam);
}

std::intptr_t ShellLayer::SendMessageA(WindowHandle hWnd, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    const Window* w = window(hWnd);
    if (!w)
        return 0;
    // The stored slot is cast back to a WindowProcedure and called at once, so whatever
    // SetWindowLongA put there must be such a function's address.
    return reinterpret_cast<WindowProcedure>(w->procedure)(hWnd, msg, wParam, lParam);
}

std::intptr_t ShellLayer::DefWindowProcA(WindowHandle, std::uint32_t, std::intptr_t, std::intptr_t)
{
    return 0;
}

QString tipText(const NOTIFYICONDATA& data)
{
    // szTip may be full with no NUL; then the whole buffer is taken as the tip.
    const char* end = static_cast<const char*>(std::memchr(data.szTip, '\0', sizeof data.szTip));
    const auto length = end ? end - data.szTip : static_cast<std::ptrdiff_t>(sizeof data.szTip);
    return QString::fromUtf8(data.szTip, length);
}

void setTipField(NOTIFYICONDATA& data, const QString& tip)
{
    // The tip goes in the desktop's own 8-bit encoding, UTF-8 here; a
    // character that would not fit whole is left out rather than cut.
    QByteArray bytes = tip.toUtf8();
    bytes.append('\0');
    if (bytes.size() > static_cast<qsizetype>(sizeof data.szTip)) {
        qsizetype cut = sizeof data.szTip;
        // bytes[cut] is the first byte dropped. While it is a UTF-8 continuation byte (10xxxxxx),
        // its character began before cut, so cut steps back to that character's lead byte and
        // drops the character whole.
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    // Every byte after the copied ones is a space.
    std::memset(data.szTip, ' ', sizeof data.szTip);
    std::memcpy(data.szTip, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QtShellLayer::QtShellLayer(QObject* parent) : QObject(parent) {}

QtShellLayer::~QtShellLayer()
{
    // Entries whose icon was already destroyed hold a null pointer here, and deleting null does
    // nothing.
    for (auto& [key, shown] : icons_)
        delete shown.icon;
}

bool QtShellLayer::trayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QSystemTrayIcon* QtShellLayer::icon(WindowHandle hWnd, std::uint32_t id) const
{
    const auto it = icons_.find({hWnd, id});
    // Null for an unknown key, and also when the icon object no longer exists.
    return it == icons_.end() ? nullptr : it->second.icon.data();
}

bool QtShellLayer::showBalloon(WindowHandle hWnd, std::uint32_t id, const QString& title, const QString& text)
{
    const auto it = icons_.find({hWnd, id});
    // Returns true once the message is scheduled, which can be before it is actually shown.
    if (it == icons_.end() || !it->second.icon || !QSystemTrayIcon::supportsMessages())
        return false;
    showWhenPlaced(it->second.icon, title, text, 0);
    return true;
}

void QtShellLayer::setIconMenu(WindowHandle hWnd, std::uint32_t id, QMenu* menu)
{
    if (QSystemTrayIcon* shown = icon(hWnd, id))
        shown->setContextMenu(menu);
}

void QtShellLayer::showWhenPlaced(QPointer<QSystemTrayIcon> icon, const QString& title, const QString& text, int waitedMs)
{
    if (!icon)
        return;
    // The message is drawn pointing at the icon's place on the screen. An
    // icon just shown is only there once the notification area has taken
    // it in; until then the toolkit places it at the screen's corner, and
    // the message would point there, far from the icon. A notification
    // service that places messages itself gives the icon no place at all.
    constexpr int PollMs = 100;
    constexpr int MostWaitMs = 5000;
    const QRect place = icon->geometry();
    // A null rectangle means the service places messages itself, so the message is shown at once.
    // A rectangle at (0, 0) is checked again every 100 ms, up to 5000 ms, so at most 50 retries
    // are made before showing it anyway.
    if (!place.isNull() && place.topLeft() == QPoint(0, 0) && waitedMs < MostWaitMs) {
        // The timer is tied to this object, and the icon pointer is re-checked on each pass, so a
        // destroyed layer or icon ends the polling.
        QTimer::singleShot(PollMs, this, [this, icon, title, text, waitedMs] {
            showWhenPlaced(icon, title, text, waitedMs + PollMs);
        });
        return;
    }
    icon->showMessage(title, text, icon->icon());
}

void QtShellLayer::apply(QSystemTrayIcon& icon, const NOTIFYICONDATA& data)
{
    // Only the fields flagged in uFlags are applied, so a NIM_MODIFY with NIF_TIP alone leaves the
    // picture as it was.
    if (data.uFlags & NIF_ICON)
        icon.setIcon(StdPicture::imageOf(data.hIcon));
    if (data.uFlags & NIF_TIP)
        icon.setToolTip(tipText(data));
}

bool QtShellLayer::Shell_NotifyIconA(std::uint32_t message, const NOTIFYICONDATA& data)
{
    const IconKey key{static_cast<WindowHandle>(data.hWnd), data.uID};
    const auto it = icons_.find(key);
    switch (message) {
    case NIM_ADD: {
        // Adding an existing key fails and leaves the shown icon as it is.
        if (it != icons_.end())
            return false;
        auto* icon = new QSystemTrayIcon;
        apply(*icon, data);
        // The handlers capture the key rather than an iterator and look the entry up again,
        // because icons_ may have changed by the time they run.
        connect(icon, &QSystemTrayIcon::activated, this,
            [this, key](QSystemTrayIcon::ActivationReason reason) { activated(key, reason); });
        connect(icon, &QSystemTrayIcon::messageClicked, this, [this, key] {
            const auto shown = icons_.find(key);
            if (shown != icons_.end() && shown->second.callbackMessage)
                SendMessageA(key.first, shown->second.callbackMessage, static_cast<std::intptr_t>(key.second),
                    NIN_BALLOONUSERCLICK);
        });
        // Without NIF_MESSAGE the callback message is 0, which turns off every click and balloon
        // callback for this icon.
        icons_[key] = {icon, (data.uFlags & NIF_MESSAGE) ? data.uCallbackMessage : 0};
        icon->show();
        return true;
    }
    case NIM_MODIFY:
        // NIM_MODIFY never changes the callback message.
        if (it == icons_.end() || !it->second.icon)
            return false;
        apply(*it->second.icon, data);
        return true;
    case NIM_DELETE:
        if (it == icons_.end())
            return false;
        // The request may come from a handler of this very icon's click.
        if (it->second.icon) {
            it->second.icon->hide();
            // deleteLater lets the signal currently being emitted return into a live object, while
            // hide takes the icon off the tray at once.
            it->second.icon->deleteLater();
        }
        // The entry is erased now, so pending balloon timers and later clicks find nothing.
        icons_.erase(it);
        return true;
    default:
        return false;
    }
}

void QtShellLayer::activated(IconKey key, int reason)
{
    std::vector<std::uint32_t> codes;
    // Each activation becomes the mouse messages a tray click would send: a press and a release,
    // or WM_LBUTTONDBLCLK alone for a double click. Any other reason sends nothing.
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        codes = {WM_LBUTTONDOWN, WM_LBUTTONUP};
        break;
    case QSystemTrayIcon::Context:
        codes = {WM_RBUTTONDOWN, WM_RBUTTONUP};
        break;
    case QSystemTrayIcon::DoubleClick:
        codes = {WM_LBUTTONDBLCLK};
        break;
    case QSystemTrayIcon::MiddleClick:
        codes = {WM_MBUTTONDOWN, WM_MBUTTONUP};
        break;
    default:
        return;
    }
    for (const std::uint32_t code : codes) {
        // A handler may have removed the icon in between.
        const auto it = icons_.find(key);
        if (it == icons_.end() || !it->second.callbackMessage)
            return;
        // wParam carries the icon id and lParam the mouse code. If the first code's handler
        // removes the icon, the release is not sent.
        SendMessageA(key.first, it->second.callbackMessage, static_cast<std::intptr_t>(key.second), code);
    }
}
