#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "registry/RegistryCollection.h"
#include "registry/RegistryValue.h"

namespace brindlemark {

// One (name, value) pair of EnumRegistryValues.
struct RegistryEntry {
    std::string name;
    RegistryValue value;
    friend bool operator==(const RegistryEntry&, const RegistryEntry&) = default;
};

// A general registry class: tests, creates and deletes keys, deletes values,
// lists subkeys and values, and reads and writes single values, locally or on
// another computer. It goes through the ANSI registry functions only, so names
// and text pass through the system code page.
//
// The working key is hkey\KeyRoot\Subkey. Failures come back as results
// (False, "", a result code, the default, a shorter list, "Error!"); only a
// value that cannot be converted raises AppError.
class RegistryRoutines {
public:
    // A registry key handle kept in 32 bits, as the registry functions
    // guarantee handles fit; 0 until set.
    using Handle = std::int32_t;

    // Root handles in that form, for callers that do not include the API.
    static constexpr Handle HKeyClassesRoot = static_cast<Handle>(0x80000000u);
    static constexpr Handle HKeyCurrentUser = static_cast<Handle>(0x80000001u);
    static constexpr Handle HKeyLocalMachine = static_cast<Handle>(0x80000002u);
    static constexpr Handle HKeyUsers = static_cast<Handle>(0x80000003u);

    // Type codes read and written.
    enum ValueType : std::int32_t { RegSz = 1, RegExpandSz = 2, RegBinary = 3, RegDword = 4, RegMultiSz = 7 };

    Handle hkey() const { return hkey_; }
    void hkey(Handle vData) { hkey_ = vData; }
    const std::string& KeyRoot() const { return keyRoot_; }
    void KeyRoot(std::string vData) { keyRoot_ = std::move(vData); }
    const std::string& Subkey() const { return subkey_; }
    void Subkey(std::string vData) { subkey_ = std::move(vData); }

    bool KeyExists() const;
    std::string CreateKey(const std::optional<std::string>& KeyName = std::nullopt) const;
    std::int32_t DeleteKey(const std::string& KeyName) const;
    std::int32_t DeleteValue(const std::string& ValueName) const;
    RegistryCollection<std::string> EnumRegistryKeys(Handle hkey, const std::string& KeyName) const;
    RegistryCollection<RegistryEntry> EnumRegistryValues(Handle hkey, const std::string& KeyName) const;
    RegistryValue GetRegistryValue(const std::string& ValueName, const RegistryValue& DefaultValue = {}) const;
    bool SetRegistryValue(const std::string& ValueName, const RegistryValue& Value, std::int32_t DType) const;
    RegistryValue ReadRemoteRegistryValue(const std::string& sRemoteComputer, Handle hkey, const std::string& ValueName,
        const std::optional<std::string>& KeyPath = std::nullopt) const;
    bool WriteRemoteRegistryValue(const std::string& sRemoteComputer, Handle hkey, const std::string& ValueName,
        const RegistryValue& Value, std::int32_t DType, const std::optional<std::string>& KeyPath = std::nullopt) const;

    // Cuts item at its first NUL, in place, and returns it.
    static std::string& TrimNull(std::string& item);

private:
    std::string workingKey() const { return keyRoot_ + "\\" + subkey_; }

    Handle hkey_ = 0;
    std::string keyRoot_;
    std::string subkey_;
};

}  // namespace brindlemark
