#pragma once

#include <QDateEdit>

// The due-date picker: a date with a drop-down calendar, shown in the
// locale's short date format. change() is raised on every change of the
// value, by the user or by an assignment.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    QDate value() const { return date(); }
    void setValue(QDate value) { setDate(value); }

signals:
    void change(QDate value);
};
