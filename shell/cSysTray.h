#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <map>

#include "shell/ShellLayer.h"
#include "shell/StdPicture.h"
#include "shell/mSysTray.h"

// The saved properties of a control, as its form keeps them; names are
// matched without regard to case.
class PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    void WriteProperty(const QString& name, const QVariant& value);
    QStringList names() const;

private:
    std::map<QString, QVariant> values_;
};

// One icon with a tip in the desktop's notification area, reporting mouse
// activity on it as events. Invisible in a running program; the window it
// owns receives the shell's messages through mSysTray::TrayWindowProc
// while the icon is shown.
class cSysTray : public QWidget {
    Q_OBJECT
public:
    // userMode is false when the control sits in a form designer, where
    // showing the icon is only recorded, never done.
    explicit cSysTray(QWidget* parent = nullptr, bool userMode = true);
    ~cSysTray() override;  // Terminate

    Picture TrayIcon() const { return icon_; }
    void setTrayIcon(const Picture& Icon);
    QString TrayTip() const { return tip_; }
    void setTrayTip(const QString& Tip);
    bool InTray() const { return inTray_; }
    void setInTray(bool Show);
    // The control's standard Text is its tip.
    QString text() const { return TrayTip(); }
    void setText(const QString& text) { setTrayTip(text); }

    // The menu a right click on the icon opens, beside the MouseUp event.
    void setContextMenu(QMenu* menu);

    // Shows a notification from the icon; false, and nothing shown, when
    // the icon is not in a notification area.
    bool ShowBalloon(const QString& title, const QString& text);

    bool Hooked() const { return hooked_; }
    std::int32_t IconId() const { return iconId_; }
    WindowHandle hWnd() const { return hWnd_; }

    // Host notifications.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

signals:
    void MouseMove(qint32 Id);
    void MouseDown(qint16 Button, qint32 Id);
    void MouseUp(qint16 Button, qint32 Id);
    void MouseDblClick(qint16 Button, qint32 Id);
    // The user clicked a notification the icon showed.
    void BalloonClick(qint32 Id);
    // A property changed; the host marks its saved form data as out of date.
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // mSysTray::Dispatch while the icon is hooked: `control` is this
    // control's pointer as the window keeps it.
    static void dispatchTo(std::intptr_t control, std::intptr_t code, std::intptr_t id);

    void AddTrayIcon(WindowHandle window, std::int32_t id, const QString& tip, const Picture& icon);
    void RemoveTrayIcon(WindowHandle window, std::int32_t id);
    void DispatchTrayMessage(std::intptr_t code, std::intptr_t id);
    NOTIFYICONDATA record(WindowHandle window, std::int32_t id) const;

    ShellLayer& shell_;
    const bool userMode_;
    bool inTray_ = false;
    std::int32_t iconId_ = 0;
    QString tip_;
    WindowHandle hWnd_;
    Picture icon_;
    bool hooked_ = false;
    QPointer<QMenu> menu_;
};
