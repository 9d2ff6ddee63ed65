# One interface target carries the language standard and the warning flags,
# so every library, the program and the tests are compiled alike.
add_library(brindlemark_options INTERFACE)
target_compile_features(brindlemark_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(brindlemark_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(BRINDLEMARK_WERROR)
    target_compile_options(brindlemark_options INTERFACE -Werror)
  endif()
endif()
target_include_directories(brindlemark_options INTERFACE ${PROJECT_SOURCE_DIR})
# Every file that includes <windows.h> sees it the same way: no min/max
# macros to break std::min and std::max, and none of the rarely used headers.
if(WIN32)
  target_compile_definitions(brindlemark_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

# The test run builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer; it stays off elsewhere so the program people run
# and the Windows cross-build carry no sanitizer runtime.
option(BRINDLEMARK_SANITIZE "Build with -fsanitize=address,undefined" OFF)
if(BRINDLEMARK_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" OR WIN32)
    message(FATAL_ERROR "BRINDLEMARK_SANITIZE needs g++ or clang++ on a non-Windows target")
  endif()
  target_compile_options(brindlemark_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(brindlemark_options INTERFACE -fsanitize=address,undefined)
endif()
