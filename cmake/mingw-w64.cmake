# Cross-build for 64-bit Windows with Debian's mingw-w64.
# Programs are linked statically so they run under wine with no DLLs beside them.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-shared.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
