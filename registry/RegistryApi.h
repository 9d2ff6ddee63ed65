#pragma once

// The registry functions RegistryRoutines stands on. On Windows they are the
// real advapi32 and kernel32 functions; elsewhere the in-process registry of
// InMemoryRegistry takes their place under the same names, so the class and
// its tests are one piece of code on every platform.
// Users write `using namespace brindlemark::winreg;` to see them everywhere.

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
namespace brindlemark::winreg {
}
#else
#include "registry/InMemoryRegistry.h"
#endif

namespace brindlemark::winreg {

// The class keeps its root as a 32-bit handle. Windows guarantees that
// registry and kernel handles fit in 32 bits and are sign-extended on 64-bit
// systems (that is how the predefined roots are defined), so the round trip
// through the 32-bit form is exact.
inline HKEY toHkey(std::int32_t handle)
{
    return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(handle));
}

inline std::int32_t handleOf(HKEY key)
{
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(key));
}

}  // namespace brindlemark::winreg
