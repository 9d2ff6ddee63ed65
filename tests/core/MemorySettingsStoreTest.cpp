#include "core/AppError.h"
#include "core/MemorySettingsStore.h"
#include "tests/core/SettingsStoreContract.h"

using namespace brindlemark;

INSTANTIATE_TEST_SUITE_P(Memory, SettingsStoreContract,
    testing::Values(StoreBackend{"Memory", [] { return std::make_unique<MemorySettingsStore>(); }}),
    backendName);
