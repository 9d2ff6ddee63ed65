#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brindlemark {

// Work too long for the event loop, reading a server's answer above all,
// done on a thread of its own: each job runs there in turn and its result
// comes back by signal, so `then` runs on the owner's thread. A job still
// waiting when the worker is destroyed is dropped, its `then` never runs.
class SyncWorker : public QObject {
    Q_OBJECT
public:
    explicit SyncWorker(QObject* parent = nullptr);
    ~SyncWorker() override;

    template <typename Result>
    void run(std::function<Result()> work, std::function<void(Result)> then)
    {
        auto result = std::make_shared<std::optional<Result>>();
        post([work = std::move(work), result] { result->emplace(work()); },
            [then = std::move(then), result] { then(std::move(**result)); });
    }

private:
    void post(std::function<void()> work, std::function<void()> then);

    QThread thread_;
    QObject* worker_;  // lives on thread_
    std::map<quint64, std::function<void()>> waiting_;
    quint64 next_ = 0;
};

}  // namespace brindlemark
