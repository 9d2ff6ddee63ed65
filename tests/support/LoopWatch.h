#pragma once

// How long an event loop went without running a timer of 5 ms: what the
// window would feel. The wall-clock gap also counts the time the system
// gave the process no processor, which on a busy machine says nothing of
// the work under watch; the time the loop's own thread worked between two
// ticks does.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <ctime>

namespace brindlemark::testsupport {

class LoopWatch {
public:
    LoopWatch()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 busy = threadCpuMs();
            largestBusy_ = std::max(largestBusy_, busy - lastBusy_);
            lastBusy_ = busy;
            largestWall_ = std::max(largestWall_, since_.restart());
        });
        lastBusy_ = threadCpuMs();
        since_.start();
        timer_.start();
    }
    qint64 largestBusyMs() const { return largestBusy_; }
    qint64 largestWallMs() const { return largestWall_; }

private:
    static qint64 threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    QTimer timer_;
    QElapsedTimer since_;
    qint64 lastBusy_ = 0;
    qint64 largestBusy_ = 0;
    qint64 largestWall_ = 0;
};

}  // namespace brindlemark::testsupport
