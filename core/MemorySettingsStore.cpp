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

void MemorySettingsStore::write(const std::string& key, const std::string& value)
{
    if (failWrites)
        throw errors::storeFailure("writing \"" + key + "\" failed.");
    values_[key] = value;
}

}  // namespace brindlemark
