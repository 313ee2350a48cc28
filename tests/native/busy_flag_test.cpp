// The flag that keeps entry points out while Generate walks a tree.
#include "common/busy_flag.h"

#include <gtest/gtest.h>

using namespace lauvik;

TEST(BusyFlag, UpWhileAnyScopeLasts) {
    BusyFlag flag;
    EXPECT_FALSE(flag.busy());
    {
        BusyFlag::Scope outer(flag);
        EXPECT_TRUE(flag.busy());
        {
            BusyFlag::Scope inner(flag);
            EXPECT_TRUE(flag.busy());
        }
        EXPECT_TRUE(flag.busy()) << "an inner scope's end does not lower it";
    }
    EXPECT_FALSE(flag.busy());
}
