/*
 * Puts one icon with a tip in the notification area through a ShellLayer and turns the shell's
 * callback messages into Qt signals. In user mode, showing the icon hooks the owned window:
 * TrayWindowProc replaces its procedure, the window's user data points at this control, and
 * mSysTray::Dispatch routes back to DispatchTrayMessage. While hooked, icon and tip changes go to
 * the shell at once; otherwise they are only kept for the next add.
 */
#include "shell/cSysTray.h"

#include <QPainter>

#include "ui/seams/Twips.h"

namespace {

const QString DefaultTip = QStringLiteral("Telnet Server");
constexpr int SideTwips = 510;

}  // namespace

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    // Keys are stored lowercased, so lowercasing the lookup makes names match regardless of case.
    const auto it = values_.find(name.toLower());
    return it == values_.end() ? defaultValue : it->second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value)
{
    values_[name.toLower()] = value;
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const auto& [name, value] : values_)
        out << name;
    return out;
}

cSysTray::cSysTray(QWidget* parent, bool userMode)
    : QWidget(parent), shell_(mSysTray::shell()), userMode_(userMode), hWnd_(shell_.createWindow())
{
    // Whatever size the host gives it, the control stays one small square.
    setFixedSize(twips(SideTwips), twips(SideTwips));
    if (userMode_)
        setVisible(false);
}

cSysTray::~cSysTray()
{
    // Takes the icon out of the tray and restores the window procedure before the window it was
    // registered with is destroyed.
    if (inTray_)
        setInTray(false);
    shell_.destroyWindow(hWnd_);
}

NOTIFYICONDATA cSysTray::record(WindowHandle window, std::int32_t id) const
{
    NOTIFYICONDATA nid{};
    nid.cbSize = sizeof(NOTIFYICONDATA);
    nid.hWnd = static_cast<std::uint32_t>(window);
    nid.uID = static_cast<std::uint32_t>(id);
    return nid;
}

void cSysTray::setInTray(bool Show)
{
    // Setting the current value does nothing and emits no propertyChanged.
    if (Show == inTray_)
        return;
    // The window's user data holds this control so TrayWindowProc can find it, and the replaced
    // procedure is kept for chaining and for restoring.
    if (Show && userMode_) {
        mSysTray::Dispatch = &cSysTray::dispatchTo;
        mSysTray::PreviousWindowProc = shell_.SetWindowLongA(hWnd_, GWL_WNDPROC,
            reinterpret_cast<std::intptr_t>(&mSysTray::TrayWindowProc));
        shell_.SetWindowLongA(hWnd_, GWL_USERDATA, reinterpret_cast<std::intptr_t>(this));
        AddTrayIcon(hWnd_, iconId_, tip_, icon_);
        hooked_ = true;
    } else if (!Show && hooked_) {
        RemoveTrayIcon(hWnd_, iconId_);
        shell_.SetWindowLongA(hWnd_, GWL_WNDPROC, mSysTray::PreviousWindowProc);
        hooked_ = false;
    }
    inTray_ = Show;
    emit propertyChanged(QStringLiteral("InTray"));
}

void cSysTray::AddTrayIcon(WindowHandle window, std::int32_t id, const QString& tip, const Picture& icon)
{
    NOTIFYICONDATA nid = record(window, id);
    // Each field is flagged only when present: a null icon or an empty tip is left out of the add.
    if (icon) {
        nid.hIcon = icon->handle();
        nid.uFlags |= NIF_ICON;
    }
    if (!tip.isEmpty()) {
        setTipField(nid, tip);
        nid.uFlags |= NIF_TIP;
    }
    nid.uFlags |= NIF_MESSAGE;
    nid.uCallbackMessage = mSysTray::TrayCallbackMessage;
    shell_.Shell_NotifyIconA(NIM_ADD, nid);
    if (menu_)
        shell_.setIconMenu(window, static_cast<std::uint32_t>(id), menu_);
}

void cSysTray::setContextMenu(QMenu* menu)
{
    menu_ = menu;
    if (hooked_)
        shell_.setIconMenu(hWnd_, static_cast<std::uint32_t>(iconId_), menu);
}

void cSysTray::RemoveTrayIcon(WindowHandle window, std::int32_t id)
{
    shell_.Shell_NotifyIconA(NIM_DELETE, record(window, id));
}

void cSysTray::setTrayIcon(const Picture& Icon)
{
    // A null or non-icon picture is ignored entirely, keeping the current icon.
    if (!Icon || Icon->type() != StdPicture::Icon)
        return;
    if (hooked_) {
        NOTIFYICONDATA nid = record(hWnd_, iconId_);
        // Flags are replaced, not added to, so the modify touches only the icon.
        nid.uFlags = NIF_ICON;
        nid.hIcon = Icon->handle();
        shell_.Shell_NotifyIconA(NIM_MODIFY, nid);
    }
    icon_ = Icon;
    update();
    emit propertyChanged(QStringLiteral("TrayIcon"));
}

void cSysTray::setTrayTip(const QString& Tip)
{
    if (hooked_) {
        NOTIFYICONDATA nid = record(hWnd_, iconId_);
        nid.uFlags = NIF_TIP;
        setTipField(nid, Tip);
        shell_.Shell_NotifyIconA(NIM_MODIFY, nid);
    }
    tip_ = Tip;
    emit propertyChanged(QStringLiteral("TrayTip"));
}

void cSysTray::dispatchTo(std::intptr_t control, std::intptr_t code, std::intptr_t id)
{
    reinterpret_cast<cSysTray*>(control)->DispatchTrayMessage(code, id);
}

void cSysTray::DispatchTrayMessage(std::intptr_t code, std::intptr_t id)
{
    const auto Id = static_cast<qint32>(id);
    switch (code) {
    case WM_MOUSEMOVE:
        emit MouseMove(Id);
        break;
    case WM_LBUTTONDOWN:
        // Button 1 is left and 2 is right; codes not listed are dropped.
        emit MouseDown(1, Id);
        break;
    case WM_LBUTTONUP:
        emit MouseUp(1, Id);
        break;
    case WM_LBUTTONDBLCLK:
        emit MouseDblClick(1, Id);
        break;
    case WM_RBUTTONDOWN:
        emit MouseDown(2, Id);
        break;
    case WM_RBUTTONUP:
        emit MouseUp(2, Id);
        break;
    case WM_RBUTTONDBLCLK:
        emit MouseDblClick(2, Id);
        break;
    case NIN_BALLOONUSERCLICK:
        emit BalloonClick(Id);
        break;
    default:
        break;
    }
}

bool cSysTray::ShowBalloon(const QString& title, const QString& text)
{
    // In designer mode, or with no tray on the desktop, no balloon is tried.
    if (!inTray_ || !hooked_ || !shell_.trayAvailable())
        return false;
    return shell_.showBalloon(hWnd_, static_cast<std::uint32_t>(iconId_), title, text);
}

void cSysTray::InitProperties()
{
    setInTray(false);
    setTrayTip(DefaultTip);
    setTrayIcon(nullptr);  // the control has no picture of its own
}

void cSysTray::ReadProperties(const PropertyBag& bag)
{
    // InTray is applied first, so with true the icon is added using the previous icon and tip, and
    // the two setters that follow send modify records.
    setInTray(bag.ReadProperty(QStringLiteral("InTray"), false).toBool());
    setTrayIcon(bag.ReadProperty(QStringLiteral("TrayIcon")).value<Picture>());
    setTrayTip(bag.ReadProperty(QStringLiteral("TrayTip"), DefaultTip).toString());
}

void cSysTray::WriteProperties(PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("InTray"), inTray_);
    bag.WriteProperty(QStringLiteral("TrayIcon"), QVariant::fromValue(icon_));
    bag.WriteProperty(QStringLiteral("TrayTip"), tip_);
}

void cSysTray::paintEvent(QPaintEvent*)
{
    // Draws the picture scaled to the whole square; nothing is drawn without one.
    if (!icon_)
        return;
    QPainter painter(this);
    icon_->image().paint(&painter, rect());
}
