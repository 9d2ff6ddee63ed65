#pragma once

#include <QString>
#include <exception>

#include "core/ErrorTrap.h"

class QDialog;

// Every modal box the program shows goes through here, so tests answer them
// without a window ever blocking.
class Prompts {
public:
    virtual ~Prompts() = default;

    // The "Application Error" box: warning icon, one OK button.
    virtual void errorReport(const QString& text) = 0;
    // A plain message box with an OK button.
    virtual void message(const QString& title, const QString& text) = 0;
    // An input box; the typed text on OK, "" on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText = {}) = 0;
    // Shows the dialog modally and returns when it has closed.
    virtual int runModal(QDialog& dialog) = 0;
    // A question with two answers; true for the first. Closing the box
    // counts as the first, which is always the safe one.
    virtual bool ask(const QString& title, const QString& text, const QString& first, const QString& second) = 0;
    // A file to read (forSaving false) or to write; "" when cancelled.
    virtual QString chooseFile(const QString& title, const QString& filter, bool forSaving) = 0;
};

// The real boxes.
class QtPrompts : public Prompts {
public:
    void errorReport(const QString& text) override;
    void message(const QString& title, const QString& text) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    int runModal(QDialog& dialog) override;
    bool ask(const QString& title, const QString& text, const QString& first, const QString& second) override;
    QString chooseFile(const QString& title, const QString& filter, bool forSaving) override;
};

// The error trap of one procedure of a window; its reports are shown as
// "Application Error" boxes.
brindlemark::ErrorTrap reportingTrap(Prompts& prompts, const char* form, const char* procedure);

// A store that could not be read or written, outside a trapped procedure:
// one message titled with the product name, saying what the failure means
// for the user and then the store's own reason.
void reportStoreFailure(Prompts& prompts, const QString& what, const std::exception& error);
