#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/SettingsStore.h"
#include "core/TaskUids.h"
#include "exchange/CategoryPlan.h"
#include "exchange/ImportResult.h"
#include "exchange/ImportBatch.h"

namespace brindlemark {

// Adds what a reader hands it to the store: checks each task's texts,
// finds or plans its category, passes over a task the category already
// holds, and keeps the new rows until finish() writes everything at once.
//
// A task is already there when its category holds one with the same UID
// (where both the file and the category's list give UIDs), otherwise one
// with the same six fields; each stored task stands for one task of the
// file only, so a file that holds a task twice adds it twice to a new
// category and never again.
class ImportApplier : public ImportSink {
public:
    ImportApplier(SettingsStore& store, const std::string& dateFormat, const UidRandom& random);

    void category(const IncomingPath& path) override;
    bool task(IncomingTask&& task) override;
    void problem(ImportProblem problem) override;
    void notice(ImportProblem notice) override;

    // The outcome. Unless the file was refused, or there are problems and
    // !applyDespiteProblems, writes every changed list with its UIDs, the
    // date format (when none is kept yet and a due date was added) and the
    // tree in one change, each over the value that was read: the store
    // holds all of the import or none of it. Raises AppError when the store
    // cannot be written or another program changed one of those values
    // meanwhile.
    ImportResult finish(bool applyDespiteProblems);

private:
    // What one category receives.
    struct Additions {
        std::optional<std::string> stored;      // the list as read; nothing for an absent key
        std::optional<std::string> storedUids;  // its UIDs key as read
        bool uidsInStep = false;
        std::size_t have = 0;                   // tasks stored
        std::unordered_set<std::string> uids;   // UIDs stored or given by this import
        std::unordered_map<std::string_view, int> records;  // six fields joined, how many stored
        // Stored records of fewer fields, filled to six; a deque, so the
        // views of short texts stay where they point as it grows.
        std::deque<std::string> shortRecords;
        std::string added;                      // the new rows as stored text
        std::vector<std::string> addedUids;
        std::vector<std::string> addedRules;     // one per new row, empty for none
        std::optional<std::string> storedRepeats;  // its Repeats key as read
        std::size_t addedCount = 0;
    };

    Additions& additionsOf(int index);
    bool alreadyThere(Additions& into, const IncomingTask& task);
    std::string uidFor(Additions& into, const IncomingTask& task);

    SettingsStore& store_;
    std::string dateFormat_;
    const UidRandom& random_;
    TargetTree tree_;
    CategoryPlan plan_;
    ImportResult result_;
    std::map<int, Additions> additions_;
    // UIDs of every list in the store, lazily read: a UID the file brings
    // is kept only where no other list uses it.
    std::optional<std::unordered_set<std::string>> storeUids_;
    bool addedDueDate_ = false;
    // The category of the task before, which the next one usually shares.
    IncomingPath lastPath_;
    int lastIndex_ = -1;
};

}  // namespace brindlemark
