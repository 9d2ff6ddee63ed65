#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brindlemark {

// One key's part in a change of several keys that must be made together.
struct SettingChange {
    std::string key;
    std::optional<std::string> expected;  // nothing: the key must be absent
    std::optional<std::string> value;     // nothing: the key is taken away
};

// The application and section every value is stored under.
inline constexpr const char* SettingsApplication = "Tallowick";
inline constexpr const char* SettingsSection = "Brindlemark";

// The per-user store of named string values. An absent key and an empty
// value are different things: only the absent key yields the default.
// A store that cannot be read or written raises AppError: StoreUnavailable
// when trying again later may work (busy, disk full), StoreFailure otherwise.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    std::string GetSetting(const std::string& key, const std::string& defaultValue) const
    {
        return read(key).value_or(defaultValue);
    }

    // Replaces the whole value; durable once it returns.
    void SaveSetting(const std::string& key, const std::string& value) { write(key, value); }

    // Replaces the value only while the stored one is still `expected`
    // (nothing: the key is absent), so a change another program made since
    // this one read the value is never overwritten. Returns false, having
    // written nothing, when the stored value differs.
    bool SaveSettingIf(const std::string& key, const std::optional<std::string>& expected, const std::string& value)
    {
        return writeIf(key, expected, value);
    }

    // Takes the key away only while the stored value is still `expected`,
    // so undoing a change can put the store back exactly as it was, an
    // absent key included. Returns false, having changed nothing, when the
    // stored value differs. Removing an absent key changes nothing.
    bool RemoveSettingIf(const std::string& key, const std::optional<std::string>& expected)
    {
        return removeIf(key, expected);
    }

    // Makes every change or none: only while each key still holds the value
    // its change expects. Values that belong together (a task list and the
    // identities of its rows) are never seen half written, by another
    // program or after a crash. Returns false, having changed nothing, when
    // a stored value differs.
    bool SaveSettingsIf(const std::vector<SettingChange>& changes) { return writeAllIf(changes); }

    // The stored value, or nothing when the key is absent.
    virtual std::optional<std::string> read(const std::string& key) const = 0;

    // Every key of the section, in no particular order: task lists of
    // categories no longer in the tree are found this way.
    virtual std::vector<std::string> keys() const = 0;

    // Every key of the section with its value, as they are now: a copy for
    // work that must not touch the store itself, on another thread.
    virtual std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> all;
        for (const std::string& key : keys())
            if (std::optional<std::string> value = read(key))
                all.emplace(key, std::move(*value));
        return all;
    }

    // Where the values live, as a user would look for them.
    virtual std::string location() const { return {}; }

    // Why a write would fail right now, or nothing when it would not; a store
    // that is only busy has no problem. Asking writes and creates nothing.
    virtual std::optional<std::string> writeProblem() const { return std::nullopt; }

    // Keeps a copy of the store made on the day `isoDate` (YYYY-MM-DD), once
    // per day, for stores that have a file to copy.
    virtual void makeDailyBackup(const std::string& isoDate) { static_cast<void>(isoDate); }

    // The newest daily copy, or nothing when there is none.
    virtual std::optional<std::string> newestBackup() const { return std::nullopt; }

protected:
    virtual void write(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;

    // Without a transaction of the store's own another writer may slip in
    // between the read and the write; stores that have one override this.
    virtual bool writeIf(const std::string& key, const std::optional<std::string>& expected, const std::string& value)
    {
        if (read(key) != expected)
            return false;
        write(key, value);
        return true;
    }

    virtual bool writeAllIf(const std::vector<SettingChange>& changes)
    {
        for (const SettingChange& change : changes)
            if (read(change.key) != change.expected)
                return false;
        for (const SettingChange& change : changes) {
            if (change.value)
                write(change.key, *change.value);
            else if (change.expected)
                remove(change.key);
        }
        return true;
    }

    virtual bool removeIf(const std::string& key, const std::optional<std::string>& expected)
    {
        if (read(key) != expected)
            return false;
        if (expected)
            remove(key);
        return true;
    }
};

}  // namespace brindlemark
