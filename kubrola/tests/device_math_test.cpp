#include "platform/device/device_math.h"

#include <gtest/gtest.h>

TEST(DeviceMath, Placeholder) {
    EXPECT_EQ(matrixIdentity(), Matrix{});
}
