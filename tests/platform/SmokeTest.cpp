/*
 * Checks that a bare runtime builds and counts one frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"

TEST(Smoke, RuntimeConstructs) {
  platform::Runtime rt;
  rt.Frame(0.016);
  EXPECT_EQ(rt.FrameCount(), 1);
}
