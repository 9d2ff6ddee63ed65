#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace brindlemark {

// The settings keys of sync. The password is never among them: it lives in
// the desktop's secret store.
inline constexpr const char* SyncUrlKey = "Sync URL";
inline constexpr const char* SyncUserKey = "Sync User";
inline constexpr const char* SyncStateKey = "Sync State";

// What the last sync left for the next one, per task UID: where the task
// lives on the server, the ETag it had there, and a hash of the task as it
// was stored here, both as of the moment they last agreed. A task changed
// here has another hash, a task changed there another ETag.
struct SyncEntry {
    std::string href;  // the server's path of the object, as the server names it
    std::string etag;  // empty while the server's ETag is not known
    std::string hash;  // empty while the task never agreed with the server
    // The hash of a version being sent: should the answer be lost, the
    // next sync recognises the server's object as this version by content.
    // Never empty when set.
    std::optional<std::string> pending;
    bool operator==(const SyncEntry&) const = default;
};

struct SyncState {
    std::string url;    // the collection these entries belong to
    std::string token;  // the collection's sync-token as of the last sync, or empty
    std::map<std::string, SyncEntry> entries;  // by UID
    bool operator==(const SyncState&) const = default;
};

// The stored value: a header line, "URL" and "Token" lines, then one line
// per UID: uid, href, ETag, hash and pending hash (empty when none),
// separated by tabs, each percent-encoded.
std::string writeSyncState(const SyncState& state);

// Nothing when the value cannot be read; the caller starts afresh, which
// costs a comparison of every task but loses none.
std::optional<SyncState> readSyncState(std::string_view value);

}  // namespace brindlemark
