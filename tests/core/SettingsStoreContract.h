#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/SettingsStore.h"

// One table of settings-store cases that every backend must pass.
// A backend is instantiated with a factory; reopen gives a second store on
// the same place, or nothing for a store that lives only in memory.
struct StoreBackend {
    std::string name;
    std::function<std::unique_ptr<brindlemark::SettingsStore>()> open;
    bool persistent = true;
};

class SettingsStoreContract : public testing::TestWithParam<StoreBackend> {
protected:
    void SetUp() override;
    std::unique_ptr<brindlemark::SettingsStore> store;
};

inline std::string backendName(const testing::TestParamInfo<StoreBackend>& info)
{
    return info.param.name;
}
