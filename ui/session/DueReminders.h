#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "ui/seams/Clock.h"
#include "ui/session/TaskSearch.h"

class QTimer;

// Due reminders: at start and whenever the date has changed, the open tasks
// due today and overdue in the categories of the tree are counted, once a
// day, unless "Reminders" is "0". The window shows what is said in the
// notification area; a click there lists the same tasks in the Find window.
class DueReminders : public QObject {
    Q_OBJECT
public:
    // `read` gives a key's value as the window means it to be, changes not
    // yet stored included; a key it cannot read counts as absent.
    DueReminders(Clock& clock, TaskSearch::Read read, std::function<QString()> dateFormat, QObject* parent = nullptr);

    // Starts looking at the date every minute, and reminds when today has
    // not been reminded of yet.
    void check();

    // What the reminder says of the tasks `search` finds due by `today`:
    // the first task due today (or else the first overdue), in the order
    // the Find window lists them, and how many more there are; empty when
    // nothing is due.
    static QString textFor(const TaskSearch& search, QDate today);

signals:
    void remind(const QString& text);

private:
    Clock& clock_;
    TaskSearch::Read read_;
    std::function<QString()> dateFormat_;
    QTimer* timer_;
    QDate remindedOn_;
};
