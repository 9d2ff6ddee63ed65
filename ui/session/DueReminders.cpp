#include "ui/session/DueReminders.h"

#include <QTimer>
#include <algorithm>
#include <limits>

#include "core/AppError.h"

using namespace brindlemark;

namespace {

// The setting that turns the reminders off ("0"); absent means on.
constexpr const char* RemindersKey = "Reminders";
// How often the reminder looks whether the date has changed.
constexpr int DateCheckMs = 60 * 1000;

}  // namespace

DueReminders::DueReminders(Clock& clock, TaskSearch::Read read, std::function<QString()> dateFormat, QObject* parent)
    : QObject(parent), clock_(clock), read_(std::move(read)), dateFormat_(std::move(dateFormat)), timer_(new QTimer(this))
{
    timer_->setObjectName(QStringLiteral("reminderTimer"));
    connect(timer_, &QTimer::timeout, this, &DueReminders::check);
}

void DueReminders::check()
{
    if (!timer_->isActive())
        timer_->start(DateCheckMs);
    const QDate today = clock_.today();
    if (today == remindedOn_)
        return;
    remindedOn_ = today;
    try {
        if (read_(RemindersKey) == std::optional<std::string>("0"))
            return;
    } catch (const AppError&) {
        return;  // a store that cannot be read has nothing to remind of
    }
    // A category that cannot be read has nothing to count.
    const TaskSearch search(
        [this](const std::string& key) -> std::optional<std::string> {
            try {
                return read_(key);
            } catch (const AppError&) {
                return std::nullopt;
            }
        },
        dateFormat_());
    const QString text = textFor(search, today);
    if (!text.isEmpty())
        emit remind(text);
}

QString DueReminders::textFor(const TaskSearch& search, QDate today)
{
    const TaskSearch::Results due = search.dueBy(today, std::numeric_limits<std::size_t>::max());
    if (due.total == 0)
        return {};
    // The balloon names one task, so the user knows at a glance what is
    // due; the rest are counted.
    const auto dueToday = std::find_if(due.tasks.begin(), due.tasks.end(), [](const FoundTask& task) { return !task.pastDue; });
    QString text = dueToday != due.tasks.end() ? tr("Due today: %1").arg(dueToday->task)
                                                : tr("Overdue: %1").arg(due.tasks.front().task);
    if (due.total > 1)
        text += tr(" (and %1 more)").arg(due.total - 1);
    return text;
}
