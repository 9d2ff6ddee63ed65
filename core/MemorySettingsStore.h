#pragma once

#include <map>

#include "core/SettingsStore.h"

namespace brindlemark {

// A store that lives as long as the object: for tests and benchmarks.
// failWrites makes every write fail the way a full or read-only disk does.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> read(const std::string& key) const override;

    const std::map<std::string, std::string>& values() const { return values_; }
    bool failWrites = false;
    bool failReads = false;

protected:
    void write(const std::string& key, const std::string& value) override;

private:
    std::map<std::string, std::string> values_;
};

}  // namespace brindlemark
