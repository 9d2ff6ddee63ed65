/*
 * Wraps the three platform calls the registry tests need, taking the Win32 call on Windows and the
 * POSIX one elsewhere.
 */
#pragma once

#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

// The few things the registry tests need from the platform itself.

inline void setEnvironment(const char* name, const char* value)
{
#ifdef _WIN32
    SetEnvironmentVariableA(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline std::string thisComputer()
{
    char name[256] = {};
#ifdef _WIN32
    DWORD size = sizeof name;
    GetComputerNameA(name, &size);
#else
    // One byte is kept out of the size, so the zero-filled buffer still ends in a null if the host
    // name is cut short.
    gethostname(name, sizeof name - 1);
#endif
    return name;
}

inline bool runsUnderWine()
{
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
