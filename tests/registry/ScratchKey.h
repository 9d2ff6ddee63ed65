#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "registry/RegistryApi.h"

// A key of its own for one test under HKEY_CURRENT_USER\<ScratchKey::Root>,
// removed with everything below it before and after the test.
class ScratchKey {
public:
    // Every scratch key lives below this one, and nothing a test writes lives
    // anywhere else.
    static constexpr const char* Root = "Software\\Brindlemark Tests";

    ScratchKey()
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::string(Root) + "\\" + test->test_suite_name() + "." + test->name();
        for (char& c : path_)
            if (c == '/')
                c = '.';
        removeTree(path_);
    }
    ~ScratchKey() { removeTree(path_); }
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    const std::string& path() const { return path_; }

    // Below HKEY_CURRENT_USER. (Win32 names are macros or global on Windows,
    // so they are reached through the using-directive, never qualified.)
    static void removeTree(const std::string& path)
    {
        using namespace brindlemark::winreg;
        const HKEY root = HKEY_CURRENT_USER;
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return;
        std::vector<std::string> children;
        for (DWORD i = 0;; ++i) {
            char name[256];
            DWORD size = sizeof name;
            if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            children.emplace_back(name, size);
        }
        RegCloseKey(key);
        for (const std::string& child : children)
            removeTree(path + "\\" + child);
        RegDeleteKeyA(root, path.c_str());
    }

private:
    std::string path_;
};

// Clears the scratch root before the first test, so a run killed half-way does
// not fail the next one, and removes it after the last, so a run leaves
// nothing behind in the user's registry.
class ScratchRootCleaner : public testing::Environment {
public:
    void SetUp() override { ScratchKey::removeTree(ScratchKey::Root); }
    void TearDown() override { ScratchKey::removeTree(ScratchKey::Root); }
};

inline testing::Environment* const scratchRootCleaner = testing::AddGlobalTestEnvironment(new ScratchRootCleaner);
