#include <windows.h>

#include "core/AppError.h"
#include "core/RegistrySettingsStore.h"
#include "tests/core/SettingsStoreContract.h"

using namespace brindlemark;

namespace {

// Each test of the table gets a section of its own; reopening finds it again.
std::string sectionForThisTest()
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string section = std::string("Brindlemark Test ") + test->name();
    for (char& c : section)
        if (c == '/')
            c = '.';
    return section;
}

// What the registry holds, read with nothing of the store.
struct Stored {
    LONG rc = -1;
    DWORD type = 0;
    std::wstring data;
};

Stored storedValue(const wchar_t* path, const wchar_t* name)
{
    Stored stored;
    HKEY key = nullptr;
    if ((stored.rc = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key)) != ERROR_SUCCESS)
        return stored;
    wchar_t data[256] = {};
    DWORD size = sizeof data;
    stored.rc = RegQueryValueExW(key, name, nullptr, &stored.type, reinterpret_cast<BYTE*>(data), &size);
    stored.data.assign(data, size / sizeof(wchar_t));
    RegCloseKey(key);
    return stored;
}

}  // namespace

const StoreBackend registryBackend{
    "Registry", [] { return std::make_unique<RegistrySettingsStore>(SettingsApplication, sectionForThisTest()); }};
INSTANTIATE_TEST_SUITE_P(Registry, SettingsStoreContract, testing::Values(registryBackend), backendName);
INSTANTIATE_TEST_SUITE_P(Registry, PersistentSettingsStoreContract, testing::Values(registryBackend), backendName);

TEST(RegistrySettingsStore, ValuesAreUnicodeRegSzWhereThePlatformKeepsProgramSettings)
{
    RegistrySettingsStore store;
    EXPECT_EQ(store.keyPath(), "Software\\VB and VBA Program Settings\\Tallowick\\Brindlemark");
    store.SaveSetting("Task Types", "Grüße;日本;");
    store.SaveSetting("ShowAgain", "");

    const wchar_t* path = L"Software\\VB and VBA Program Settings\\Tallowick\\Brindlemark";
    const Stored types = storedValue(path, L"Task Types");
    ASSERT_EQ(types.rc, ERROR_SUCCESS);
    EXPECT_EQ(types.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(types.data, std::wstring(L"Gr\u00FC\u00DFe;\u65E5\u672C;") + L'\0');
    const Stored empty = storedValue(path, L"ShowAgain");
    EXPECT_EQ(empty.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(empty.data, std::wstring(1, L'\0'));
}

TEST(RegistrySettingsStore, ValuesWrittenByOthersAreReadAsTheyAre)
{
    const wchar_t* path = L"Software\\VB and VBA Program Settings\\Tallowick\\Written Elsewhere";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    const std::wstring text = L"Work;1_Root_1;^";
    RegSetValueExW(key, L"Tree Nodes", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(key, L"No Nul", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"ab"), 2 * sizeof(wchar_t));
    RegSetValueExW(key, L"Zero Bytes", 0, REG_SZ, nullptr, 0);
    const DWORD number = 1;
    RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);

    RegistrySettingsStore store(SettingsApplication, "Written Elsewhere");
    EXPECT_EQ(store.GetSetting("Tree Nodes", "Work;Home;Other"), "Work;1_Root_1;^");
    EXPECT_EQ(store.GetSetting("No Nul", "default"), "ab");
    EXPECT_EQ(store.GetSetting("Zero Bytes", "default"), "");
    EXPECT_THROW(store.GetSetting("Number", "0"), AppError);
}

TEST(RegistrySettingsStore, ReadingCreatesNothing)
{
    RegistrySettingsStore store(SettingsApplication, "Never Written");
    EXPECT_EQ(store.GetSetting("Tree Nodes", "Work;Home;Other"), "Work;Home;Other");
    EXPECT_EQ(storedValue(L"Software\\VB and VBA Program Settings\\Tallowick\\Never Written", L"Tree Nodes").rc,
        ERROR_FILE_NOT_FOUND);
}

TEST(RegistrySettingsStore, FailuresRaiseAStoreErrorAndStoreNothing)
{
    RegistrySettingsStore store(SettingsApplication, "Failures");
    struct Case {
        std::string key;
        std::string value;
    };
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
    EXPECT_EQ(store.GetSetting("bad text", "absent"), "absent");

    RegistrySettingsStore tooDeep(SettingsApplication, std::string(300, 's'));
    EXPECT_THROW(tooDeep.SaveSetting("Tree Nodes", ""), AppError);
}
