#pragma once

#include <QDialog>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include "core/MemorySettingsStore.h"
#include "ui/seams/AppContext.h"
#include "ui/seams/Clock.h"
#include "ui/seams/Prompts.h"
#include "ui/seams/SecretStore.h"

// Failures print QStrings as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// Answers boxes from a script and records what was shown.
class FakePrompts : public Prompts {
public:
    struct Message {
        QString title;
        QString text;
    };
    struct Input {
        QString prompt;
        QString title;
        QString defaultText;
    };

    void errorReport(const QString& text) override { reports.push_back(text); }
    void message(const QString& title, const QString& text) override { messages.push_back({title, text}); }
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    int runModal(QDialog& dialog) override;
    bool ask(const QString& title, const QString& text, const QString& first, const QString& second) override;
    // The next file choices; "" (cancelled) when none is queued.
    QString chooseFile(const QString&, const QString&, bool) override
    {
        if (fileAnswers.empty())
            return {};
        const QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    std::deque<QString> fileAnswers;

    // The next input box returns this ("" is the Cancel answer).
    void answerInput(const QString& answer) { inputAnswers.push_back(answer); }
    // The next modal dialog is handed to this instead of blocking; the
    // script clicks the dialog's buttons. With no script queued the dialog
    // is rejected at once, as a close box would.
    void onModal(std::function<void(QDialog&)> script) { modalScripts.push_back(std::move(script)); }

    std::vector<QString> reports;
    std::vector<Message> messages;
    std::vector<Input> inputs;
    std::deque<QString> inputAnswers;
    std::deque<std::function<void(QDialog&)>> modalScripts;
    // The next questions' answers (true for the first answer); the
    // questions asked are recorded as messages.
    std::deque<bool> askAnswers;
    std::vector<Message> questions;
    // Set, the questions are asked in the program's real box, which the
    // test answers with whenModal; the answers given are recorded.
    bool realQuestions = false;
    std::vector<QString> answers;
    int modalCount = 0;
};

// The regional settings the windows read, for the life of the object.
class LocaleFor {
public:
    explicit LocaleFor(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleFor() { QLocale::setDefault(previous_); }
    LocaleFor(const LocaleFor&) = delete;
    LocaleFor& operator=(const LocaleFor&) = delete;

private:
    QLocale previous_;
};

class FakeClock : public Clock {
public:
    QDateTime now() const override { return current; }
    // A wait loop's look at the window system: time moves on by tickMs and
    // the test's hook runs where window events would.
    void processEvents() override
    {
        ++pumps;
        current = current.addMSecs(tickMs);
        if (onProcessEvents)
            onProcessEvents();
    }
    QDateTime current{QDate(2026, 12, 10), QTime(9, 30)};
    int tickMs = 100;
    int pumps = 0;
    std::function<void()> onProcessEvents;
};

// Draws the numbers a test sets, first to last, and remembers the seed.
class FakeRandomDraw : public RandomDraw {
public:
    void randomize(double seed) override { seeds.push_back(seed); }
    double next() override;

    std::deque<double> draws;
    std::vector<double> seeds;
};

// Records the addresses instead of starting a browser.
class FakeUrlLauncher : public UrlLauncher {
public:
    void open(const QUrl& url) override { opened.push_back(url); }
    std::vector<QUrl> opened;
};

// The store, boxes and clock of one test; the program folder is empty
// unless a test points it somewhere.
struct FakeWorld {
    brindlemark::MemorySettingsStore store;
    FakePrompts prompts;
    FakeClock clock;
    FakeRandomDraw random;
    FakeUrlLauncher launcher;
    AppContext context{store, prompts, clock, QString(), random, launcher};

    std::string stored(const std::string& key) const { return store.GetSetting(key, "<absent>"); }
};

// Keeps secrets in memory and answers later, from the event loop, as the
// desktop's store does.
class FakeSecretStore : public SecretStore {
public:
    void read(const QString& key, Done done) override
    {
        const auto kept = secrets.find(key);
        Answer answer{kept != secrets.end() ? Status::Done : Status::NotFound,
            kept != secrets.end() ? kept->second : QString(), {}};
        QTimer::singleShot(0, [answer, done = std::move(done)] { done(answer); });
    }
    void write(const QString& key, const QString& secret, Done done) override
    {
        secrets[key] = secret;
        QTimer::singleShot(0, [done = std::move(done)] { done(Answer{Status::Done, {}, {}}); });
    }
    std::map<QString, QString> secrets;
};

// The statement numbers named by the error reports shown, in order; every
// one must name the procedure of that form ("Form1.listTask").
std::vector<int> reportedLines(const std::vector<QString>& reports, const QString& procedure);

// For tests that drive a real modal dialog: polls for the active modal
// widget and runs fn on it; a watchdog rejects a dialog fn left open so a
// test never hangs.
void whenModal(std::function<void(QWidget*)> fn, int timeoutMs = 3000);

// Writes `bytes` to a new file `name` in `folder` and gives its path, for a
// test that imports a file.
QString fileHolding(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes);
