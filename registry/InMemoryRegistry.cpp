/*
 * Emulates the ANSI registry functions in process memory. A singleton InMemoryRegistry holds a
 * tree of Key nodes under five predefined roots, and a map from each issued handle to the key and
 * rights it was opened with. Each exported Reg function takes the singleton's mutex for the whole
 * call, resolves its handle, then walks or edits the tree. Keys are held by shared_ptr, so an open
 * handle keeps a removed key alive and can report it as deleted. ExpandEnvironmentStringsA stands
 * apart: it reads the process environment without the lock.
 */
#include "registry/InMemoryRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of environ to the program; environmentValue below reads it.
extern char** environ;

namespace brindlemark::winreg {

namespace {

// The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// The order in which the registry lists subkeys: by upper-cased name.
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        // Bytes are compared upper-cased and unsigned. Because this is also the subkey map's
        // ordering, names that differ only in case are one map key, so find and emplace are
        // case-insensitive.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return static_cast<unsigned char>(upper(x)) < static_cast<unsigned char>(upper(y)); });
    }
};

bool isString(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::string name;
    // Null only for the five roots; RegDeleteKeyA relies on this to refuse deleting a root.
    Key* parent = nullptr;
    // Set when the key is removed from its parent, so handles still holding it fail in resolve
    // with ERROR_KEY_DELETED.
    bool deleted = false;
    std::map<std::string, std::shared_ptr<Key>, NameLess> subkeys;
    std::vector<Value> values;  // creation order, as Windows lists them

    Value* findValue(std::string_view valueName)
    {
        auto it = std::find_if(values.begin(), values.end(), [&](const Value& v) { return sameName(v.name, valueName); });
        return it == values.end() ? nullptr : &*it;
    }
};

struct OpenKey {
    std::shared_ptr<Key> key;
    REGSAM access = 0;
};

// Splits a key path. A leading backslash is refused as the real functions
// do; empty pieces elsewhere (a trailing or doubled backslash) are skipped.
bool splitPath(const char* path, std::vector<std::string>& parts)
{
    // A null path gives no parts, so walk returns the starting key itself. For example, "a\\\\b\\"
    // gives the parts "a" and "b".
    if (!path)
        return true;
    if (path[0] == '\\')
        return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto cut = rest.find('\\');
        const std::string_view piece = rest.substr(0, cut);
        if (!piece.empty())
            parts.emplace_back(piece);
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return true;
}

class InMemoryRegistry {
public:
    static InMemoryRegistry& instance()
    {
        // A function-local static, built once on first use; the language makes that first
        // construction thread-safe.
        static InMemoryRegistry registry;
        return registry;
    }

    std::mutex mutex;

    // The key behind a handle, checked for the rights the call needs.
    LONG resolve(HKEY handle, REGSAM needed, std::shared_ptr<Key>& key)
    {
        // Roots resolve before any rights check and are never deleted, so they grant every right.
        if (auto root = roots_.find(handle); root != roots_.end()) {
            key = root->second;
            return ERROR_SUCCESS;
        }
        auto open = handles_.find(handle);
        if (open == handles_.end())
            return ERROR_INVALID_HANDLE;
        if ((open->second.access & needed) != needed)
            return ERROR_ACCESS_DENIED;
        if (open->second.key->deleted)
            return ERROR_KEY_DELETED;
        key = open->second.key;
        return ERROR_SUCCESS;
    }

    bool isRoot(HKEY handle) const { return roots_.count(handle) != 0; }

    HKEY newHandle(std::shared_ptr<Key> key, REGSAM access)
    {
        // Handles rise by 4 from 0x40, so the first is 0x44, and closed numbers are not handed out
        // again. As positive numbers they stay apart from the roots, which are sign-extended
        // negative values.
        nextHandle_ += 4;
        auto handle = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(nextHandle_));
        handles_[handle] = OpenKey{std::move(key), access};
        return handle;
    }

    LONG close(HKEY handle)
    {
        // Closing a root succeeds and changes nothing; closing an issued handle twice gives
        // ERROR_INVALID_HANDLE the second time.
        if (isRoot(handle))
            return ERROR_SUCCESS;
        return handles_.erase(handle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }

private:
    InMemoryRegistry()
    {
        for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG})
            roots_[root] = std::make_shared<Key>();
    }

    std::map<HKEY, std::shared_ptr<Key>> roots_;
    std::map<HKEY, OpenKey> handles_;
    std::int32_t nextHandle_ = 0x40;
};

// Walks from `from` along `path`; with create, missing keys are made on the way.
LONG walk(std::shared_ptr<Key> from, const char* path, bool create, std::shared_ptr<Key>& found, bool* created = nullptr)
{
    std::vector<std::string> parts;
    if (!splitPath(path, parts))
        return ERROR_BAD_PATHNAME;
    for (const std::string& part : parts) {
        auto it = from->subkeys.find(part);
        if (it == from->subkeys.end()) {
            if (!create)
                return ERROR_FILE_NOT_FOUND;
            auto key = std::make_shared<Key>();
            key->name = part;
            // The raw pointer stays valid because the parent is owned by its own parent or by the
            // roots.
            key->parent = from.get();
            it = from->subkeys.emplace(part, std::move(key)).first;
            if (created)
                *created = true;
        }
        from = it->second;
    }
    found = std::move(from);
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<Key> parent;
    // Opening and creating need no rights on the parent handle, only a valid handle to a key that
    // is not deleted. The new handle gets samDesired exactly as passed.
    if (LONG rc = registry.resolve(hKey, 0, parent); rc != ERROR_SUCCESS)
        return rc;
    // An empty path on a root gives the root itself, as the real function does.
    if (registry.isRoot(hKey) && (!lpSubKey || !*lpSubKey)) {
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    std::shared_ptr<Key> key;
    if (LONG rc = walk(parent, lpSubKey, false, key); rc != ERROR_SUCCESS)
        return rc;
    *phkResult = registry.newHandle(std::move(key), samDesired);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired, LPSECURITY_ATTRIBUTES,
    PHKEY phkResult, LPDWORD lpdwDisposition)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<Key> parent;
    if (LONG rc = registry.resolve(hKey, 0, parent); rc != ERROR_SUCCESS)
        return rc;
    std::shared_ptr<Key> key;
    bool created = false;
    if (LONG rc = walk(parent, lpSubKey, true, key, &created); rc != ERROR_SUCCESS)
        return rc;
    *phkResult = registry.newHandle(std::move(key), samDesired);
    if (lpdwDisposition)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    // A null path is refused. An empty path walks to the handle's own key, which for a root ends
    // in ERROR_ACCESS_DENIED below.
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<Key> parent;
    if (LONG rc = registry.resolve(hKey, 0, parent); rc != ERROR_SUCCESS)
        return rc;
    std::shared_ptr<Key> key;
    if (LONG rc = walk(parent, lpSubKey, false, key); rc != ERROR_SUCCESS)
        return rc;
    // A root cannot go, nor a key that still has subkeys.
    if (!key->parent || !key->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    // The local shared_ptr keeps the key alive through the erase. Handles open on it keep it alive
    // afterwards and then fail in resolve.
    key->deleted = true;
    key->parent->subkeys.erase(key->name);
    return ERROR_SUCCESS;
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    std::shared_ptr<Key> key;
    if (LONG rc = registry.resolve(hKey, KEY_SET_VALUE, key); rc != ERROR_SUCCESS)
        return rc;
    // A null name means the unnamed default value, which is stored under "".
    const std::string_view name = lpValueName ? lpValueName : "";
    auto it = std::find_if(key->values.begin(), key->values.end(), [&](const Value& v) { return sameName(v.name, name); });
    if (it == key->values.end())
        return ERROR_FILE_NOT_FOUND;
    key->values.erase(it);
    return ERROR_SUCCESS;
}

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
    LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    if (lpReserved || !lpName || !lpcchName)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<Key> key;
    if (LONG rc = registry.resolve(hKey, KEY_ENUMERATE_SUB_KEYS, key); rc != ERROR_SUCCESS)
        return rc;
    // The index counts in case-insensitive name order, so adding or deleting a key shifts the
    // positions after it.
    if (dwIndex >= key->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    // Stepping through a map is linear, so listing n subkeys one index at a time costs on the
    // order of n squared steps.
    const std::string& name = std::next(key->subkeys.begin(), dwIndex)->first;
    // Our keys have no class; an empty one still needs room for its NUL.
    if (name.size() >= *lpcchName || (lpClass && lpcchClass && *lpcchClass < 1))
        return ERROR_MORE_DATA;
    std::memcpy(lpName, name.c_str(), name.size() + 1);
    *lpcchName = static_cast<DWORD>(name.size());
    if (lpcchClass) {
        *lpcchClass = 0;
        if (lpClass)
            lpClass[0] = '\0';
    }
    if (lpftLastWriteTime)
        *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

namespace {

// Copies value data out the way the ANSI functions do: when the buffer is
// too small only the size is reported, and a string that lacks its NUL gets
// one when there is room for it.
LONG copyData(const Value& value, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    // The type is reported even when the data then does not fit.
    if (lpType)
        *lpType = value.type;
    const auto size = static_cast<DWORD>(value.data.size());
    LONG rc = ERROR_SUCCESS;
    if (lpData) {
        // A null lpData is a size query: only the size is reported, with ERROR_SUCCESS.
        if (size > *lpcbData) {
            rc = ERROR_MORE_DATA;
        } else {
            std::copy(value.data.begin(), value.data.end(), lpData);
            // For example, "abc" stored without its NUL and read into a 4-byte buffer gets a NUL
            // at byte 3. With a 3-byte buffer it is left without one.
            if (isString(value.type) && size > 0 && size < *lpcbData && value.data.back() != 0)
                lpData[size] = 0;
        }
    }
    if (lpcbData)
        *lpcbData = size;
    return rc;
}

}  // namespace

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
    LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    if ((lpData && !lpcbData) || lpReserved || !lpValueName || !lpcchValueName)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<Key> key;
    if (LONG rc = registry.resolve(hKey, KEY_QUERY_VALUE, key); rc != ERROR_SUCCESS)
        return rc;
    if (dwIndex >= key->values.size())
        return ERROR_NO_MORE_ITEMS;
    const Value& value = key->values[dwIndex];
    // Data that does not fit leaves the name and its count untouched.
    LONG rc = copyData(value, lpType, lpData, lpcbData);
    if (rc != ERROR_SUCCESS)
        return rc;
    // The data, type and size are already written when the name check fails. For example,
    // "Repeats" with a count of 4 gets "Rep" and a NUL, and the count stays 4.
    if (value.name.size() >= *lpcchValueName) {
        if (*lpcchValueName) {
            std::memcpy(lpValueName, value.name.data(), *lpcchValueName - 1);
            lpValueName[*lpcchValueName - 1] = '\0';
        }
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpValueName, value.name.c_str(), value.name.size() + 1);
    *lpcchValueName = static_cast<DWORD>(value.name.size());
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
    LPDWORD lpcbData)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    if ((lpData && !lpcbData) || lpReserved)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<Key> key;
    if (LONG rc = registry.resolve(hKey, KEY_QUERY_VALUE, key); rc != ERROR_SUCCESS)
        return rc;
    const Value* value = key->findValue(lpValueName ? lpValueName : "");
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return copyData(*value, lpType, lpData, lpcbData);
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    // Null data with a zero count stores an empty value of the given type.
    if (!lpData && cbData)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<Key> key;
    if (LONG rc = registry.resolve(hKey, KEY_SET_VALUE, key); rc != ERROR_SUCCESS)
        return rc;
    const std::string_view name = lpValueName ? lpValueName : "";
    if (name.size() > 16383)
        return ERROR_INVALID_PARAMETER;
    // Windows counts a string's NUL for a caller who forgot it when the byte
    // after the counted data is one; callers rely on that.
    if (cbData && isString(dwType) && lpData[cbData - 1] != 0 && lpData[cbData] == 0)
        ++cbData;
    Value* value = key->findValue(name);
    if (!value) {
        // New values go to the end, which keeps creation order. An existing value keeps its place
        // and the spelling of its name; only its type and data change.
        key->values.push_back(Value{std::string(name), REG_NONE, {}});
        value = &key->values.back();
    }
    value->type = dwType;
    value->data.assign(lpData, lpData + cbData);
    return ERROR_SUCCESS;
}

LONG RegConnectRegistryA(LPCSTR lpMachineName, HKEY hKey, PHKEY phkResult)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    std::string_view machine = lpMachineName ? lpMachineName : "";
    if (machine.substr(0, 2) == "\\\\")
        machine.remove_prefix(2);
    char host[256] = {};
    // Reading at most 255 bytes into a zeroed 256-byte buffer leaves a final NUL even when the
    // host name is cut.
    gethostname(host, sizeof host - 1);
    // There is no network registry here: only this computer answers.
    if (!machine.empty() && machine != "." && !sameName(machine, host))
        return ERROR_BAD_NETPATH;
    // Only predefined roots connect; they are returned as they are, and closing them later changes
    // nothing.
    if (!registry.isRoot(hKey))
        return ERROR_INVALID_HANDLE;
    *phkResult = hKey;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey)
{
    auto& registry = InMemoryRegistry::instance();
    std::lock_guard lock(registry.mutex);
    return registry.close(hKey);
}

namespace {

// Environment names compare without regard to case on Windows.
const char* environmentValue(std::string_view name)
{
    // The first entry whose name matches wins. Entries without '=', or with an empty name, are
    // skipped.
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        const auto eq = text.find('=');
        if (eq != std::string_view::npos && eq > 0 && sameName(text.substr(0, eq), name))
            return *entry + eq + 1;
    }
    return nullptr;
}

}  // namespace

DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize)
{
    std::string out;
    std::string_view src = lpSrc ? lpSrc : "";
    while (!src.empty()) {
        const auto open = src.find('%');
        out.append(src.substr(0, open));
        if (open == std::string_view::npos)
            break;
        src.remove_prefix(open);
        const auto close = src.find('%', 1);
        if (close == std::string_view::npos) {
            out.append(src);
            break;
        }
        // A close at position 1 is "%%", an empty name, which is kept as written. For example,
        // "%HOME%\\x" with HOME set to /h gives "/h\\x".
        const char* value = close > 1 ? environmentValue(src.substr(1, close - 1)) : nullptr;
        // An unknown reference stays as it stands, both percent signs included.
        out.append(value ? std::string_view(value) : src.substr(0, close + 1));
        src.remove_prefix(close + 1);
    }
    // The needed count includes the NUL and is returned even when the output is cut. For example,
    // "abc" with nSize 2 writes "a" and a NUL and returns 4.
    const auto needed = static_cast<DWORD>(out.size() + 1);
    if (lpDst && nSize) {
        const DWORD copied = std::min(needed, nSize) - 1;
        std::memcpy(lpDst, out.data(), copied);
        lpDst[copied] = '\0';
    }
    return needed;
}

}  // namespace brindlemark::winreg
