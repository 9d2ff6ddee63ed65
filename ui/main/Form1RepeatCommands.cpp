// Repeating tasks: the Repeat menu sets a row's rule, kept under the
// list's Repeats key in the same write as the list; a repeating task marked
// done in Edit Task stays one task and moves on to its next day, which
// libical's recurrence iterator finds.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/AppError.h"
#include "core/QtStoredText.h"
#include "core/TaskListFormat.h"
#include "core/TaskRepeats.h"
#include "exchange/Recurrence.h"
#include "ui/controls/ListView.h"
#include "ui/main/Form1.h"
#include "ui/seams/RegionalDate.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/History.h"
#include "ui/session/MainActions.h"
#include "ui/session/StoreSession.h"

using namespace brindlemark;

namespace {

// What a title bar takes beside its title: the window's icon, the close
// button and the margins, with room to spare.
constexpr int TitleBarRoom = 96;

CalendarDate calendarDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

}  // namespace

void Form1::createRepeatCommands()
{
    const MainActions& a = *actions_;
    auto* menu = new QMenu(tr("Repeat"), listMenu_);
    menu->setObjectName(QStringLiteral("repeatMenu"));
    menu->addAction(a.repeatNone);
    connect(a.repeatNone, &QAction::triggered, this, [this] { setRepeat({}); });
    const QList<QAction*> units = a.repeatChoices();
    for (int unit = 0; unit < units.size(); ++unit) {
        menu->addAction(units[unit]);
        connect(units[unit], &QAction::triggered, this,
            [this, unit] { setRepeat(repeatRule({static_cast<RepeatUnit>(unit), 1})); });
    }
    menu->addAction(a.repeatEvery);
    connect(a.repeatEvery, &QAction::triggered, this, &Form1::chooseRepeatEvery);
    // A rule another program made that the choices above cannot show: it
    // is kept and sent back as it is, and only named here.
    menu->addAction(a.repeatElsewhere);
    // The choices show the selected task's rule as the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const MainActions& shown = *actions_;
        const int row = ListView1->selectedIndex();
        const std::string rule = row > 0 ? ListView1->rows().rule(row) : std::string();
        const std::optional<SimpleRepeat> simple = simpleRepeat(rule);
        QAction* checked = shown.repeatNone;
        if (!rule.empty() && !simple)
            checked = shown.repeatElsewhere;
        else if (simple && simple->interval != 1)
            checked = shown.repeatEvery;
        else if (simple)
            checked = shown.repeatChoices()[static_cast<int>(simple->unit)];
        checked->setChecked(true);
        shown.repeatElsewhere->setVisible(checked == shown.repeatElsewhere);
    });
    a.repeat->setMenu(menu);
    listMenu_->addAction(a.repeat);
}

void Form1::listRepeats()
{
    ErrorTrap t = trap("listRepeats");
    listRepeats_ = false;
    std::optional<std::string> value;
    t.step(100, [&] {
        value = session_->readTaskRepeats(listedKey_);
    });
    TaskListModel& rows = ListView1->rows();
    // A value out of step says nothing about which row repeats: none does.
    std::optional<std::vector<std::string>> rules;
    if (value)
        rules = repeatsInStep(*value, static_cast<std::size_t>(rows.count()));
    if (!rules)
        return;
    // Run while the listing's bulk is open: the view is told once.
    for (int i = 1; i <= rows.count(); ++i)
        rows.setRule(i, std::move((*rules)[static_cast<std::size_t>(i - 1)]));
    listRepeats_ = true;
}

std::optional<std::string> Form1::shownRepeats(const std::string& key)
{
    // A list whose Repeats were never in step keeps the stored value as it
    // is, which must still be as it was read.
    if (!listRepeats_)
        return session_->intendedValue(repeatsKey(key));
    const TaskListModel& rows = ListView1->rows();
    std::vector<std::string> rules;
    rules.reserve(static_cast<std::size_t>(rows.count()));
    bool any = false;
    for (int i = 1; i <= rows.count(); ++i) {
        rules.push_back(rows.rule(i));
        any = any || !rules.back().empty();
    }
    // A list that never had the key gets none while nothing repeats.
    const std::optional<std::string> stored = session_->intendedValue(repeatsKey(key));
    if (!any && !stored)
        return std::nullopt;
    return joinRepeats(rules);
}

void Form1::setRepeat(const std::string& rule)
{
    if (refuseWhileReadOnly() || ListView1->selectedIndex() == 0)
        return;
    ErrorTrap t = trap("setRepeat");
    std::string shown;
    t.step(100, [&] { shown = shownKey(); });
    if (shown.empty() || !storableRule(rule))
        return;
    History::Recorder step(*history_, tr("Repeat"), History::taskListKeys(shown));
    const int row = ListView1->selectedIndex();
    if (!listRepeats_) {
        // The first rule of a list: every other row repeats nothing.
        for (int i = 1; i <= ListView1->count(); ++i)
            ListView1->rows().setRule(i, {});
        listRepeats_ = true;
    }
    t.step(102, [&] { ListView1->rows().setRule(row, rule); });
    t.step(104, [&] { updateRegistry(); });
}

void Form1::chooseRepeatEvery()
{
    if (refuseWhileReadOnly() || ListView1->selectedIndex() == 0)
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("repeatEveryDialog"));
    dialog.setWindowTitle(tr("Repeat"));
    auto* every = new QSpinBox(&dialog);
    every->setObjectName(QStringLiteral("repeatInterval"));
    every->setRange(1, MaxRepeatInterval);
    auto* unit = new QComboBox(&dialog);
    unit->setObjectName(QStringLiteral("repeatUnit"));
    unit->addItems({tr("days"), tr("weeks"), tr("months"), tr("years")});
    const std::optional<SimpleRepeat> now = simpleRepeat(ListView1->rows().rule(ListView1->selectedIndex()));
    // "Every" is for more than one of a unit; Daily and the like say one.
    every->setValue(now && now->interval > 1 ? now->interval : 2);
    unit->setCurrentIndex(now ? static_cast<int>(now->unit) : 1);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Every"), &dialog);
    label->setObjectName(QStringLiteral("repeatEveryLabel"));
    row->addWidget(label);
    row->addWidget(every);
    row->addWidget(unit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("repeatEveryButtons"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showOnlyCloseButton(dialog);
    // The box is only as wide as its row, which left its title cut under
    // the title bar's icon and button.
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    layout->addStrut(QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + TitleBarRoom);
    if (ctx_.prompts.runModal(dialog) != QDialog::Accepted)
        return;
    setRepeat(repeatRule({static_cast<RepeatUnit>(unit->currentIndex()), every->value()}));
}

std::optional<QString> Form1::advanceRepeatingTask(int row, bool wasDone)
{
    if (wasDone || row < 1 || row > ListView1->count())
        return std::nullopt;
    TaskListModel& rows = ListView1->rows();
    const std::string rule = rows.rule(row);
    if (rule.empty() || rows.subItem(row, FieldDone) != latin1(DoneMark))
        return std::nullopt;
    const QString dueText = rows.subItem(row, FieldDueDate);
    const std::optional<QDate> stated = RegionalDate::fromTextIn(dueText, dateFormat_);
    // A due date that cannot be read is the user's only record of the day
    // meant: counting from today instead would replace it for good.
    if (!stated && !dueText.trimmed().isEmpty())
        return tr("\"%1\" stays done: its due date \"%2\" cannot be read as a date, so the next one cannot be worked "
                  "out. The due date is kept as it is; set it in Edit Task to have the task repeat.")
            .arg(rows.subItem(row, FieldTask), dueText);
    ErrorTrap t = trap("advanceRepeatingTask");
    const QDate today = ctx_.clock.today();
    // The series runs from the old due date, or from today for a task
    // without one; the next day is after that date, or after today once
    // the date has passed.
    const QDate due = stated.value_or(today);
    const std::optional<CalendarDate> next =
        nextOccurrence(rule, calendarDate(due), calendarDate(std::max(due, today)));
    // A series that has ended, or a rule not followed here, leaves the task
    // done.
    if (!next)
        return std::nullopt;
    const QDate date(next->year, next->month, next->day);
    t.step(100, [&] { rows.setSubItem(row, FieldDueDate, RegionalDate::toTextIn(date, dateFormat_)); });
    // A date this window writes is written in the format in force, which
    // is kept as for a date the user enters: a later start with other
    // regional settings reads the same day, and never has to ask.
    keepDateFormat();
    t.step(102, [&] { rows.setDueDateColor(row, date < today ? Qt::red : Qt::black); });
    t.step(104, [&] { rows.setSubItem(row, FieldDone, QString()); });
    return tr("Next due %1").arg(QLocale().toString(date, tr("d MMM yyyy", "the next due day: d day, MMM month, yyyy year")));
}

void Form1::tellOnceStored(const QString& text)
{
    ctx_.prompts.message(ProductName, text);
}
