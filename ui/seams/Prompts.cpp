#include "ui/seams/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/seams/WindowKit.h"

namespace {

// The report's text keeps the platform's carriage returns; a Qt label
// breaks lines only at line feeds.
QString displayText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The longest line a box shows: a whole record's text would make the box
// wider than the screen, or, wrapped, taller.
constexpr qsizetype LongestLineShown = 300;

// Runs a box no taller than the screen it opens on, so its buttons can
// always be reached: each line cut to a readable length, and lines before
// the last two (the box's question or request) left out, for one "...",
// while the box is too tall.
int execFitted(QMessageBox& box)
{
    QStringList lines = box.text().split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.size() > LongestLineShown)
            line = line.left(LongestLineShown - 1) + QChar(0x2026);
    box.setText(lines.join(QLatin1Char('\n')));
    // Laid out at its real size only once shown.
    box.show();
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int room = screen->availableGeometry().height() - box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const qsizetype tail = std::min<qsizetype>(2, lines.size());
    QStringList head = lines.mid(0, lines.size() - tail);
    // Each round leaves out as many lines as the box is too tall by, so a
    // box of thousands of lines fits in a few.
    const int lineHeight = std::max(1, box.fontMetrics().lineSpacing());
    while (box.frameGeometry().height() > room && head.size() > 1) {
        const qsizetype over = (box.frameGeometry().height() - room) / lineHeight + 1;
        head.resize(std::max<qsizetype>(1, head.size() - over));
        box.setText((head + QStringList{QString(QChar(0x2026))} + lines.mid(lines.size() - tail)).join(QLatin1Char('\n')));
    }
    return box.exec();
}

}  // namespace

void QtPrompts::errorReport(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("Prompts", "Application Error"), displayText(text), QMessageBox::Ok,
        QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorReport"));
    showOnlyCloseButton(box);
    execFitted(box);
}

void QtPrompts::message(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    showOnlyCloseButton(box);
    execFitted(box);
}

QString QtPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    // A box of its own rather than the toolkit's input dialog, which is laid
    // out again once shown and then leaves the bottom of its window
    // unpainted: stray lines under OK and Cancel.
    QDialog box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("InputBox"));
    showOnlyCloseButton(box);
    box.setWindowTitle(title);
    auto* label = new QLabel(prompt, &box);
    label->setObjectName(QStringLiteral("inputPrompt"));
    auto* text = new QLineEdit(defaultText, &box);
    text->setObjectName(QStringLiteral("inputText"));
    text->selectAll();
    label->setBuddy(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->setObjectName(QStringLiteral("inputButtons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addWidget(text);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return box.exec() == QDialog::Accepted ? text->text() : QString();
}

int QtPrompts::runModal(QDialog& dialog)
{
    return dialog.exec();
}

bool QtPrompts::ask(const QString& title, const QString& text, const QString& first, const QString& second)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("Question"));
    showOnlyCloseButton(box);
    QPushButton* safe = box.addButton(first, QMessageBox::RejectRole);
    QPushButton* other = box.addButton(second, QMessageBox::AcceptRole);
    box.setDefaultButton(safe);
    box.setEscapeButton(safe);
    execFitted(box);
    return box.clickedButton() != other;
}

QString QtPrompts::chooseFile(const QString& title, const QString& filter, bool forSaving)
{
    return forSaving ? QFileDialog::getSaveFileName(QApplication::activeWindow(), title, QString(), filter)
                     : QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter);
}
