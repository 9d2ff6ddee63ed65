/*
 * Loads a skin file's text as a style sheet and puts it on a window found by its handle, reached
 * through numbered members; unknown numbers throw an InvalidProcedureCall error. The settings and
 * the loaded sheet persist between calls, so LoadSkin and Options bit 0 must come before
 * ApplyWindow, or ApplyWindow changes nothing.
 */
#include "shell/SkinFramework.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include "core/AppError.h"

using namespace brindlemark;

namespace {

AppError noSuchMember(int member)
{
    return {ErrorCode::InvalidProcedureCall,
        "Invalid procedure call: the skin control has no member " + std::to_string(member) + "."};
}

}  // namespace

SkinFramework::SkinFramework(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("SkinFramework1"));
}

QVariant SkinFramework::Invoke(int member, const QVariantList& arguments)
{
    switch (member) {
    case LoadSkin: {
        // A skin that cannot be read leaves the window as it was designed.
        QFile file(arguments.value(0).toString());
        // A file that fails to open also clears any sheet loaded earlier.
        sheet_ = file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
        return {};
    }
    case ApplyWindow:
        // The handle comes as a variant and passes through an unsigned 64-bit value before
        // becoming a pointer-sized integer.
        apply(static_cast<quintptr>(arguments.value(0).toULongLong()));
        return {};
    default:
        throw noSuchMember(member);
    }
}

QVariant SkinFramework::GetProperty(int member) const
{
    switch (member) {
    case Options:
        return options_;
    case ApplyToNewWindows:
        return applyToNewWindows_;
    case PaintBackground:
        return paintBackground_;
    default:
        throw noSuchMember(member);
    }
}

void SkinFramework::PutProperty(int member, const QVariant& value)
{
    switch (member) {
    case Options:
        options_ = value.toInt();
        break;
    case ApplyToNewWindows:
        applyToNewWindows_ = value.toBool();
        break;
    case PaintBackground:
        paintBackground_ = value.toBool();
        break;
    default:
        throw noSuchMember(member);
    }
}

void SkinFramework::apply(quintptr windowHandle) const
{
    QWidget* window = QWidget::find(static_cast<WId>(windowHandle));
    // Options of 2, for example, has bit 0 clear and leaves the window unskinned.
    if (!window || !(options_ & 1) || sheet_.isEmpty())
        return;
    // A plain window paints no background of its own from a style sheet
    // unless asked to.
    window->setAttribute(Qt::WA_StyledBackground, paintBackground_);
    // A sheet on the application styles every widget, including those opened later, not only this
    // window and its children.
    if (applyToNewWindows_)
        qApp->setStyleSheet(sheet_);
    else
        window->setStyleSheet(sheet_);
}
