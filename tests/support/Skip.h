#pragma once

// A test that cannot run here (it needs root, a file system with
// attributes, a mount) is skipped, and ctest shows it as skipped. CI runs as
// root with every tool installed, so under CI=true a skip is a failure:
//     BRINDLEMARK_SKIP() << "why";
#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>

namespace brindlemark::testsupport {

inline bool everyTestMustRun()
{
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace brindlemark::testsupport

// What GTEST_SKIP() and FAIL() expand to, with the result chosen at run
// time; no if/else, so it stands as a statement wherever GTEST_SKIP() does.
#define BRINDLEMARK_SKIP()                                                                        \
    return ::testing::internal::AssertHelper(::brindlemark::testsupport::everyTestMustRun()      \
                                                 ? ::testing::TestPartResult::kFatalFailure     \
                                                 : ::testing::TestPartResult::kSkip,            \
               __FILE__, __LINE__,                                                              \
               ::brindlemark::testsupport::everyTestMustRun()                                   \
                   ? "CI=true: every test must run, and this one could not"                    \
                   : "Skipped")                                                                 \
        = ::testing::Message()
