/*
 * Runs posted jobs one at a time on a single background thread and hands each one's continuation
 * back to the thread that owns the SyncWorker. post queues the work on the thread's Worker object.
 * Worker's done signal then arrives queued here, where the job's continuation is looked up and
 * run.
 */
#include "sync/SyncWorker.h"

namespace brindlemark {

namespace {

class Worker : public QObject {
    Q_OBJECT
signals:
    void done(quint64 job);
};

}  // namespace

SyncWorker::SyncWorker(QObject* parent) : QObject(parent), worker_(new Worker)
{
    worker_->moveToThread(&thread_);
    // The Worker has no parent, so it can be moved to the thread; it is deleted there once the
    // thread's loop ends.
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(static_cast<Worker*>(worker_), &Worker::done, this, [this](quint64 job) {
        const auto at = waiting_.find(job);
        if (at == waiting_.end())
            return;
        // The continuation is taken out before it runs, so it may post further jobs while waiting_
        // stays consistent.
        const std::function<void()> then = std::move(at->second);
        waiting_.erase(at);
        then();
    });
    thread_.setObjectName(QStringLiteral("sync worker"));
    thread_.start();
}

SyncWorker::~SyncWorker()
{
    // A job running now ends first; none waiting starts.
    thread_.quit();
    thread_.wait();
}

void SyncWorker::post(std::function<void()> work, std::function<void()> then)
{
    const quint64 job = ++next_;
    waiting_.emplace(job, std::move(then));
    auto* worker = static_cast<Worker*>(worker_);
    QMetaObject::invokeMethod(worker, [worker, job, work = std::move(work)] {
        work();
        emit worker->done(job);
    }, Qt::QueuedConnection);
}

}  // namespace brindlemark

#include "SyncWorker.moc"
