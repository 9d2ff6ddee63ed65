// The holder every registry key of core and registry is kept in: a key left
// open or closed twice is a fault the registry functions never report.

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "core/UniqueHandle.h"

namespace {

std::vector<int> closed;

void closeHandle(int handle)
{
    closed.push_back(handle);
}

using Holder = brindlemark::UniqueHandle<int, &closeHandle>;

}  // namespace

TEST(UniqueHandle, ClosesWhatItHoldsOnceOnEveryWayOutAndNeverTheNullHandle)
{
    closed.clear();
    { Holder empty; }
    EXPECT_TRUE(closed.empty());

    {
        Holder given(7);
        EXPECT_EQ(given.get(), 7);
    }
    EXPECT_EQ(closed, std::vector<int>{7});

    closed.clear();
    try {
        Holder filled;
        *filled.out() = 8;
        throw std::runtime_error("a conversion failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(closed, std::vector<int>{8});
}

TEST(UniqueHandle, FillingItAgainClosesTheHandleItHeld)
{
    closed.clear();
    {
        Holder key;
        *key.out() = 1;
        int* slot = key.out();
        EXPECT_EQ(closed, std::vector<int>{1});
        EXPECT_EQ(*slot, 0);
        *slot = 2;
        EXPECT_EQ(key.get(), 2);
    }
    EXPECT_EQ(closed, (std::vector<int>{1, 2}));
}
