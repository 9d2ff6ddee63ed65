#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/SettingsStore.h"

class QTimer;

// The settings store as the main window knows it. Every value is written
// only if the store still holds what the window last read or wrote there,
// so another program's change is never overwritten; a change the store
// does not take, for whatever reason (busy, full, an I/O error of a failing
// disk), is kept pending and tried again on a timer, so what the screen
// shows is never silently lost; a store that cannot be written at start
// takes nothing this run. A task list, its UIDs and its Repeats are
// written together, or not at all, and so are the keys of any one write,
// also when they wait and are tried again.
class StoreSession : public QObject {
    Q_OBJECT
public:
    using Keys = std::vector<std::string>;
    // Keys written together, each with the value it is to hold (nothing:
    // the key is to be absent).
    using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;
    enum class Outcome {
        Stored,
        Unchanged,  // the store already holds the values, as far as the window knows
        Conflict,   // another program changed one of the keys: nothing written, `conflict` said
        Pending,    // kept, and tried again later
        ReadOnly,   // the store cannot be written this run
    };
    // One key of a history step: the value to put back, and a hash of the
    // value the store is expected to hold now.
    struct StepValue {
        std::string key;
        std::optional<std::string> putBack;
        std::size_t storedHash = 0;
    };
    // A task list as the window shows it, and whether it is text: one that
    // is not was kept as it was and `notText` said, once.
    struct ListText {
        std::string value;
        bool isText = true;
    };

    explicit StoreSession(brindlemark::SettingsStore& store, QObject* parent = nullptr);

    // Asks the store once, at start, whether it can be written; when it
    // cannot, the session is read-only for the run and the reason returned.
    std::optional<std::string> checkWritable();
    bool readOnly() const { return readOnly_; }

    // The stored value, which later stores are guarded against.
    std::optional<std::string> read(const std::string& key);
    // A category's list and its UIDs as the window is to show them: a
    // change still waiting for the store is what the user last saw.
    ListText readTaskList(const std::string& key);
    std::optional<std::string> readTaskUids(const std::string& key);
    std::optional<std::string> readTaskRepeats(const std::string& key);

    // A value the store refuses waits (Pending); any other failure is
    // raised as AppError, having changed nothing.
    Outcome store(Values values);
    // A list with its UIDs and Repeats keys. `uidsInStep` is the rows' UIDs
    // when the list was listed with them in step; without it a list that
    // was never synced gets none, and a value out of step must still be as
    // it was read. `repeats` is the value its Repeats key is to hold.
    Outcome storeTaskList(const std::string& key, std::string value, std::optional<std::string> uidsInStep,
        std::optional<std::string> repeats);

    // The value a key is meant to hold: what waits for the store, else what
    // the window last read or wrote, else what is stored.
    std::optional<std::string> intendedValue(const std::string& key);
    // The same, lent rather than copied: a full category is megabytes.
    void withIntendedValue(const std::string& key, const std::function<void(const std::optional<std::string>&)>& use);
    // The value a write of `key` is guarded by: the intended value of a key
    // the window read or wrote; a key it never read is read now and
    // guarded from here on.
    std::optional<std::string> guardedValue(const std::string& key);
    // A change still waiting for the store, or null.
    const std::optional<std::string>* waiting(const std::string& key) const;

    // Puts a history step back: every key or none, and only while each
    // still holds the value whose hash the step keeps, a change still
    // waiting for the store included. On success each value then holds
    // what it replaced, to put that back next; while the store refuses it,
    // the step waits as any change does, in place of what waited.
    bool putBack(std::vector<StepValue>& values);
    static std::size_t hashOf(const std::optional<std::string>& value);

    // Another writer here (sync, an import) changed these keys, every key
    // when the list is empty: they are read afresh.
    void changedElsewhere(const Keys& keys);
    // This window wrote these values around the session, guarded by what it
    // read itself (an import): they are what the window knows from now on.
    // The values are moved out of `written`.
    void wroteHere(std::vector<brindlemark::SettingChange>& written);

    // How many times another program's change was met; a command during
    // which this moved has nothing of its own to record.
    int conflicts() const { return conflicts_; }

    bool hasPending() const { return !pending_.empty(); }
    // The changes waiting, a list with its UIDs and Repeats counted as one,
    // and so are keys that were written together.
    std::size_t pendingCount() const { return pendingGroups().size(); }
    // Why the store last refused a change.
    const QString& pendingReason() const { return pendingReason_; }
    void retryPending();

signals:
    // Keys whose stored value changed, every key when the list is empty;
    // whoever changed them: a command, an undo, a retry, sync, an import,
    // or another program whose change a store met.
    void changed(const StoreSession::Keys& keys);
    // A change is kept to be tried again; `firstTime` until every change
    // is stored again.
    void keptPending(const QString& reason, bool firstTime);
    // Another program changed `keys` (a list and its UIDs, or the tree
    // first) since the window read them; nothing was written. `lost` lists
    // the records the user made that the store does not hold, one a line.
    void conflict(const StoreSession::Keys& keys, const QString& lost);
    // A stored task list holds bytes that are not text; `keptUnder` is the
    // key a copy of it was kept under, nothing when none could be.
    void notText(const std::string& key, const std::optional<std::string>& keptUnder);

private:
    std::optional<std::string> readKnown(const std::string& key);
    void storedElsewhere(const Values& values);
    std::vector<Values> pendingGroups() const;
    void forgetStoredGroups();
    // Whether the store holds `value` under `key`, as far as the window
    // knows or can read now.
    bool holdsAlready(const std::string& key, const std::optional<std::string>& value);
    // Once nothing waits, the retries stop and the next refusal is told.
    void settle();

    brindlemark::SettingsStore& store_;
    // What the window last read or wrote.
    std::map<std::string, std::optional<std::string>> known_;
    std::map<std::string, std::optional<std::string>> pending_;
    // Keys of one write that wait for the store together, and are tried
    // again together: a task moved to another list must never land in one
    // without leaving the other.
    std::vector<Keys> pendingTogether_;
    // Their known values were just written: the next reads of them are
    // those values.
    std::set<std::string> freshKeys_;
    std::set<std::string> notTextTold_;
    QTimer* retryTimer_;
    QString pendingReason_;
    bool readOnly_ = false;
    bool pendingTold_ = false;
    int conflicts_ = 0;
};
