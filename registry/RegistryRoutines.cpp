#include "registry/RegistryRoutines.h"

#include <algorithm>
#include <cstdio>

#include "core/AppError.h"
#include "core/Int16.h"
#include "core/UniqueHandle.h"
#include "registry/RegistryApi.h"

using namespace brindlemark::winreg;

namespace brindlemark {

namespace {

constexpr DWORD NameBufferSize = 260;
constexpr DWORD ListDataBufferSize = 4096;
constexpr DWORD SingleDataBufferSize = 1024;

// Closes the key it holds when the member returns or a conversion fails.
using OpenedKey = UniqueHandle<HKEY, &RegCloseKey>;

LONG openKey(HKEY root, const std::string& path, REGSAM access, OpenedKey& key)
{
    return RegOpenKeyExA(root, path.c_str(), 0, access, key.out());
}

std::string textOf(const std::vector<BYTE>& data, std::size_t length)
{
    return std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
}

std::int32_t integerOf(const std::vector<BYTE>& data)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24);
}

// The expansion goes first into a buffer as long as the stored text. When
// the expansion reports that it needs more room it is done again into a
// buffer of that size, so a longer expansion comes back whole instead of cut;
// so does a text with no references, whose NUL alone would not fit.
std::string expand(const std::string& text)
{
    std::string buffer(text.size(), '\0');
    DWORD needed = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (needed > buffer.size()) {
        buffer.assign(needed, '\0');
        needed = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), needed);
    }
    if (needed == 0)
        return text;
    buffer.resize(std::min<std::size_t>(needed - 1, buffer.size()));
    return RegistryRoutines::TrimNull(buffer);
}

// Steps 3 and 4 of a single read: the value, or `result` unchanged when the
// value is missing, unreadable, of another type or empty.
RegistryValue queryValue(HKEY key, const std::string& name, RegistryValue result)
{
    std::vector<BYTE> data(SingleDataBufferSize, 0);
    DWORD size = SingleDataBufferSize;
    DWORD type = REG_NONE;
    LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size);
    if (rc == ERROR_MORE_DATA) {
        data.assign(std::max<DWORD>(size, 4), 0);
        rc = RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size);
    }
    if (rc != ERROR_SUCCESS)
        return result;
    switch (type) {
    case REG_SZ:
        return size == 0 ? result : RegistryValue(textOf(data, size - 1));
    case REG_EXPAND_SZ:
        return size == 0 ? result : RegistryValue(expand(textOf(data, size - 1)));
    case REG_BINARY:
        // Zero bytes read as an empty byte array: the value exists and is
        // binary, which neither "empty" nor the default would say.
        return RegistryValue(RegistryValue::Bytes(data.begin(), data.begin() + size));
    case REG_DWORD:
        return RegistryValue(integerOf(data));
    case REG_MULTI_SZ: {
        // A list shorter than its two closing NULs is an empty list.
        const std::string text = size < 2 ? std::string() : textOf(data, size - 2);
        return text.empty() || text.front() == '\0' ? result : RegistryValue(text);
    }
    default:
        return result;
    }
}

// How EnumRegistryValues shows a value; other types have no value.
RegistryValue listedValue(DWORD type, const std::vector<BYTE>& data, DWORD size)
{
    switch (type) {
    case REG_SZ:
        return size == 0 ? std::string() : textOf(data, size - 1);
    case REG_EXPAND_SZ:
        return size == 0 ? std::string() : expand(textOf(data, size - 1));
    case REG_BINARY: {
        // The byte loop counts in 16 bits.
        if (size > static_cast<DWORD>(Int16::Max))
            throw errors::overflow();
        std::string text;
        for (DWORD i = 0; i < size; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", data[i]);
            text += hex;
        }
        return text;
    }
    case REG_DWORD:
        return integerOf(data);
    case REG_MULTI_SZ: {
        std::string text = size < 2 ? std::string() : textOf(data, size - 2);
        std::replace(text.begin(), text.end(), '\0', ',');
        return text;
    }
    default:
        return {};
    }
}

// Step 2 of SetRegistryValue: the write's result code, or nothing for a type
// that is not written.
std::optional<LONG> writeValue(HKEY key, const std::string& name, const RegistryValue& value, std::int32_t type)
{
    switch (type) {
    case RegistryRoutines::RegSz:
    case RegistryRoutines::RegExpandSz:
    case RegistryRoutines::RegMultiSz: {
        const std::string text = value.toString();
        return RegSetValueExA(key, name.c_str(), 0, static_cast<DWORD>(type), reinterpret_cast<const BYTE*>(text.c_str()),
            static_cast<DWORD>(text.size()));
    }
    case RegistryRoutines::RegBinary: {
        const RegistryValue::Bytes bytes = value.toBytes();
        return RegSetValueExA(key, name.c_str(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    case RegistryRoutines::RegDword: {
        const auto number = static_cast<std::uint32_t>(value.toInteger());
        const BYTE bytes[4] = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
            static_cast<BYTE>(number >> 24)};
        return RegSetValueExA(key, name.c_str(), 0, REG_DWORD, bytes, 4);
    }
    default:
        return std::nullopt;
    }
}

AppError invalidArgument(const std::string& detail)
{
    return AppError(ErrorCode::InvalidProcedureCall, "Invalid procedure call or argument: " + detail);
}

}  // namespace

bool RegistryRoutines::KeyExists() const
{
    OpenedKey key;
    return openKey(toHkey(hkey_), workingKey(), KEY_READ, key) == ERROR_SUCCESS;
}

std::string RegistryRoutines::CreateKey(const std::optional<std::string>& KeyName) const
{
    const std::string path = keyRoot_ + "\\" + KeyName.value_or(subkey_);
    // Never filled: new keys get default security.
    SECURITY_ATTRIBUTES security{};
    char noClass[] = "";
    OpenedKey key;
    const LONG rc = RegCreateKeyExA(toHkey(hkey_), path.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
        &security, key.out(), nullptr);
    return rc == ERROR_SUCCESS ? "0" : "";
}

std::int32_t RegistryRoutines::DeleteKey(const std::string& KeyName) const
{
    return RegDeleteKeyA(toHkey(hkey_), (keyRoot_ + "\\" + KeyName).c_str());
}

std::int32_t RegistryRoutines::DeleteValue(const std::string& ValueName) const
{
    OpenedKey key;
    if (LONG rc = openKey(toHkey(hkey_), workingKey(), KEY_ALL_ACCESS, key); rc != ERROR_SUCCESS)
        return rc;
    return RegDeleteValueA(key.get(), ValueName.c_str());
}

RegistryCollection<std::string> RegistryRoutines::EnumRegistryKeys(Handle hkey, const std::string& KeyName) const
{
    RegistryCollection<std::string> names;
    OpenedKey opened;
    HKEY key = toHkey(hkey);
    if (!KeyName.empty()) {
        if (openKey(key, KeyName, KEY_READ, opened) != ERROR_SUCCESS)
            return names;
        key = opened.get();
    }
    for (DWORD index = 0;; ++index) {
        std::string name(NameBufferSize, ' ');
        DWORD nameSize = NameBufferSize;
        char className[1] = {'\0'};
        DWORD classSize = 1;
        const LONG rc = RegEnumKeyExA(key, index, name.data(), &nameSize, nullptr, className, &classSize, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        // A failed step is not the end of the list: the name is taken from
        // the buffer all the same, and a buffer the call left without a NUL
        // is an error for the caller.
        if (name.find('\0') == std::string::npos)
            throw invalidArgument("listing the subkeys failed with code " + std::to_string(rc));
        TrimNull(name);
        names.add(name, name);
    }
    return names;
}

RegistryCollection<RegistryEntry> RegistryRoutines::EnumRegistryValues(Handle hkey, const std::string& KeyName) const
{
    RegistryCollection<RegistryEntry> values;
    OpenedKey opened;
    HKEY key = toHkey(hkey);
    if (!KeyName.empty()) {
        if (openKey(key, KeyName, KEY_READ, opened) != ERROR_SUCCESS)
            return values;
        key = opened.get();
    }
    for (DWORD index = 0;; ++index) {
        char name[NameBufferSize];
        DWORD nameSize = NameBufferSize;
        std::vector<BYTE> data(ListDataBufferSize, 0);
        DWORD dataSize = ListDataBufferSize;
        DWORD type = REG_NONE;
        LONG rc = RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data.data(), &dataSize);
        if (rc == ERROR_MORE_DATA) {
            data.assign(std::max<DWORD>(dataSize, 4), 0);
            rc = RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data.data(), &dataSize);
        }
        if (rc != ERROR_SUCCESS)
            return values;
        std::string valueName(name, nameSize);
        RegistryValue value = listedValue(type, data, dataSize);
        values.add(valueName, RegistryEntry{valueName, std::move(value)});
    }
}

RegistryValue RegistryRoutines::GetRegistryValue(const std::string& ValueName, const RegistryValue& DefaultValue) const
{
    OpenedKey key;
    if (openKey(toHkey(hkey_), workingKey(), KEY_READ, key) != ERROR_SUCCESS)
        return DefaultValue;
    return queryValue(key.get(), ValueName, DefaultValue);
}

bool RegistryRoutines::SetRegistryValue(const std::string& ValueName, const RegistryValue& Value, std::int32_t DType) const
{
    OpenedKey key;
    if (openKey(toHkey(hkey_), workingKey(), KEY_WRITE, key) != ERROR_SUCCESS)
        return false;
    const std::optional<LONG> rc = writeValue(key.get(), ValueName, Value, DType);
    return !rc || *rc == ERROR_SUCCESS;
}

RegistryValue RegistryRoutines::ReadRemoteRegistryValue(const std::string& sRemoteComputer, Handle hkey,
    const std::string& ValueName, const std::optional<std::string>& KeyPath) const
{
    const std::string path = KeyPath.value_or(workingKey());
    HKEY root = nullptr;
    if (RegConnectRegistryA(sRemoteComputer.c_str(), toHkey(hkey), &root) != ERROR_SUCCESS)
        return RegistryValue("Error!");
    OpenedKey connected(root);
    OpenedKey key;
    if (openKey(root, path, KEY_ALL_ACCESS, key) != ERROR_SUCCESS)
        return {};
    return queryValue(key.get(), ValueName, {});
}

bool RegistryRoutines::WriteRemoteRegistryValue(const std::string& sRemoteComputer, Handle hkey,
    const std::string& ValueName, const RegistryValue& Value, std::int32_t DType,
    const std::optional<std::string>& KeyPath) const
{
    const std::string path = KeyPath.value_or(workingKey());
    HKEY root = nullptr;
    if (RegConnectRegistryA(sRemoteComputer.c_str(), toHkey(hkey), &root) != ERROR_SUCCESS)
        return false;
    OpenedKey connected(root);
    OpenedKey key;
    if (openKey(root, path, KEY_ALL_ACCESS, key) != ERROR_SUCCESS)
        return false;
    const std::optional<LONG> rc = writeValue(key.get(), ValueName, Value, DType);
    return !rc || *rc == ERROR_SUCCESS;
}

std::string& RegistryRoutines::TrimNull(std::string& item)
{
    const auto nul = item.find('\0');
    if (nul == std::string::npos)
        return item;
    // The position is counted in 16 bits, from 1.
    Int16::checked(static_cast<int>(std::min<std::size_t>(nul + 1, Int16::Max + 1)));
    item.resize(nul);
    return item;
}

}  // namespace brindlemark
