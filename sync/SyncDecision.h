#pragma once

#include <optional>
#include <string>

#include "sync/SyncState.h"

namespace brindlemark {

// How the server's object of one UID stands against the last sync.
enum class ServerSide {
    Absent,     // not on the server (deleted there, or never sent)
    Unchanged,  // the ETag the last sync left
    Changed,    // another ETag, or an object the last sync did not know
    Unusable,   // there, but it could not be read this time
};

// Everything known of one UID when deciding.
struct UidCase {
    std::optional<std::string> localHash;  // nothing: no task here has the UID
    std::optional<SyncEntry> entry;        // nothing: the last sync did not know it
    ServerSide server = ServerSide::Absent;
    // With ServerSide::Changed: the hash the server's task would have once
    // stored here (its category found as it would be, its fields as read).
    std::string serverHash;
};

enum class SyncStep {
    Nothing,
    Send,        // the task here goes to the server
    Take,        // the server's task replaces the one here, or comes in anew
    RemoveHere,  // deleted there, unchanged here
    RemoveThere, // deleted here, unchanged there
    Settle,      // both sides hold the same task: only the state learns the ETag
    Conflict,    // changed differently on both sides: both are kept
    Forget,      // gone on both sides
    Skip,        // the server's object could not be read: left for a later sync
};

struct SyncDecision {
    SyncStep step = SyncStep::Nothing;
    // The server holds the version an interrupted sync was sending: the
    // state takes the server's ETag and the pending hash before the step.
    bool adoptPending = false;
};

// One UID's step. A deletion loses against a change on the other side, and
// two changes that differ keep both versions.
SyncDecision decideSync(const UidCase& c);

}  // namespace brindlemark
