# Cross-build for 64-bit Windows with Debian's mingw-w64, linking the C and
# C++ runtimes as DLLs. The Windows program uses it: its Qt, libical and
# QtKeychain are DLLs, and a program and its DLLs must share one C++ runtime
# for exceptions and heap memory to cross between them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_PREFIX x86_64-w64-mingw32)

# The posix thread model: GoogleTest and Qt need std::mutex and std::thread,
# which the default win32 model of Debian's compilers does not provide.
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

# Libraries cross-built elsewhere (Qt, libical, QtKeychain) are searched in
# the folders given in BRINDLEMARK_WINDOWS_PREFIXES as well as the
# compiler's own.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX} ${BRINDLEMARK_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
