#pragma once

#include <QDate>
#include <QDateTime>

// Today's date and the time of day, replaceable so tests can stand on any
// day, midnight included.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
