// Due reminders through the notification-area icon.
#include <QTimer>

#include "core/AppError.h"
#include "core/TaskListFormat.h"
#include "shell/cSysTray.h"
#include "ui/controls/TreeView.h"
#include "ui/main/Form1.h"
#include "ui/seams/RegionalDate.h"
#include "ui/seams/WindowKit.h"

using namespace brindlemark;

namespace {

// The setting that turns the reminders off ("0"); absent means on.
constexpr const char* RemindersKey = "Reminders";
// How often the window looks whether the date has changed.
constexpr int DateCheckMs = 60 * 1000;

}  // namespace

void Form1::checkReminders()
{
    if (!reminderTimer_->isActive())
        reminderTimer_->start(DateCheckMs);
    const QDate today = ctx_.clock.today();
    if (today == remindedOn_)
        return;
    remindedOn_ = today;
    try {
        if (ctx_.store.GetSetting(RemindersKey, "1") == "0")
            return;
    } catch (const AppError&) {
        return;  // a store that cannot be read has nothing to remind of
    }

    int dueToday = 0;
    int overdue = 0;
    // The balloon names one task, the first in the tree's order, so the
    // user knows at a glance what is due; the rest are counted.
    QString firstToday;
    QString firstOverdue;
    for (int i = 1; i <= tvFolders->count(); ++i) {
        const std::string key = TreeView::key(tvFolders->item(i)).toStdString();
        std::optional<std::string> value;
        if (const auto waiting = pending_.find(key); waiting != pending_.end()) {
            value = waiting->second;
        } else {
            try {
                value = ctx_.store.read(key);
            } catch (const AppError&) {
                continue;
            }
        }
        if (!value)
            continue;
        for (const std::string_view record : splitTaskRecordViews(*value)) {
            const std::vector<std::string_view> fields = splitTaskFieldViews(record);
            if (fields.size() <= FieldDueDate || (fields.size() > FieldDone && fields[FieldDone] == DoneMark))
                continue;
            const std::optional<QDate> due = RegionalDate::fromTextIn(qs(fields[FieldDueDate]), dateFormat_);
            if (!due)
                continue;
            if (*due == today) {
                if (dueToday++ == 0)
                    firstToday = qs(fields[FieldTask]);
            } else if (*due < today) {
                if (overdue++ == 0)
                    firstOverdue = qs(fields[FieldTask]);
            }
        }
    }
    if (dueToday == 0 && overdue == 0)
        return;
    const int more = dueToday + overdue - 1;
    QString text = dueToday > 0 ? tr("Due today: %1").arg(firstToday) : tr("Overdue: %1").arg(firstOverdue);
    if (more > 0)
        text += tr(" (and %1 more)").arg(more);
    // Without a notification area the icon shows nothing, and nothing fails.
    cSysTray1->ShowBalloon(ProductName, text);
}

void Form1::cSysTray1_BalloonClick(qint32 Id)
{
    cSysTray1_MouseUp(1, Id);
    openDueTasks();
}
