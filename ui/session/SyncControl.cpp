/*
 * Runs syncs on the event loop. A single-shot timer, armed by changed(), and a repeating timer,
 * started by setAccount(), both lead to begin(). begin() does nothing without an account; while an
 * engine runs, it only marks that one more run is wanted. Each run gets a new SyncEngine whose
 * changedHere is relayed. When it finishes, the outcome is kept, the engine is deleted later,
 * finished is emitted, and a wanted rerun starts unless paused. pause() leaves both timers
 * ticking, but their ticks are ignored until syncNow or setAccount clears the flag.
 */
#include "ui/session/SyncControl.h"

#include <QTimer>

using namespace brindlemark;

SyncControl::SyncControl(SettingsStore& store, std::function<std::string()> dateFormat,
    std::function<bool()> mayChangeHere, SyncSeams seams, QObject* parent)
    : QObject(parent),
      store_(store),
      dateFormat_(std::move(dateFormat)),
      mayChangeHere_(std::move(mayChangeHere)),
      seams_(std::move(seams)),
      afterChange_(new QTimer(this)),
      every_(new QTimer(this))
{
    setObjectName(QStringLiteral("syncControl"));
    afterChange_->setObjectName(QStringLiteral("syncAfterChange"));
    afterChange_->setSingleShot(true);
    afterChange_->setInterval(AfterChange);
    every_->setObjectName(QStringLiteral("syncEvery"));
    every_->setInterval(Every);
    // The timers keep running while paused; the check drops the tick here rather than stopping
    // them.
    connect(afterChange_, &QTimer::timeout, this, [this] {
        if (!paused_)
            begin();
    });
    connect(every_, &QTimer::timeout, this, [this] {
        if (!paused_)
            begin();
    });
}

SyncControl::~SyncControl() = default;

void SyncControl::setAccount(const SyncAccount& account)
{
    account_ = account;
    paused_ = false;
    every_->start();
}

void SyncControl::syncNow()
{
    paused_ = false;
    begin();
}

void SyncControl::changed()
{
    // QTimer::start restarts a running timer, so a burst of changes yields one sync AfterChange
    // after the last change.
    if (account_ && !paused_)
        afterChange_->start();
}

void SyncControl::setDelays(std::chrono::milliseconds afterChange, std::chrono::milliseconds every)
{
    afterChange_->setInterval(afterChange);
    every_->setInterval(every);
}

void SyncControl::begin()
{
    if (!account_)
        return;
    if (engine_) {
        // Any number of calls during a run collapse into one rerun after it.
        again_ = true;
        return;
    }
    // A change still waiting to be synced is covered by this run, so its delayed start is dropped.
    afterChange_->stop();
    engine_ = std::make_unique<SyncEngine>(store_, network_, *account_, dateFormat_(), seams_);
    engine_->setMayChangeHere(mayChangeHere_);
    connect(engine_.get(), &SyncEngine::changedHere, this, &SyncControl::changedHere);
    connect(engine_.get(), &SyncEngine::finished, this, [this](const SyncOutcome& outcome) {
        last_ = outcome;
        // The engine is still on the stack that emitted; it goes later.
        engine_.release()->deleteLater();
        emit finished(outcome);
        if (again_ && !paused_) {
            again_ = false;
            begin();
        }
    });
    engine_->start();
}
