/*
 * Gives each session test its whole outside world in memory: a settings store, prompts that record
 * instead of showing, a clock set to a chosen day, a fixed random draw, a launcher that opens
 * nothing and a password store. SessionWorld owns them and wires them into one AppContext, which
 * is declared after them so that they are built before it takes them.
 */
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <ostream>
#include <vector>

#include "core/MemorySettingsStore.h"
#include "ui/seams/AppContext.h"

// Failures print QStrings as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// Records what would be shown; no box, no dialog.
class RecordingPrompts : public Prompts {
public:
    void errorReport(const QString& text) override { reports.push_back(text); }
    void message(const QString&, const QString& text) override { messages.push_back(text); }
    // Every question gets an empty or refusing answer: no input, zero from a dialog, no to a
    // question and no file.
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int runModal(QDialog&) override { return 0; }
    bool ask(const QString&, const QString&, const QString&, const QString&) override { return false; }
    QString chooseFile(const QString&, const QString&, bool) override { return {}; }

    std::vector<QString> reports;
    std::vector<QString> messages;
};

class SetClock : public Clock {
public:
    QDateTime now() const override { return current; }
    void processEvents() override {}
    // 10 December 2026 at 9:30, the same day the reminder tests take as today.
    QDateTime current{QDate(2026, 12, 10), QTime(9, 30)};
};

class NoDraw : public RandomDraw {
public:
    void randomize(double) override {}
    double next() override { return 0.5; }
};

class NoBrowser : public UrlLauncher {
public:
    void open(const QUrl&) override {}
};

// Keeps passwords in memory and answers at once.
class MemorySecrets : public SecretStore {
public:
    void read(const QString& key, Done done) override
    {
        const auto found = kept.find(key);
        // The answer is given before read returns, so callers see it without waiting for events.
        done(found == kept.end() ? Answer{Status::NotFound, {}, {}} : Answer{Status::Done, found->second, {}});
    }
    void write(const QString& key, const QString& secret, Done done) override
    {
        kept[key] = secret;
        done(Answer{Status::Done, {}, {}});
    }
    std::map<QString, QString> kept;
};

// The outside world of one test.
struct SessionWorld {
    brindlemark::MemorySettingsStore store;
    RecordingPrompts prompts;
    SetClock clock;
    NoDraw random;
    NoBrowser launcher;
    MemorySecrets secrets;
    AppContext context{store, prompts, clock, QString(), random, launcher, &secrets};

    // A missing key reads as "<absent>", so tests can tell a deleted key from an empty one.
    std::string stored(const std::string& key) const { return store.GetSetting(key, "<absent>"); }
};
