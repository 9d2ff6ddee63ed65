#include "ui/seams/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/seams/WindowKit.h"

namespace {

// The report's text keeps the platform's carriage returns; a Qt label
// breaks lines only at line feeds.
QString displayText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

void QtPrompts::errorReport(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("Prompts", "Application Error"), displayText(text), QMessageBox::Ok,
        QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorReport"));
    box.exec();
}

void QtPrompts::message(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

QString QtPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? answer : QString();
}

int QtPrompts::runModal(QDialog& dialog)
{
    return dialog.exec();
}

bool QtPrompts::ask(const QString& title, const QString& text, const QString& first, const QString& second)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("Question"));
    QPushButton* safe = box.addButton(first, QMessageBox::RejectRole);
    QPushButton* other = box.addButton(second, QMessageBox::AcceptRole);
    box.setDefaultButton(safe);
    box.setEscapeButton(safe);
    box.exec();
    return box.clickedButton() != other;
}

QString QtPrompts::chooseFile(const QString& title, const QString& filter, bool forSaving)
{
    return forSaving ? QFileDialog::getSaveFileName(QApplication::activeWindow(), title, QString(), filter)
                     : QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter);
}

brindlemark::ErrorTrap reportingTrap(Prompts& prompts, const char* form, const char* procedure)
{
    return brindlemark::ErrorTrap(brindlemark::trapSource(form, procedure),
        [&prompts](const std::string& text) { prompts.errorReport(QString::fromStdString(text)); });
}

void reportStoreFailure(Prompts& prompts, const QString& what, const std::exception& error)
{
    prompts.message(ProductName, what + QStringLiteral("\n\n") + QString::fromUtf8(error.what()));
}
