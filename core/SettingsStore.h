#pragma once

#include <optional>
#include <string>

namespace brindlemark {

// The application and section every value is stored under.
inline constexpr const char* SettingsApplication = "Tallowick";
inline constexpr const char* SettingsSection = "Brindlemark";

// The per-user store of named string values. An absent key and an empty
// value are different things: only the absent key yields the default.
// A store that cannot be read or written raises AppError (StoreFailure).
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    std::string GetSetting(const std::string& key, const std::string& defaultValue) const
    {
        return read(key).value_or(defaultValue);
    }

    // Replaces the whole value; durable once it returns.
    void SaveSetting(const std::string& key, const std::string& value) { write(key, value); }

    // The stored value, or nothing when the key is absent.
    virtual std::optional<std::string> read(const std::string& key) const = 0;

protected:
    virtual void write(const std::string& key, const std::string& value) = 0;
};

}  // namespace brindlemark
