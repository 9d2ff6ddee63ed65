#pragma once

#include <map>
#include <vector>

#include "core/SettingsStore.h"

namespace brindlemark {

// A store that lives as long as the object: for tests and benchmarks.
// The public members below let a test give it the faults and the answers
// of a real store.
class MemorySettingsStore : public SettingsStore {
public:
    MemorySettingsStore() = default;
    // A store holding these values: a copy of another, read elsewhere.
    explicit MemorySettingsStore(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    std::optional<std::string> read(const std::string& key) const override;
    std::string location() const override { return "memory"; }
    std::vector<std::string> keys() const override;
    std::optional<std::string> writeProblem() const override { return writeProblemText; }
    void makeDailyBackup(const std::string& isoDate) override { backupsMade.push_back(isoDate); }
    std::optional<std::string> newestBackup() const override { return backupPath; }

    const std::map<std::string, std::string>& values() const { return values_; }

    // Every write fails the way a read-only disk does (StoreFailure).
    bool failWrites = false;
    bool failReads = false;
    // Every write fails the way a store locked by another program does
    // (StoreUnavailable).
    bool busyWrites = false;
    std::optional<std::string> writeProblemText;
    std::optional<std::string> backupPath;
    // The dates of the daily backups asked for, in order.
    std::vector<std::string> backupsMade;

protected:
    void write(const std::string& key, const std::string& value) override;
    bool writeIf(const std::string& key, const std::optional<std::string>& expected, const std::string& value) override;
    void remove(const std::string& key) override;
    bool removeIf(const std::string& key, const std::optional<std::string>& expected) override;
    bool writeAllIf(const std::vector<SettingChange>& changes) override;

private:
    void checkWritable(const std::string& key) const;

    std::map<std::string, std::string> values_;
};

}  // namespace brindlemark
