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
