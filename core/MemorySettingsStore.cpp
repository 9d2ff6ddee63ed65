/*
 * Keeps settings in a std::map and lets tests switch on read, write and busy faults through public
 * flags. Every mutating call passes checkWritable first, so a faulty store throws before anything
 * changes. The conditional writes compare the current value with the expected one through read, so
 * failReads makes them throw too.
 */
#include "core/MemorySettingsStore.h"

#include "core/AppError.h"

namespace brindlemark {

std::optional<std::string> MemorySettingsStore::read(const std::string& key) const
{
    if (failReads)
        throw errors::storeFailure("reading \"" + key + "\" failed.");
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void MemorySettingsStore::checkWritable(const std::string& key) const
{
    // Busy is checked first, so with both flags set the retryable StoreUnavailable is raised.
    if (busyWrites)
        throw errors::storeUnavailable("writing \"" + key + "\" waited too long for another program.");
    if (failWrites)
        throw errors::storeFailure("writing \"" + key + "\" failed.");
}

void MemorySettingsStore::write(const std::string& key, const std::string& value)
{
    checkWritable(key);
    values_[key] = value;
}

// A busy or failing store raises before comparing, as a real one does when it
// cannot even begin the transaction.
bool MemorySettingsStore::writeIf(const std::string& key, const std::optional<std::string>& expected, const std::string& value)
{
    checkWritable(key);
    // An absent key reads as nullopt, so expecting nullopt means writing only where no value
    // exists yet.
    if (read(key) != expected)
        return false;
    values_[key] = value;
    return true;
}

std::vector<std::string> MemorySettingsStore::keys() const
{
    if (failReads)
        throw errors::storeFailure("listing the keys failed.");
    std::vector<std::string> out;
    // Keys come out in the map's sorted order.
    for (const auto& [key, value] : values_)
        out.push_back(key);
    return out;
}

void MemorySettingsStore::remove(const std::string& key)
{
    checkWritable(key);
    // Removing a missing key is a no-op.
    values_.erase(key);
}

bool MemorySettingsStore::removeIf(const std::string& key, const std::optional<std::string>& expected)
{
    checkWritable(key);
    if (read(key) != expected)
        return false;
    values_.erase(key);
    return true;
}

bool MemorySettingsStore::writeAllIf(const std::vector<SettingChange>& changes)
{
    // A failing store fails before anything changes, as a transaction would.
    for (const SettingChange& change : changes)
        checkWritable(change.key);
    // All expectations are checked before any value changes, so one mismatch leaves every key
    // untouched.
    for (const SettingChange& change : changes)
        if (read(change.key) != change.expected)
            return false;
    for (const SettingChange& change : changes) {
        // A change without a value removes the key.
        if (change.value)
            values_[change.key] = *change.value;
        else
            values_.erase(change.key);
    }
    return true;
}

}  // namespace brindlemark
