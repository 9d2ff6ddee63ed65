/*
 * Keeps each setting as one REG_SZ value under a single key of HKEY_CURRENT_USER, converting names
 * and values between the program's UTF-8 and the registry's UTF-16 on every call. Reading, listing
 * and removing only open the key, and treat its absence as no values; writing creates it. Win32
 * errors become AppError, and writeFailure sorts write errors into ones that may pass later and
 * the rest. writeProblem walks up the path to the nearest existing key and asks there for the
 * access the first write would need.
 */
#include "core/RegistrySettingsStore.h"

#include <windows.h>

#include "core/AppError.h"
#include "core/UniqueHandle.h"

namespace brindlemark {

namespace {

// Gives the system's text for a Win32 code, trailing line breaks and spaces stripped, with the
// code appended; a code without text gives "error 5 (5)" for code 5.
std::string systemMessage(LONG code)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message + " (" + std::to_string(code) + ")";
}

std::wstring wide(const std::string& text, const std::string& what)
{
    // Empty text returns at once, because a converted length of 0 is also how failure is reported.
    if (text.empty())
        return {};
    // The first call only measures; with MB_ERR_INVALID_CHARS, invalid UTF-8 yields 0 and is
    // refused, never replaced with substitute characters.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length == 0)
        throw errors::storeFailure(what + " is not valid UTF-8 text");
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

std::string narrow(const std::wstring& text, const std::string& key)
{
    if (text.empty())
        return {};
    // As in wide: measure first, and refuse text that has no UTF-8 form rather than substitute
    // characters.
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
        nullptr, nullptr);
    if (length == 0)
        throw errors::storeFailure("the value of \"" + key + "\" is not valid Unicode text");
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr,
        nullptr);
    return out;
}

using Key = UniqueHandle<HKEY, &RegCloseKey>;

// A full disk or an exhausted registry quota may pass, unlike anything else.
AppError writeFailure(LONG code, const std::string& what)
{
    const std::string detail = what + " failed: " + systemMessage(code);
    if (code == ERROR_DISK_FULL || code == ERROR_NOT_ENOUGH_QUOTA || code == ERROR_NO_SYSTEM_RESOURCES)
        return errors::storeUnavailable(detail);
    return errors::storeFailure(detail);
}

}  // namespace

RegistrySettingsStore::RegistrySettingsStore(std::string application, std::string section)
    : keyPath_("Software\\VB and VBA Program Settings\\" + application + "\\" + section)
{
}

std::optional<std::string> RegistrySettingsStore::read(const std::string& key) const
{
    const std::wstring name = wide(key, "the key \"" + key + "\"");
    Key opened;
    // Query access only, and no key is created: an absent section reads as an absent value.
    const LONG openRc = RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath_, "the section").c_str(), 0, KEY_QUERY_VALUE, opened.out());
    if (openRc == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    if (openRc != ERROR_SUCCESS)
        throw errors::storeFailure("opening " + keyPath_ + " failed: " + systemMessage(openRc));

    // The value may grow between asking its size and reading it: ask again.
    std::wstring data;
    DWORD type = REG_NONE;
    LONG rc;
    DWORD size = 0;
    // Trace: the first pass offers 1 wide character (2 bytes); a 10-byte value answers
    // ERROR_MORE_DATA with size 10, so the next pass offers 10/2+1 = 6 characters (12 bytes).
    do {
        data.resize(size / sizeof(wchar_t) + 1);
        size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        rc = RegQueryValueExW(opened.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (rc == ERROR_MORE_DATA);
    if (rc == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    if (rc != ERROR_SUCCESS)
        throw errors::storeFailure("reading \"" + key + "\" failed: " + systemMessage(rc));
    // REG_EXPAND_SZ is accepted as text, and its variables are returned unexpanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw errors::storeFailure("\"" + key + "\" holds a registry value of type " + std::to_string(type) + ", not text");

    // size now holds the bytes actually returned, turned back into wide characters.
    data.resize(size / sizeof(wchar_t));
    // A value written as the platform does ends in one NUL; one written
    // without it (size 0 included) is read as it stands.
    if (!data.empty() && data.back() == L'\0')
        data.pop_back();
    return narrow(data, key);
}

void RegistrySettingsStore::write(const std::string& key, const std::string& value)
{
    const std::wstring name = wide(key, "the key \"" + key + "\"");
    const std::wstring text = wide(value, "the value of \"" + key + "\"");
    Key created;
    // Creates the section key and every missing key above it, asking only for the right to set
    // values.
    const LONG createRc = RegCreateKeyExW(HKEY_CURRENT_USER, wide(keyPath_, "the section").c_str(), 0, nullptr,
        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, created.out(), nullptr);
    if (createRc != ERROR_SUCCESS)
        throw writeFailure(createRc, "creating " + keyPath_);
    // Stored with its terminating NUL, as REG_SZ text should be; an empty
    // value is then the NUL alone, which still tells it from an absent key.
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    // The byte count (text.size() + 1) * 2 includes the terminating NUL.
    const LONG rc = RegSetValueExW(created.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    if (rc != ERROR_SUCCESS)
        throw writeFailure(rc, "writing \"" + key + "\"");
}

std::vector<std::string> RegistrySettingsStore::keys() const
{
    std::vector<std::string> out;
    Key opened;
    const LONG openRc = RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath_, "the section").c_str(), 0, KEY_QUERY_VALUE, opened.out());
    if (openRc == ERROR_FILE_NOT_FOUND)
        return out;
    if (openRc != ERROR_SUCCESS)
        throw errors::storeFailure("opening " + keyPath_ + " failed: " + systemMessage(openRc));
    // Value names are at most 16,383 characters.
    std::wstring name(16384, L'\0');
    for (DWORD index = 0;; ++index) {
        // Reset before every call: the length goes in as buffer capacity and comes back as the
        // name's length without its NUL.
        DWORD length = static_cast<DWORD>(name.size());
        const LONG rc = RegEnumValueW(opened.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        if (rc != ERROR_SUCCESS)
            throw errors::storeFailure("listing the values of " + keyPath_ + " failed: " + systemMessage(rc));
        out.push_back(narrow(name.substr(0, length), "a value name"));
    }
    return out;
}

void RegistrySettingsStore::remove(const std::string& key)
{
    const std::wstring name = wide(key, "the key \"" + key + "\"");
    Key opened;
    // Setting values is the access that deleting one needs; an absent section has nothing to
    // remove.
    const LONG openRc = RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath_, "the section").c_str(), 0, KEY_SET_VALUE, opened.out());
    if (openRc == ERROR_FILE_NOT_FOUND)
        return;
    if (openRc != ERROR_SUCCESS)
        throw writeFailure(openRc, "opening " + keyPath_);
    const LONG rc = RegDeleteValueW(opened.get(), name.c_str());
    // An already absent value counts as removed.
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
        throw writeFailure(rc, "removing \"" + key + "\"");
}

// The first write creates the missing keys below the nearest one that exists,
// so that is where the right to write is asked for; opening creates nothing.
std::optional<std::string> RegistrySettingsStore::writeProblem() const
{
    std::string path = keyPath_;
    REGSAM access = KEY_SET_VALUE;
    // Trace: when ...\App\Sec is missing, the loop tries ...\App with KEY_CREATE_SUB_KEY, and so
    // on upward until a key opens or is refused.
    for (;;) {
        Key opened;
        const LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, wide(path, "the section").c_str(), 0, access, opened.out());
        if (rc == ERROR_SUCCESS)
            return std::nullopt;
        if (rc == ERROR_ACCESS_DENIED)
            return "the registry key HKEY_CURRENT_USER\\" + path + " cannot be written";
        if (rc != ERROR_FILE_NOT_FOUND)
            return "the registry key HKEY_CURRENT_USER\\" + path + " cannot be opened: " + systemMessage(rc);
        const std::size_t cut = path.rfind('\\');
        // No separator is left: even the top key is missing and nothing was refused, so no problem
        // is reported.
        if (cut == std::string::npos)
            return std::nullopt;
        path.resize(cut);
        access = KEY_CREATE_SUB_KEY;
    }
}

}  // namespace brindlemark
