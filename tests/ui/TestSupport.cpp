/*
 * Stands in for the program's prompts and random draw during tests, and gives helpers for real
 * modal dialogs, error reports and import files. Input boxes, questions and modal dialogs each
 * take the next queued answer or script from the front of their deque and record what was shown.
 * An empty queue fails the test for input boxes and questions, but only rejects a modal dialog.
 */
#include "tests/ui/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

QString FakePrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    inputs.push_back({prompt, title, defaultText});
    // An unexpected box fails the test yet still returns an empty answer, which the caller reads
    // as Cancel.
    if (inputAnswers.empty()) {
        ADD_FAILURE() << "an input box was shown that the test did not expect: " << prompt.toStdString();
        return {};
    }
    QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

int FakePrompts::runModal(QDialog& dialog)
{
    ++modalCount;
    if (modalScripts.empty()) {
        dialog.reject();
        return dialog.result();
    }
    auto script = std::move(modalScripts.front());
    modalScripts.pop_front();
    // The script decides the outcome by clicking buttons; whatever result it leaves on the dialog
    // is returned.
    script(dialog);
    return dialog.result();
}

double FakeRandomDraw::next()
{
    // With nothing queued the draw is 50, which opens nothing.
    if (draws.empty())
        return 0.495;
    const double draw = draws.front();
    draws.pop_front();
    return draw;
}

void whenModal(std::function<void(QWidget*)> fn, int timeoutMs)
{
    auto* poll = new QTimer;
    // The counter is shared because the lambda is copied into the connection; each tick adds 10 to
    // match start(10), so with 3000 the failure comes on the 301st tick, at 3010.
    auto elapsed = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, fn, elapsed, timeoutMs] {
        *elapsed += 10;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            fn(modal);
            // A dialog fn left open is rejected, or closed, after timeoutMs, so the blocked exec
            // returns.
            if (QApplication::activeModalWidget() == modal)
                QTimer::singleShot(timeoutMs, modal, [modal] {
                    if (auto* dialog = qobject_cast<QDialog*>(modal))
                        dialog->reject();
                    else
                        modal->close();
                });
        } else if (*elapsed > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal dialog appeared";
        }
    });
    poll->start(10);
}

bool FakePrompts::ask(const QString& title, const QString& text, const QString& first, const QString& second)
{
    questions.push_back({title, text});
    if (realQuestions) {
        const bool answer = QtPrompts().ask(title, text, first, second);
        answers.push_back(answer ? first : second);
        return answer;
    }
    if (askAnswers.empty()) {
        ADD_FAILURE() << "a question was asked that the test did not expect: " << text.toStdString();
        // After the failure the first answer is given so the code under test can go on.
        return true;
    }
    const bool answer = askAnswers.front();
    askAnswers.pop_front();
    return answer;
}

std::vector<int> reportedLines(const std::vector<QString>& reports, const QString& procedure)
{
    static const QRegularExpression where(QStringLiteral("in Pelloran11/7/2013\\.([A-Za-z0-9_]+\\.[A-Za-z0-9_]+) at line (\\d+)"));
    std::vector<int> lines;
    for (const QString& report : reports) {
        auto it = where.globalMatch(report);
        // A report naming no place fails the test.
        EXPECT_TRUE(it.hasNext()) << report.toStdString();
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            // Accepts either a name qualified by its form or the bare procedure name.
            EXPECT_TRUE(match.captured(1).endsWith(QLatin1Char('.') + procedure) || match.captured(1) == procedure)
                << report.toStdString();
            lines.push_back(match.captured(2).toInt());
        }
    }
    return lines;
}

QString fileHolding(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(out.write(bytes), bytes.size()) << path.toStdString();
    return path;
}
