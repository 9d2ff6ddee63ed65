#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/SettingsStore.h"

// One table of settings-store cases that every backend must pass.
// A backend is instantiated with a factory; each call opens a store on the
// same place, so a persistent backend finds there what an earlier one wrote.
struct StoreBackend {
    std::string name;
    std::function<std::unique_ptr<brindlemark::SettingsStore>()> open;
};

class SettingsStoreContract : public testing::TestWithParam<StoreBackend> {
protected:
    void SetUp() override;
    std::unique_ptr<brindlemark::SettingsStore> store;
};

// The cases for backends that keep values beyond the store object.
class PersistentSettingsStoreContract : public SettingsStoreContract {};

inline std::string backendName(const testing::TestParamInfo<StoreBackend>& info)
{
    return info.param.name;
}
