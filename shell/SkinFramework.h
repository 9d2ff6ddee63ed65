#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The skin control of the main window. Callers reach it by member number,
// the way the window helpers have always driven a skin control:
//
//   2  method    LoadSkin(path, ini): reads the skin file, a Qt style sheet
//   1  integer   Options; bit 0 switches skinning on
//   5  Boolean   ApplyToNewWindows: windows opened later (the task editor,
//                message boxes) take the skin too
//   10 Boolean   PaintBackground: the window's own background is painted
//                from the skin as well
//   3  method    ApplyWindow(window handle): skins that window
//
// Member numbers it does not know fail with an error.
class SkinFramework : public QObject {
    Q_OBJECT
public:
    enum Member { Options = 1, LoadSkin = 2, ApplyWindow = 3, ApplyToNewWindows = 5, PaintBackground = 10 };

    explicit SkinFramework(QObject* parent = nullptr);

    virtual QVariant Invoke(int member, const QVariantList& arguments);
    virtual QVariant GetProperty(int member) const;
    virtual void PutProperty(int member, const QVariant& value);

    const QString& styleSheet() const { return sheet_; }

private:
    void apply(quintptr windowHandle) const;

    QString sheet_;
    int options_ = 0;
    bool applyToNewWindows_ = false;
    bool paintBackground_ = false;
};
