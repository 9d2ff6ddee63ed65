/*
 * Turns what is known of one UID (its hash here, the last sync's entry and the server's side) into
 * one step, working on copies so the caller's case stays as it was.
 */
#include "sync/SyncDecision.h"

namespace brindlemark {

SyncDecision decideSync(const UidCase& c)
{
    SyncDecision decision;
    if (c.server == ServerSide::Unusable) {
        decision.step = SyncStep::Skip;
        return decision;
    }
    std::optional<SyncEntry> entry = c.entry;
    ServerSide server = c.server;
    // A changed server object whose hash equals the pending hash is the version an interrupted
    // sync sent, so it counts as unchanged against that hash.
    if (server == ServerSide::Changed && entry && entry->pending && *entry->pending == c.serverHash) {
        decision.adoptPending = true;
        entry->hash = *entry->pending;
        server = ServerSide::Unchanged;
    }
    const bool here = c.localHash.has_value();
    const bool there = server != ServerSide::Absent;
    const bool changedHere = here && (!entry || *c.localHash != entry->hash);
    const bool changedThere = server == ServerSide::Changed;

    if (here && there) {
        // Without an entry, both sides have the UID unsynced; equal hashes only settle.
        if (!entry || (changedHere && changedThere))
            decision.step = c.serverHash == *c.localHash ? SyncStep::Settle : SyncStep::Conflict;
        else if (changedThere)
            decision.step = SyncStep::Take;
        else if (changedHere)
            decision.step = SyncStep::Send;
    } else if (here) {
        // A task the server never confirmed has an empty hash, so it counts
        // as changed here and is sent.
        decision.step = !entry || changedHere ? SyncStep::Send : SyncStep::RemoveHere;
    } else if (there) {
        // Known before, unchanged there and gone here means deleted here.
        decision.step = !entry || changedThere ? SyncStep::Take : SyncStep::RemoveThere;
    } else if (entry) {
        decision.step = SyncStep::Forget;
    }
    return decision;
}

}  // namespace brindlemark
