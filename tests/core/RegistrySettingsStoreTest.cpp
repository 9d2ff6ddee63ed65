/*
 * Runs the shared and persistent store contracts on the registry store and checks it against the
 * registry read directly. Values are REG_SZ in UTF-16, text written by others reads as it is,
 * reads create no keys, and bad names or text fail with a store error. Tests write under a scratch
 * application key that a global environment clears before and after the run. The same environment
 * watches that the user's real keys are not written.
 */
#include <cstdint>
#include <iterator>
#include <optional>
#include <windows.h>

#include "core/AppError.h"
#include "core/RegistrySettingsStore.h"
#include "tests/core/SettingsStoreContract.h"

using namespace brindlemark;

namespace {

// Tests write only below an application key of their own, never into the
// user's real settings, and leave nothing of it behind.
const std::string ScratchApplication = "Brindlemark Tests";
// Sits under the same parent key as the real settings, so the paths differ only in the application
// name.
const wchar_t* const ScratchKeyPath = L"Software\\VB and VBA Program Settings\\Brindlemark Tests";
// The user's real application key and the program's section in it.
const wchar_t* const RealKeyPaths[] = {
    L"Software\\VB and VBA Program Settings\\Tallowick",
    L"Software\\VB and VBA Program Settings\\Tallowick\\Brindlemark",
};

// When a key was last written, or nothing when there is no such key.
std::optional<std::uint64_t> lastWriteOf(const wchar_t* path)
{
    // Returns the key's last-write time, with the FILETIME's two halves joined into one 64-bit
    // number, high half first.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    FILETIME written{};
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &written);
    RegCloseKey(key);
    return std::uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime;
}

// Clears the scratch key before the first test, so a run killed half-way does
// not fail the next one, and after the last; and fails the run when anything
// wrote to the user's real settings meanwhile.
class ScratchApplicationKey : public testing::Environment {
public:
    void SetUp() override
    {
        // The result is ignored, since on a first run there may be nothing to delete.
        RegDeleteTreeW(HKEY_CURRENT_USER, ScratchKeyPath);
        for (std::size_t i = 0; i < std::size(RealKeyPaths); ++i)
            realBefore_[i] = lastWriteOf(RealKeyPaths[i]);
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, ScratchKeyPath);
        for (std::size_t i = 0; i < std::size(RealKeyPaths); ++i)
            EXPECT_EQ(lastWriteOf(RealKeyPaths[i]), realBefore_[i]) << "a test wrote to the user's real settings";
    }

private:
    std::optional<std::uint64_t> realBefore_[std::size(RealKeyPaths)];
};

// The registration runs during static initialisation, and gtest takes ownership of the
// environment.
[[maybe_unused]] testing::Environment* const scratchApplicationKey =
    testing::AddGlobalTestEnvironment(new ScratchApplicationKey);

// Each test of the table gets a section of its own; reopening finds it again.
std::string sectionForThisTest()
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string section = std::string(test->test_suite_name()) + "." + test->name();
    // For example, suite Registry/SettingsStoreContract with test X/0 becomes the section
    // Registry.SettingsStoreContract.X.0.
    for (char& c : section)
        if (c == '/')
            c = '.';
    return section;
}

// What the registry holds, read with nothing of the store.
struct Stored {
    // Stays -1 until a registry call sets it, so an unset result never reads as success.
    LONG rc = -1;
    DWORD type = 0;
    std::wstring data;
};

Stored storedValue(const std::wstring& path, const wchar_t* name)
{
    Stored stored;
    HKEY key = nullptr;
    if ((stored.rc = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key)) != ERROR_SUCCESS)
        return stored;
    wchar_t data[256] = {};
    // The size is in bytes both ways. After the query it holds the bytes stored, which include the
    // terminating nul when the writer counted one.
    DWORD size = sizeof data;
    stored.rc = RegQueryValueExW(key, name, nullptr, &stored.type, reinterpret_cast<BYTE*>(data), &size);
    stored.data.assign(data, size / sizeof(wchar_t));
    RegCloseKey(key);
    return stored;
}

std::wstring scratchSection(const wchar_t* section)
{
    return std::wstring(ScratchKeyPath) + L"\\" + section;
}

}  // namespace

// Each test gets a fresh store on its own section under the scratch application.
const StoreBackend registryBackend{
    "Registry", [] { return std::make_unique<RegistrySettingsStore>(ScratchApplication, sectionForThisTest()); }};
INSTANTIATE_TEST_SUITE_P(Registry, SettingsStoreContract, testing::Values(registryBackend), backendName);
// Unlike the memory store, the registry also runs the persistent contract.
INSTANTIATE_TEST_SUITE_P(Registry, PersistentSettingsStoreContract, testing::Values(registryBackend), backendName);

TEST(RegistrySettingsStore, TheProgramsSettingsLiveWhereThePlatformKeepsProgramSettings)
{
    // With no arguments, the store uses the program's real key.
    EXPECT_EQ(RegistrySettingsStore().keyPath(), "Software\\VB and VBA Program Settings\\Tallowick\\Brindlemark");
    EXPECT_EQ(RegistrySettingsStore(ScratchApplication, "Section").keyPath(),
        "Software\\VB and VBA Program Settings\\Brindlemark Tests\\Section");
}

TEST(RegistrySettingsStore, ValuesAreUnicodeRegSz)
{
    RegistrySettingsStore store(ScratchApplication, SettingsSection);
    store.SaveSetting("Task Types", "Grüße;日本;");
    store.SaveSetting("ShowAgain", "");

    const std::wstring path = scratchSection(L"Brindlemark");
    const Stored types = storedValue(path, L"Task Types");
    ASSERT_EQ(types.rc, ERROR_SUCCESS);
    EXPECT_EQ(types.type, static_cast<DWORD>(REG_SZ));
    // UTF-8 text is stored as UTF-16, with its terminating nul counted in the data.
    EXPECT_EQ(types.data, std::wstring(L"Gr\u00FC\u00DFe;\u65E5\u672C;") + L'\0');
    const Stored empty = storedValue(path, L"ShowAgain");
    EXPECT_EQ(empty.type, static_cast<DWORD>(REG_SZ));
    // An empty value is still REG_SZ: a lone nul, not a missing value.
    EXPECT_EQ(empty.data, std::wstring(1, L'\0'));
}

TEST(RegistrySettingsStore, ValuesWrittenByOthersAreReadAsTheyAre)
{
    const std::wstring path = scratchSection(L"Written Elsewhere");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    const std::wstring text = L"Work;1_Root_1;^";
    RegSetValueExW(key, L"Tree Nodes", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    // Two characters without a terminating nul.
    RegSetValueExW(key, L"No Nul", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"ab"), 2 * sizeof(wchar_t));
    // A string of zero bytes, not even a nul.
    RegSetValueExW(key, L"Zero Bytes", 0, REG_SZ, nullptr, 0);
    const DWORD number = 1;
    RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);

    RegistrySettingsStore store(ScratchApplication, "Written Elsewhere");
    // A present value wins over the default.
    EXPECT_EQ(store.GetSetting("Tree Nodes", "Work;Home;Other"), "Work;1_Root_1;^");
    EXPECT_EQ(store.GetSetting("No Nul", "default"), "ab");
    EXPECT_EQ(store.GetSetting("Zero Bytes", "default"), "");
    // A DWORD is not a string, so reading it raises an error rather than answering the default.
    EXPECT_THROW(store.GetSetting("Number", "0"), AppError);
}

TEST(RegistrySettingsStore, ReadingCreatesNothing)
{
    RegistrySettingsStore store(ScratchApplication, "Never Written");
    EXPECT_EQ(store.GetSetting("Tree Nodes", "Work;Home;Other"), "Work;Home;Other");
    // The read never made the section key.
    EXPECT_EQ(storedValue(scratchSection(L"Never Written"), L"Tree Nodes").rc, ERROR_FILE_NOT_FOUND);
}

TEST(RegistrySettingsStore, FailuresRaiseAStoreErrorAndStoreNothing)
{
    RegistrySettingsStore store(ScratchApplication, "Failures");
    struct Case {
        std::string key;
        std::string value;
    };
    // Invalid UTF-8 in the value, invalid UTF-8 in the name, and a name far beyond the registry's
    // limit on value names.
    const Case cases[] = {
        {"bad text", std::string("\xC3\x28", 2)},
        {std::string("\xFF", 1), "bad key"},
        {std::string(20000, 'k'), "a value name longer than the registry allows"},
    };
    for (const Case& c : cases) {
        try {
            store.SaveSetting(c.key, c.value);
            ADD_FAILURE() << "stored " << c.value;
        } catch (const AppError& e) {
            EXPECT_EQ(e.code(), ErrorCode::StoreFailure) << c.value;
        }
    }
    // The failed writes left no value behind.
    EXPECT_EQ(store.GetSetting("bad text", "absent"), "absent");

    // Three hundred characters exceed the registry's 255-character limit on a key name.
    RegistrySettingsStore tooDeep(ScratchApplication, std::string(300, 's'));
    EXPECT_THROW(tooDeep.SaveSetting("Tree Nodes", ""), AppError);
}

TEST(RegistrySettingsStore, NoWriteProblemForAKeyTheFirstWriteCanMakeAndAskingCreatesNothing)
{
    RegistrySettingsStore store(ScratchApplication, "Asked Only");
    EXPECT_EQ(store.location(), "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Brindlemark Tests\\Asked Only");
    EXPECT_EQ(store.writeProblem(), std::nullopt);
    // Asking about write problems made no key.
    EXPECT_EQ(lastWriteOf(scratchSection(L"Asked Only").c_str()), std::nullopt);

    store.SaveSetting("Tree Nodes", "");
    // Once the first write has made the key, there is still no problem.
    EXPECT_EQ(store.writeProblem(), std::nullopt);
}
