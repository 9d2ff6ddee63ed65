// One table of RegistryRoutines cases, run natively against our in-process
// registry and under wine against the real registry functions.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/AppError.h"
#include "registry/RegistryApi.h"
#include "registry/RegistryRoutines.h"
#include "tests/registry/ScratchKey.h"
#include "tests/registry/TestEnvironment.h"

using namespace brindlemark;
using namespace brindlemark::winreg;
using Bytes = RegistryValue::Bytes;

namespace {

// Ends each piece with a NUL. {"x"} gives a REG_SZ with its terminator, and {"a", "b", ""} gives
// "a\0b\0\0", a multi-string list with its closing empty string.
std::string withNuls(std::initializer_list<const char*> pieces)
{
    std::string out;
    for (const char* piece : pieces)
        out += std::string(piece) + '\0';
    return out;
}

// Routines whose working key is <scratch>\Work, not yet created.
class RegistryRoutinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        routines.hkey(RegistryRoutines::HKeyCurrentUser);
        routines.KeyRoot(scratch.path());
        routines.Subkey("Work");
    }

    // Writes raw data below the scratch key, bypassing the class.
    void putRaw(const std::string& path, const char* name, DWORD type, const std::string& data)
    {
        HKEY key = nullptr;
        char noClass[] = "";
        // Here the path is joined with a backslash, unlike exists(), whose argument brings its
        // own. Creating the key also creates any keys missing above it.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (scratch.path() + "\\" + path).c_str(), 0, noClass, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr),
            ERROR_SUCCESS);
        // The byte after the data is never a NUL here, so nothing is added to it.
        std::vector<BYTE> bytes(data.begin(), data.end());
        bytes.push_back('#');
        EXPECT_EQ(RegSetValueExA(key, name, 0, type, bytes.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // rc holds the code of the open, or of the query if the open succeeded. It stays -1 only if
    // neither ran. data is filled only on success.
    struct Raw {
        LONG rc = -1;
        DWORD type = 0;
        std::string data;
    };
    // The 70000-byte buffer is larger than any value these tests store (at most 32768 bytes), so
    // the query never stops at ERROR_MORE_DATA. The data comes back exactly as stored, NULs
    // included.
    Raw getRaw(const std::string& path, const char* name)
    {
        Raw raw;
        HKEY key = nullptr;
        if ((raw.rc = RegOpenKeyExA(HKEY_CURRENT_USER, (scratch.path() + "\\" + path).c_str(), 0, KEY_READ, &key)) != 0)
            return raw;
        std::vector<BYTE> data(70000);
        DWORD size = static_cast<DWORD>(data.size());
        raw.rc = RegQueryValueExA(key, name, nullptr, &raw.type, data.data(), &size);
        if (raw.rc == ERROR_SUCCESS)
            raw.data.assign(data.begin(), data.begin() + size);
        RegCloseKey(key);
        return raw;
    }

    // The path is appended directly, so it must start with a backslash, or be empty to test the
    // scratch key itself.
    bool exists(const std::string& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, (scratch.path() + path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    ScratchKey scratch;
    RegistryRoutines routines;
};

}  // namespace

TEST_F(RegistryRoutinesTest, WithoutARootEveryMemberFailsInItsNormalWay)
{
    putRaw("Work", "name", REG_SZ, withNuls({"stored"}));
    // Setting the root to 0 leaves nothing to open. CreateKey then gives "" instead of "0", the
    // deletes give nonzero codes, reads give the default or an empty value, and writes give false
    // even for type 5, which reports true when the key opens.
    routines.hkey(0);
    EXPECT_FALSE(routines.KeyExists());
    EXPECT_EQ(routines.CreateKey(), "");
    EXPECT_NE(routines.DeleteValue("name"), 0);
    EXPECT_NE(routines.DeleteKey("Work"), 0);
    EXPECT_EQ(routines.GetRegistryValue("name", "default"), RegistryValue("default"));
    EXPECT_EQ(routines.GetRegistryValue("name"), RegistryValue());
    EXPECT_FALSE(routines.SetRegistryValue("name", "new", RegistryRoutines::RegSz));
    EXPECT_FALSE(routines.SetRegistryValue("name", "new", 5));
    // The value stored before the failed calls is unchanged.
    EXPECT_EQ(getRaw("Work", "name").data, withNuls({"stored"}));
}

TEST_F(RegistryRoutinesTest, CreateKeyMakesTheWorkingKeyOrANamedOneAndOpensAnExistingOne)
{
    routines.KeyRoot(scratch.path() + "\\Deeper\\Still");
    EXPECT_FALSE(routines.KeyExists());
    // CreateKey reports "0" on success and also creates the missing Deeper and Still above Work.
    // Creating an existing key reports "0" as well.
    EXPECT_EQ(routines.CreateKey(), "0");
    EXPECT_TRUE(routines.KeyExists());
    EXPECT_EQ(routines.CreateKey(), "0");

    // A named key is made below KeyRoot, beside Work, not inside the working key.
    EXPECT_EQ(routines.CreateKey("Other"), "0");
    EXPECT_TRUE(exists("\\Deeper\\Still\\Other"));
    EXPECT_FALSE(exists("\\Deeper\\Still\\Work\\Other"));

    // The working key is found whatever the case of Subkey.
    routines.Subkey("WORK");
    EXPECT_TRUE(routines.KeyExists());
}

TEST_F(RegistryRoutinesTest, AnEmptyKeyRootStillJoinsWithABackslashSoNothingIsReached)
{
    // The path is always KeyRoot\Subkey; with no KeyRoot it starts with the
    // backslash the registry functions refuse.
    routines.KeyRoot("");
    routines.Subkey(scratch.path());
    EXPECT_EQ(routines.CreateKey(), "");
    EXPECT_FALSE(routines.KeyExists());
    // Not even the scratch key itself exists afterwards.
    EXPECT_FALSE(exists(""));
}

TEST_F(RegistryRoutinesTest, DeletingKeysAndValuesReturnsTheRegistryCode)
{
    putRaw("Work", "name", REG_SZ, withNuls({"x"}));
    putRaw("Work\\Child", "other", REG_SZ, withNuls({"y"}));

    // DeleteValue works on the working key and matches names regardless of case. It passes the
    // registry's code through, so a repeated delete and a missing working key both give
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(routines.DeleteValue("NAME"), ERROR_SUCCESS);
    EXPECT_EQ(getRaw("Work", "name").rc, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(routines.DeleteValue("name"), ERROR_FILE_NOT_FOUND);
    routines.Subkey("Missing");
    EXPECT_EQ(routines.DeleteValue("name"), ERROR_FILE_NOT_FOUND);

    // Subkeys are not deleted first; the registry refuses a key that has some.
    EXPECT_EQ(routines.DeleteKey("Work"), ERROR_ACCESS_DENIED);
    // DeleteKey's argument is relative to KeyRoot, not to the working key, so "Work\\Child" names
    // the child.
    EXPECT_EQ(routines.DeleteKey("Work\\Child"), ERROR_SUCCESS);
    EXPECT_EQ(routines.DeleteKey("Work"), ERROR_SUCCESS);
    EXPECT_FALSE(exists("\\Work"));
    EXPECT_EQ(routines.DeleteKey("Work"), ERROR_FILE_NOT_FOUND);
}

namespace {

// One stored value with the result of each read path. They differ for an empty string (default or
// ""), a multi-string (NUL-joined or comma-joined), binary (bytes or hex text) and types that are
// not decoded (default or an empty value).
struct ReadCase {
    const char* name;
    DWORD type;
    std::string data;
    RegistryValue single;  // GetRegistryValue with the default "default"
    RegistryValue listed;  // the value element of EnumRegistryValues
};

// "sz empty" has no bytes and reads as the default, while "sz nul only" reads as "". The
// multi-string keeps inner NULs ("a\0b\0c", 5 characters). DWORD bytes are little-endian, so FB FF
// FF FF gives -5. The expand cases need BM_SHORT and BM_LONG, which each test sets.
std::vector<ReadCase> readCases()
{
    const std::string long5000(5000, 'L');
    const std::string long1500(1500, 'S');
    return {
        {"sz empty", REG_SZ, "", "default", ""},
        {"sz nul only", REG_SZ, std::string(1, '\0'), "", ""},
        {"sz", REG_SZ, withNuls({"text"}), "text", "text"},
        {"sz line breaks", REG_SZ, withNuls({"a\r\nb"}), "a\r\nb", "a\r\nb"},
        {"sz 1500", REG_SZ, long1500 + '\0', long1500, long1500},
        {"sz 5000", REG_SZ, long5000 + '\0', long5000, long5000},
        {"expand shorter", REG_EXPAND_SZ, withNuls({"%BM_SHORT%\\x"}), "ab\\x", "ab\\x"},
        {"expand unknown", REG_EXPAND_SZ, withNuls({"%BM_NOT_SET%"}), "%BM_NOT_SET%", "%BM_NOT_SET%"},
        {"expand plain", REG_EXPAND_SZ, withNuls({"plain"}), "plain", "plain"},
        {"expand longer", REG_EXPAND_SZ, withNuls({"%BM_LONG%!"}), "a rather long expansion!", "a rather long expansion!"},
        {"expand empty", REG_EXPAND_SZ, "", "default", ""},
        {"multi", REG_MULTI_SZ, withNuls({"a", "b", "c", ""}), std::string("a\0b\0c", 5), "a,b,c"},
        {"multi empty list", REG_MULTI_SZ, withNuls({"", ""}), "default", ""},
        {"multi one nul", REG_MULTI_SZ, std::string(1, '\0'), "default", ""},
        {"multi no bytes", REG_MULTI_SZ, "", "default", ""},
        {"binary", REG_BINARY, "\x01\x0A\xFF", Bytes{1, 10, 255}, "01 0A FF"},
        {"binary one", REG_BINARY, std::string(1, '\0'), Bytes{0}, "00"},
        {"binary no bytes", REG_BINARY, "", Bytes{}, ""},
        {"dword", REG_DWORD, std::string("\xFB\xFF\xFF\xFF", 4), std::int32_t{-5}, std::int32_t{-5}},
        {"dword big", REG_DWORD, std::string("\x78\x56\x34\x12", 4), std::int32_t{0x12345678}, std::int32_t{0x12345678}},
        {"big endian", REG_DWORD_BIG_ENDIAN, std::string("\x12\x34\x56\x78", 4), "default", RegistryValue()},
        {"none", REG_NONE, "zz", "default", RegistryValue()},
    };
}

}  // namespace

TEST_F(RegistryRoutinesTest, GetRegistryValueDecodesEachTypeOrKeepsTheDefault)
{
    setEnvironment("BM_SHORT", "ab");
    setEnvironment("BM_LONG", "a rather long expansion");
    // All values are stored before any is read.
    for (const ReadCase& c : readCases())
        putRaw("Work", c.name, c.type, c.data);
    for (const ReadCase& c : readCases())
        EXPECT_EQ(routines.GetRegistryValue(c.name, "default"), c.single) << c.name;

    // A missing name returns the default of whatever type is given, or an empty value when there
    // is none.
    EXPECT_EQ(routines.GetRegistryValue("missing", "default"), RegistryValue("default"));
    EXPECT_EQ(routines.GetRegistryValue("missing", std::int32_t{7}), RegistryValue(std::int32_t{7}));
    EXPECT_EQ(routines.GetRegistryValue("missing"), RegistryValue());
    // Without a default, an empty REG_SZ gives an empty value, like a missing one.
    EXPECT_EQ(routines.GetRegistryValue("sz empty"), RegistryValue());
    EXPECT_EQ(routines.GetRegistryValue("SZ"), RegistryValue("text"));
    // A working key that does not exist also yields the default.
    routines.Subkey("Missing");
    EXPECT_EQ(routines.GetRegistryValue("sz", "default"), RegistryValue("default"));
}

TEST_F(RegistryRoutinesTest, EnumRegistryValuesListsEveryValueDecoded)
{
    setEnvironment("BM_SHORT", "ab");
    setEnvironment("BM_LONG", "a rather long expansion");
    const auto cases = readCases();
    for (const ReadCase& c : cases)
        putRaw("Work", c.name, c.type, c.data);

    // This takes a root and a full path rather than the working key.
    const auto listed = routines.EnumRegistryValues(RegistryRoutines::HKeyCurrentUser, scratch.path() + "\\Work");
    // There is one entry per stored value, including the types listed as an empty value.
    ASSERT_EQ(listed.count(), cases.size());
    for (const ReadCase& c : cases) {
        const RegistryEntry* entry = listed.find(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->name, c.name);
        EXPECT_EQ(entry->value, c.listed) << c.name;
    }
    // Keys of the list ignore case, like the registry's names.
    EXPECT_EQ(listed.item("SZ").value, RegistryValue("text"));
    // Each entry is stored under its own name, spelled as in the registry.
    for (const auto& [key, entry] : listed)
        EXPECT_EQ(key, entry.name);
}

TEST_F(RegistryRoutinesTest, BinaryListsAsHexAlsoAfterATextValue)
{
    // Named so that both creation order and name order list the text first.
    putRaw("Work", "a text", REG_SZ, withNuls({"a much longer text value than three bytes"}));
    putRaw("Work", "b bytes", REG_BINARY, "\x01\x0A\xFF");
    const auto listed = routines.EnumRegistryValues(RegistryRoutines::HKeyCurrentUser, scratch.path() + "\\Work");
    ASSERT_EQ(listed.count(), 2u);
    // The listed text must be exactly the three bytes in hex, with nothing carried over from the
    // longer text value listed before it.
    EXPECT_EQ(listed.item("b bytes").value, RegistryValue("01 0A FF"));
    EXPECT_EQ(routines.GetRegistryValue("b bytes"), RegistryValue(Bytes{1, 10, 255}));
}

TEST_F(RegistryRoutinesTest, EnumRegistryValuesOnAGivenHandleAndOnNothing)
{
    putRaw("Work", "v", REG_SZ, withNuls({"x"}));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (scratch.path() + "\\Work").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    // With an empty KeyName, the handle itself is listed.
    const auto listed = routines.EnumRegistryValues(handleOf(key), "");
    EXPECT_EQ(listed.count(), 1u);
    // The handle it was given stays open.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);

    // A missing key, a null root and a null root with a path all give an empty list rather than an
    // error.
    EXPECT_TRUE(routines.EnumRegistryValues(RegistryRoutines::HKeyCurrentUser, scratch.path() + "\\Missing").empty());
    EXPECT_TRUE(routines.EnumRegistryValues(0, "").empty());
    EXPECT_TRUE(routines.EnumRegistryValues(0, "Software").empty());
}

TEST_F(RegistryRoutinesTest, EnumRegistryValuesRaisesOverflowForBinaryPastItsCounter)
{
    putRaw("Work", "largest", REG_BINARY, std::string(32767, '\x01'));
    const auto listed = routines.EnumRegistryValues(RegistryRoutines::HKeyCurrentUser, scratch.path() + "\\Work");
    // Each byte lists as two hex digits with a space between bytes: 32767 bytes give 32767 * 3 - 1
    // = 98300 characters.
    EXPECT_EQ(listed.item("largest").value.toString().size(), 32767u * 3 - 1);

    // One byte more makes the whole listing raise Overflow, while GetRegistryValue below still
    // returns all 32768 bytes.
    putRaw("Work", "too large", REG_BINARY, std::string(32768, '\x01'));
    try {
        routines.EnumRegistryValues(RegistryRoutines::HKeyCurrentUser, scratch.path() + "\\Work");
        FAIL() << "no overflow";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Overflow);
    }
    EXPECT_EQ(routines.GetRegistryValue("too large").toBytes().size(), 32768u);
}

TEST_F(RegistryRoutinesTest, EnumRegistryKeysListsSubkeyNames)
{
    EXPECT_EQ(routines.CreateKey(), "0");
    // An empty working key and a missing key both list no names.
    EXPECT_TRUE(routines.EnumRegistryKeys(RegistryRoutines::HKeyCurrentUser, scratch.path() + "\\Work").empty());
    EXPECT_TRUE(routines.EnumRegistryKeys(RegistryRoutines::HKeyCurrentUser, scratch.path() + "\\Missing").empty());

    for (const char* name : {"beta", "Alpha", "gamma delta"})
        EXPECT_EQ(routines.CreateKey(std::string("Work\\") + name), "0");
    const auto names = routines.EnumRegistryKeys(RegistryRoutines::HKeyCurrentUser, scratch.path() + "\\Work");
    ASSERT_EQ(names.count(), 3u);
    // The list is keyed regardless of case, and each name keeps the spelling it was created with.
    EXPECT_EQ(names.item("ALPHA"), "Alpha");
    EXPECT_EQ(names.item("beta"), "beta");
    EXPECT_EQ(names.item("gamma delta"), "gamma delta");

    // With no KeyName the handle itself is listed, and stays open.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (scratch.path() + "\\Work").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(routines.EnumRegistryKeys(handleOf(key), "").count(), 3u);
    // A KeyName is opened below the handle. Alpha exists but has no subkeys, so the list is empty.
    EXPECT_EQ(routines.EnumRegistryKeys(handleOf(key), "alpha").count(), 0u);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryRoutinesTest, EnumRegistryKeysOnAnUnusableHandleRaisesInsteadOfListingNothing)
{
    try {
        // A null handle with no KeyName has nothing to list from and raises InvalidProcedureCall.
        routines.EnumRegistryKeys(0, "");
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), ErrorCode::InvalidProcedureCall);
    }
    // A KeyName that cannot be opened is an empty list, not an error.
    EXPECT_TRUE(routines.EnumRegistryKeys(0, "Software").empty());
}

TEST_F(RegistryRoutinesTest, SetRegistryValueWritesEachType)
{
    // Before CreateKey the write fails, and it does not create Work.
    EXPECT_FALSE(routines.SetRegistryValue("v", "x", RegistryRoutines::RegSz));
    EXPECT_FALSE(exists("\\Work"));
    ASSERT_EQ(routines.CreateKey(), "0");

    struct Case {
        const char* name;
        RegistryValue value;
        std::int32_t dtype;
        DWORD storedType;
        std::string stored;
    };
    const Case cases[] = {
        // The byte count leaves out the NUL; the registry counts it itself.
        {"sz", "text", 1, REG_SZ, withNuls({"text"})},
        {"sz empty", "", 1, REG_SZ, ""},
        {"sz from number", std::int32_t{-12}, 1, REG_SZ, withNuls({"-12"})},
        {"expand", "%BM_X%", 2, REG_EXPAND_SZ, withNuls({"%BM_X%"})},
        {"multi", withNuls({"a", "b", ""}), 7, REG_MULTI_SZ, withNuls({"a", "b", ""})},
        {"binary", Bytes{1, 10, 255}, 3, REG_BINARY, "\x01\x0A\xFF"},
        {"binary from text", "ab", 3, REG_BINARY, "ab"},
        {"binary empty", Bytes{}, 3, REG_BINARY, ""},
        {"dword", std::int32_t{-2}, 4, REG_DWORD, std::string("\xFE\xFF\xFF\xFF", 4)},
        {"dword from text", " 258 ", 4, REG_DWORD, std::string("\x02\x01\x00\x00", 4)},
        {"dword from nothing", RegistryValue(), 4, REG_DWORD, std::string(4, '\0')},
    };
    // The type numbers are the registry's (1 REG_SZ, 2 REG_EXPAND_SZ, 3 REG_BINARY, 4 REG_DWORD, 7
    // REG_MULTI_SZ). Values are converted to the type, e.g. " 258 " is trimmed to 258 = 0x0102 and
    // stored little-endian as 02 01 00 00, and an empty value stores a zero DWORD.
    for (const Case& c : cases) {
        EXPECT_TRUE(routines.SetRegistryValue(c.name, c.value, c.dtype)) << c.name;
        const Raw raw = getRaw("Work", c.name);
        EXPECT_EQ(raw.rc, ERROR_SUCCESS) << c.name;
        EXPECT_EQ(raw.type, c.storedType) << c.name;
        EXPECT_EQ(raw.data, c.stored) << c.name;
    }

    // Read back through the class.
    EXPECT_EQ(routines.GetRegistryValue("sz"), RegistryValue("text"));
    // The stored "a\0b\0\0" reads back as "a\0b", without the closing empty string.
    EXPECT_EQ(routines.GetRegistryValue("multi"), RegistryValue(std::string("a\0b", 3)));
    EXPECT_EQ(routines.GetRegistryValue("dword from text"), RegistryValue(std::int32_t{258}));

    // Other types write nothing and still report success.
    EXPECT_TRUE(routines.SetRegistryValue("five", std::int32_t{1}, 5));
    EXPECT_TRUE(routines.SetRegistryValue("zero", "x", 0));
    EXPECT_EQ(getRaw("Work", "five").rc, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(getRaw("Work", "zero").rc, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryRoutinesTest, AValueThatCannotBeConvertedRaisesAndWritesNothing)
{
    ASSERT_EQ(routines.CreateKey(), "0");
    struct Case {
        RegistryValue value;
        std::int32_t dtype;
        ErrorCode error;
    };
    // Text that is not a whole number, including "", cannot become a DWORD. "2147483648" is one
    // past the largest int32 and overflows. Bytes cannot become a DWORD, and a number or an empty
    // value cannot become binary.
    const Case cases[] = {
        {"twelve", 4, ErrorCode::TypeMismatch},
        {"12x", 4, ErrorCode::TypeMismatch},
        {"", 4, ErrorCode::TypeMismatch},
        {"2147483648", 4, ErrorCode::Overflow},
        {Bytes{1}, 4, ErrorCode::TypeMismatch},
        {std::int32_t{1}, 3, ErrorCode::TypeMismatch},
        {RegistryValue(), 3, ErrorCode::TypeMismatch},
    };
    for (const Case& c : cases) {
        try {
            routines.SetRegistryValue("v", c.value, c.dtype);
            ADD_FAILURE() << describe(c.value) << " was written as type " << c.dtype;
        } catch (const AppError& e) {
            EXPECT_EQ(e.code(), c.error) << describe(c.value);
        }
    }
    // No case stored anything under "v".
    EXPECT_EQ(getRaw("Work", "v").rc, ERROR_FILE_NOT_FOUND);
    // The key was closed on the way out: it can be deleted.
    EXPECT_EQ(routines.DeleteKey("Work"), ERROR_SUCCESS);
}

TEST_F(RegistryRoutinesTest, RemoteReadAndWriteOnThisComputer)
{
    ASSERT_EQ(routines.CreateKey(), "0");
    // An empty computer name and the computer's own name both reach the local registry.
    for (const std::string& computer : {std::string(), thisComputer()}) {
        SCOPED_TRACE("computer \"" + computer + "\"");
        // Without a KeyPath the write goes to the working key, Work.
        EXPECT_TRUE(routines.WriteRemoteRegistryValue(computer, RegistryRoutines::HKeyCurrentUser, "v", "one", 1));
        EXPECT_EQ(routines.ReadRemoteRegistryValue(computer, RegistryRoutines::HKeyCurrentUser, "v"), RegistryValue("one"));

        // KeyPath, when given, takes the place of the working key.
        const std::string other = scratch.path() + "\\Work";
        // Elsewhere does not exist, so every later call without a KeyPath fails to open a key
        // until Subkey is set back.
        routines.Subkey("Elsewhere");
        EXPECT_TRUE(routines.WriteRemoteRegistryValue(computer, RegistryRoutines::HKeyCurrentUser, "n", std::int32_t{9}, 4, other));
        EXPECT_EQ(routines.ReadRemoteRegistryValue(computer, RegistryRoutines::HKeyCurrentUser, "n", other),
            RegistryValue(std::int32_t{9}));

        // A key that does not open: an empty result, a failed write.
        EXPECT_EQ(routines.ReadRemoteRegistryValue(computer, RegistryRoutines::HKeyCurrentUser, "v"), RegistryValue());
        EXPECT_FALSE(routines.WriteRemoteRegistryValue(computer, RegistryRoutines::HKeyCurrentUser, "v", "x", 1));
        // Type 5 also reports false when the key does not open, whereas on an open key it reports
        // true.
        EXPECT_FALSE(routines.WriteRemoteRegistryValue(computer, RegistryRoutines::HKeyCurrentUser, "v", "x", 5));
        routines.Subkey("Work");

        // With Work back, type 5 reports true but stores nothing, as the final check on "v" shows.
        EXPECT_TRUE(routines.WriteRemoteRegistryValue(computer, RegistryRoutines::HKeyCurrentUser, "v", "x", 5));
        EXPECT_EQ(routines.ReadRemoteRegistryValue(computer, RegistryRoutines::HKeyCurrentUser, "missing"), RegistryValue());
    }
    EXPECT_EQ(getRaw("Work", "v").data, withNuls({"one"}));
}

TEST_F(RegistryRoutinesTest, RemoteAccessToAnUnreachableComputerFails)
{
    ASSERT_EQ(routines.CreateKey(), "0");
    // An unreachable computer reads as the text "Error!", unlike the empty value for a key that
    // does not open. Writes fail for both types, and nothing is stored.
    EXPECT_EQ(routines.ReadRemoteRegistryValue("no-such-computer.invalid", RegistryRoutines::HKeyCurrentUser, "v"),
        RegistryValue("Error!"));
    EXPECT_FALSE(routines.WriteRemoteRegistryValue("no-such-computer.invalid", RegistryRoutines::HKeyCurrentUser, "v", "x", 1));
    EXPECT_FALSE(routines.WriteRemoteRegistryValue("no-such-computer.invalid", RegistryRoutines::HKeyCurrentUser, "v", "x", 5));
    EXPECT_EQ(getRaw("Work", "v").rc, ERROR_FILE_NOT_FOUND);
}

TEST(TrimNull, CutsTheArgumentItselfAtItsFirstNul)
{
    struct Case {
        std::string item;
        std::string trimmed;
    };
    const Case cases[] = {
        {"no nul", "no nul"},
        {"", ""},
        {std::string("ab\0cd\0", 6), "ab"},
        {std::string(1, '\0'), ""},
        {std::string(32766, 'x') + '\0', std::string(32766, 'x')},
    };
    // Each case is copied out of the const array so that TrimNull can change it.
    for (Case c : cases) {
        const std::string& result = RegistryRoutines::TrimNull(c.item);
        EXPECT_EQ(c.item, c.trimmed);
        // TrimNull cuts its argument in place and returns a reference to that same string.
        EXPECT_EQ(&result, &c.item);
    }
    std::string past = std::string(32767, 'x') + '\0';
    // A NUL at index 32767 throws, one place further than the 32766 accepted above.
    EXPECT_THROW(RegistryRoutines::TrimNull(past), AppError);
    std::string long_without_nul(40000, 'x');
    // A string without any NUL comes back whole at any length.
    EXPECT_EQ(RegistryRoutines::TrimNull(long_without_nul).size(), 40000u);
}

TEST(RegistryCollection, KeepsInsertionOrderAndComparesKeysWithoutCase)
{
    RegistryCollection<int> items;
    items.add("b", 1);
    items.add("A", 2);
    items.add("c", 3);
    std::string order;
    // Iteration follows insertion order, not name order.
    for (const auto& [key, item] : items)
        order += key;
    EXPECT_EQ(order, "bAc");
    // operator[] takes a zero-based position, so 1 is the second item added, "A".
    EXPECT_EQ(items[1], 2);
    EXPECT_EQ(items.item("a"), 2);
    EXPECT_EQ(items.find("D"), nullptr);
    try {
        // A key differing only in case counts as taken, and the collection still holds 3 items
        // afterwards.
        items.add("B", 4);
        FAIL() << "a key was taken twice";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), ErrorCode::KeyNotUnique);
    }
    // A missing key and a position past the end both throw.
    EXPECT_THROW(items.item("d"), AppError);
    EXPECT_THROW(items[3], AppError);
    EXPECT_EQ(items.count(), 3u);
}
