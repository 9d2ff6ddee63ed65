// The step each task takes in a sync, from what each side holds and what
// the last sync left, as one table.
#include <gtest/gtest.h>

#include "sync/SyncDecision.h"
#include "sync/SyncState.h"

using namespace brindlemark;

namespace {

// Builds the entry a confirmed sync left behind, with hash as the last agreed version. pending is
// the version that was sent and whose answer was lost, as the table's comment says.
SyncEntry synced(const std::string& hash, const std::optional<std::string>& pending = std::nullopt)
{
    // Every entry shares one path and ETag, so rows built with this helper differ only in hash and
    // pending.
    return SyncEntry{"/c/x.ics", "\"1\"", hash, pending};
}

}  // namespace

// Reading a row: UidCase gives the hash here (nullopt once the task is gone here), the last sync's
// entry (nullopt if never synced), what the server shows, and the server's hash. For example,
// "changed both ways differently" has h2 here, h last time and s there: each side moved and they
// disagree, so Conflict. With s replaced by h2 the row becomes Settle.
TEST(SyncDecision, EachSideAndTheLastSyncDecideTheStep)
{
    const struct {
        const char* name;
        UidCase c;
        SyncStep step;
        // Expected adoptPending. It is true exactly where the server's hash equals the pending
        // version. When the server shows another hash, as in "being sent, changed there by someone
        // else", it stays false.
        bool adopt;
    } cases[] = {
        {"unchanged everywhere", {"h", synced("h"), ServerSide::Unchanged, ""}, SyncStep::Nothing, false},
        {"changed here", {"h2", synced("h"), ServerSide::Unchanged, ""}, SyncStep::Send, false},
        {"changed there", {"h", synced("h"), ServerSide::Changed, "s"}, SyncStep::Take, false},
        {"changed both ways alike", {"h2", synced("h"), ServerSide::Changed, "h2"}, SyncStep::Settle, false},
        {"changed both ways differently", {"h2", synced("h"), ServerSide::Changed, "s"}, SyncStep::Conflict, false},
        {"new here", {"h", std::nullopt, ServerSide::Absent, ""}, SyncStep::Send, false},
        {"new there", {std::nullopt, std::nullopt, ServerSide::Changed, "s"}, SyncStep::Take, false},
        {"new on both with one UID, alike", {"h", std::nullopt, ServerSide::Changed, "h"}, SyncStep::Settle, false},
        {"new on both with one UID, different", {"h", std::nullopt, ServerSide::Changed, "s"}, SyncStep::Conflict, false},
        {"deleted there, unchanged here", {"h", synced("h"), ServerSide::Absent, ""}, SyncStep::RemoveHere, false},
        {"deleted there, changed here", {"h2", synced("h"), ServerSide::Absent, ""}, SyncStep::Send, false},
        {"deleted here, unchanged there", {std::nullopt, synced("h"), ServerSide::Unchanged, ""}, SyncStep::RemoveThere, false},
        {"deleted here, changed there", {std::nullopt, synced("h"), ServerSide::Changed, "s"}, SyncStep::Take, false},
        {"deleted on both", {std::nullopt, synced("h"), ServerSide::Absent, ""}, SyncStep::Forget, false},
        {"there but unreadable", {"h2", synced("h"), ServerSide::Unusable, ""}, SyncStep::Skip, false},
        // A version was sent and its answer lost: the server holds it.
        {"sent, answer lost", {"p", synced("h", "p"), ServerSide::Changed, "p"}, SyncStep::Nothing, true},
        {"sent, answer lost, changed again here", {"q", synced("h", "p"), ServerSide::Changed, "p"}, SyncStep::Send, true},
        {"sent, answer lost, deleted here since", {std::nullopt, synced("h", "p"), ServerSide::Changed, "p"},
            SyncStep::RemoveThere, true},
        {"being sent, changed there by someone else", {"p", synced("h", "p"), ServerSide::Changed, "s"},
            SyncStep::Conflict, false},
        {"new, never confirmed, not there", {"p", SyncEntry{"/c/n.ics", "", "", "p"}, ServerSide::Absent, ""},
            SyncStep::Send, false},
        {"new, sent, answer lost", {"p", SyncEntry{"/c/n.ics", "", "", "p"}, ServerSide::Changed, "p"},
            SyncStep::Nothing, true},
        {"new, never confirmed, deleted here", {std::nullopt, SyncEntry{"/c/n.ics", "", "", "p"}, ServerSide::Absent, ""},
            SyncStep::Forget, false},
    };
    for (const auto& c : cases) {
        const SyncDecision decision = decideSync(c.c);
        // Each failure is tagged with its case name, so a bad row in the table can be found.
        EXPECT_EQ(decision.step, c.step) << c.name;
        // Checked apart from the step, because a row can get the right step and still adopt
        // wrongly, as in "changed again here": Send, yet adopted.
        EXPECT_EQ(decision.adoptPending, c.adopt) << c.name;
    }
}
