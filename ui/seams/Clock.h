#pragma once

#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

// Today's date and the time of day, replaceable so tests can stand on any
// day, midnight included.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    // Lets waiting window events run for a moment. A wait loop calls it
    // between looks at the clock, so a test clock moves on here and no
    // test ever sleeps.
    virtual void processEvents() = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void processEvents() override
    {
        // Handles events as they come for 10 ms, without spinning.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
};
