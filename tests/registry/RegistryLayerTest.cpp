// The registry functions as RegistryRoutines relies on them. Run natively
// against our in-process layer and under wine against the real functions, so
// the two cannot drift apart.

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "registry/RegistryApi.h"
#include "tests/registry/ScratchKey.h"
#include "tests/registry/TestEnvironment.h"

using namespace brindlemark::winreg;

namespace {

class RegistryLayer : public testing::Test {
protected:
    // Creates the key, or opens it if it already exists. A failure is only a non-fatal
    // expectation, so the test goes on and the handle is still recorded and returned.
    HKEY create(const std::string& path, REGSAM access = KEY_ALL_ACCESS)
    {
        HKEY key = nullptr;
        // RegCreateKeyExA takes the class as a non-const char*, so a writable empty buffer is
        // passed instead of a string literal.
        char noClass[] = "";
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (scratch.path() + path).c_str(), 0, noClass, 0, access, nullptr,
                      &key, nullptr),
            ERROR_SUCCESS)
            << path;
        opened.push_back(key);
        return key;
    }

    HKEY open(const std::string& path, REGSAM access)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (scratch.path() + path).c_str(), 0, access, &key), ERROR_SUCCESS) << path;
        opened.push_back(key);
        return key;
    }

    // Runs before the fixture's members are destroyed, so every handle from create and open is
    // closed while the scratch member still exists.
    void TearDown() override
    {
        for (HKEY key : opened)
            RegCloseKey(key);
    }

    // The byte count is text.size(), without the terminating NUL. The StringsGet… test shows that
    // a REG_SZ written this way reads back one byte longer ("abc" gives 4).
    static LONG setText(HKEY key, const char* name, const std::string& text, DWORD type = REG_SZ)
    {
        return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size()));
    }

    // Root of every path the helpers build.
    ScratchKey scratch;
    // Every handle returned by create or open, closed in TearDown.
    std::vector<HKEY> opened;
};

}  // namespace

// Each call given a null HKEY is refused with ERROR_INVALID_HANDLE. Closing the predefined
// HKEY_CURRENT_USER handle still succeeds.
TEST_F(RegistryLayer, NoHandleIsAnInvalidHandle)
{
    HKEY key = nullptr;
    char noClass[] = "";
    EXPECT_EQ(RegOpenKeyExA(nullptr, "Software", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyExA(nullptr, "Software\\x", 0, noClass, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyA(nullptr, "Software\\x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValueA(nullptr, "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryLayer, PathsAndNames)
{
    HKEY key = nullptr;
    // A path may not begin with a backslash; a trailing one is ignored.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
    char noClass[] = "";
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, ("\\" + scratch.path()).c_str(), 0, noClass, 0, KEY_ALL_ACCESS, nullptr,
                  &key, nullptr),
        ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "\\Software"), ERROR_BAD_PATHNAME);

    DWORD disposition = 0;
    // The trailing backslash is dropped, so this creates One and One\Two. The disposition
    // describes the last key, which is new.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (scratch.path() + "\\One\\Two\\").c_str(), 0, noClass, 0, KEY_ALL_ACCESS,
                  nullptr, &key, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // Key names ignore case, so ONE\two names the key just made and is opened rather than created.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (scratch.path() + "\\ONE\\two").c_str(), 0, noClass, 0, KEY_ALL_ACCESS,
                  nullptr, &key, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    // Value names ignore case too, and keep the spelling of their first write.
    EXPECT_EQ(setText(key, "Colour", "red"), ERROR_SUCCESS);
    EXPECT_EQ(setText(key, "COLOUR", "blue"), ERROR_SUCCESS);
    char name[16];
    DWORD nameSize = sizeof name;
    BYTE data[16];
    DWORD dataSize = sizeof data;
    // Index 0 is the only value. Its name keeps the spelling of the first write, "Colour", but its
    // data comes from the second write.
    ASSERT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, data, &dataSize), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name, nameSize), "Colour");
    // setText passed the 4 bytes of "blue", and 5 come back because the stored string carries its
    // NUL.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), dataSize), std::string("blue", 5));
    nameSize = sizeof name;
    // The two writes made a single value, so index 1 is already past the end.
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);

    // One matches "one" regardless of case, but Three was never created below it.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (scratch.path() + "\\one\\Three").c_str(), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryLayer, AHandleAllowsOnlyWhatItWasOpenedFor)
{
    // The full-access handle adds a value and a subkey, so the restricted handles below have
    // something to be refused.
    HKEY full = create("\\Rights");
    ASSERT_EQ(setText(full, "v", "x"), ERROR_SUCCESS);
    create("\\Rights\\Child");

    // A KEY_READ handle may not set or delete values.
    HKEY reading = open("\\Rights", KEY_READ);
    EXPECT_EQ(setText(reading, "v", "y"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(reading, "v"), ERROR_ACCESS_DENIED);

    // A KEY_WRITE handle may not query a value or enumerate keys or values, but it may set a
    // value.
    HKEY writing = open("\\Rights", KEY_WRITE);
    BYTE data[16];
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(writing, "v", nullptr, nullptr, data, &size), ERROR_ACCESS_DENIED);
    char name[260];
    DWORD nameSize = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(writing, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumValueA(writing, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(setText(writing, "v", "z"), ERROR_SUCCESS);
}

TEST_F(RegistryLayer, DeletingKeysAndValues)
{
    HKEY parent = create("\\Parent");
    HKEY child = create("\\Parent\\Child");
    // Parent still has Child below it, so it cannot be deleted.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, (scratch.path() + "\\Parent").c_str()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(parent, "Missing"), ERROR_FILE_NOT_FOUND);
    // The subkey name is matched regardless of case. Child's own handle from create is still open
    // at this point.
    EXPECT_EQ(RegDeleteKeyA(parent, "child"), ERROR_SUCCESS);
    // A handle to a deleted key stays open but can do nothing more.
    EXPECT_EQ(setText(child, "v", "x"), ERROR_KEY_DELETED);
    // An empty subkey names HKEY_CURRENT_USER itself, and deleting it is refused.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);

    EXPECT_EQ(RegDeleteValueA(parent, "v"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(setText(parent, "v", "x"), ERROR_SUCCESS);
    // Value names are matched regardless of case when deleting too, so after "V" is deleted, "v"
    // is gone.
    EXPECT_EQ(RegDeleteValueA(parent, "V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(parent, "v"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryLayer, StringsGetTheirNulCountedAndBuffersReportTheSizeTheyNeed)
{
    HKEY key = create("\\Data");
    ASSERT_EQ(setText(key, "three", "abc"), ERROR_SUCCESS);
    ASSERT_EQ(setText(key, "empty", ""), ERROR_SUCCESS);
    const std::string big(5000, 'x');
    ASSERT_EQ(setText(key, "big", big), ERROR_SUCCESS);
    const BYTE bytes[] = {1, 2, 3};
    ASSERT_EQ(RegSetValueExA(key, "bytes", 0, REG_BINARY, bytes, 3), ERROR_SUCCESS);

    struct Case {
        const char* name;
        DWORD size;
    };
    // Each case gives the size the query must report. Strings count the NUL the store added ("abc"
    // gives 4, 5000 characters give 5001), an empty string stays 0, and binary keeps its 3 bytes.
    for (const Case& c : {Case{"three", 4}, Case{"empty", 0}, Case{"big", 5001}, Case{"bytes", 3}}) {
        BYTE data[8];
        DWORD size = sizeof data;
        DWORD type = 0;
        const LONG rc = RegQueryValueExA(key, c.name, nullptr, &type, data, &size);
        // With an 8-byte buffer only "big" fails, with ERROR_MORE_DATA, and size still reports the
        // 5001 bytes it needs.
        EXPECT_EQ(rc, c.size > sizeof data ? ERROR_MORE_DATA : ERROR_SUCCESS) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
    }
    DWORD size = 0;
    // A missing value is ERROR_FILE_NOT_FOUND even when no data or type buffer is given.
    EXPECT_EQ(RegQueryValueExA(key, "nothing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryLayer, EnumerationBuffers)
{
    HKEY key = create("\\Listed");
    create("\\Listed\\Sub");
    ASSERT_EQ(setText(key, "big", std::string(5000, 'x')), ERROR_SUCCESS);

    // Data too large: the required size comes back, the name and its count do not change.
    char name[260] = "untouched";
    DWORD nameSize = sizeof name;
    BYTE data[100];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 5001u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(nameSize, sizeof name);
    EXPECT_STREQ(name, "untouched");

    // A name too long for its buffer.
    nameSize = 3;
    // The name "big" needs 4 characters with its NUL, so a count of 3 is too small. The count is
    // left at 3 rather than set to the size needed.
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(nameSize, 3u);
    nameSize = 3;
    // The same holds for the subkey name "Sub".
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(nameSize, 3u);

    nameSize = sizeof name;
    char className[1] = {'\0'};
    DWORD classSize = 1;
    // The subkey's class is empty, so a one-byte class buffer is enough for the call to succeed.
    ASSERT_EQ(RegEnumKeyExA(key, 0, name, &nameSize, nullptr, className, &classSize, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name, nameSize), "Sub");
    nameSize = sizeof name;
    // There is only one subkey, so index 1 is past the end.
    EXPECT_EQ(RegEnumKeyExA(key, 1, name, &nameSize, nullptr, className, &classSize, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryLayer, OnlyThisComputerAnswers)
{
    HKEY root = nullptr;
    // An empty computer name and thisComputer() both connect to the local registry.
    EXPECT_EQ(RegConnectRegistryA("", HKEY_CURRENT_USER, &root), ERROR_SUCCESS);
    RegCloseKey(root);
    EXPECT_EQ(RegConnectRegistryA(thisComputer().c_str(), HKEY_CURRENT_USER, &root), ERROR_SUCCESS);
    RegCloseKey(root);
    // A name that does not resolve is ERROR_BAD_NETPATH, with or without a leading "\\\\".
    EXPECT_EQ(RegConnectRegistryA("no-such-computer.invalid", HKEY_LOCAL_MACHINE, &root), ERROR_BAD_NETPATH);
    EXPECT_EQ(RegConnectRegistryA("\\\\no-such-computer.invalid", HKEY_LOCAL_MACHINE, &root), ERROR_BAD_NETPATH);
}

TEST_F(RegistryLayer, DotIsThisComputer)
{
    if (runsUnderWine())
        GTEST_SKIP() << "wine connects only to the computer's own name; Windows takes \".\" as the local computer";
    HKEY root = nullptr;
    EXPECT_EQ(RegConnectRegistryA(".", HKEY_CURRENT_USER, &root), ERROR_SUCCESS);
    RegCloseKey(root);
}

TEST(ExpandEnvironmentStrings, ReferencesAreExpandedAndUnknownOnesLeftAsTheyStand)
{
    setEnvironment("BM_LAYER_VAR", "value");
    struct Case {
        const char* source;
        const char* expanded;
    };
    // Variable names ignore case, and an unknown reference is kept with its percent signs. In
    // "a%BM_NO_SUCH_VAR%BM_LAYER_VAR%b" the second % closes the unknown name and is not reused as
    // an opening, so the rest is left as is. In "x%BM_NO_SUCH_VAR%%BM_LAYER_VAR%" a fresh % opens
    // the second reference, which expands.
    const Case cases[] = {
        {"%BM_LAYER_VAR%", "value"},
        {"%bm_layer_var%\\x", "value\\x"},
        {"%BM_NO_SUCH_VAR%", "%BM_NO_SUCH_VAR%"},
        {"a%BM_NO_SUCH_VAR%BM_LAYER_VAR%b", "a%BM_NO_SUCH_VAR%BM_LAYER_VAR%b"},
        {"x%BM_NO_SUCH_VAR%%BM_LAYER_VAR%", "x%BM_NO_SUCH_VAR%value"},
        {"%%", "%%"},
        {"50%", "50%"},
        {"%BM_LAYER_VAR", "%BM_LAYER_VAR"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[100];
        const DWORD n = ExpandEnvironmentStringsA(c.source, out, sizeof out);
        EXPECT_EQ(std::string(out), c.expanded) << c.source;
        // The returned count includes the NUL, e.g. "value" gives 6.
        EXPECT_EQ(n, std::string(c.expanded).size() + 1) << c.source;
    }

    // Too small a buffer: the size needed, NUL included, comes back.
    char small[5];
    // Both references expand to "valuevalue": 10 characters plus the NUL is 11, which does not fit
    // in 5.
    EXPECT_EQ(ExpandEnvironmentStringsA("%BM_LAYER_VAR%%BM_LAYER_VAR%", small, sizeof small), 11u);
    // "abc" needs 4 bytes with its NUL, one more than the 3 given.
    EXPECT_EQ(ExpandEnvironmentStringsA("abc", small, 3), 4u);
}
