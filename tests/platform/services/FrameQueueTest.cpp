// Delayed answers of the service stand-ins: order, the one-frame minimum, and
// delays too long for the frame counter.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include "platform/services/FrameQueue.h"

namespace platform {
namespace {

TEST(FrameQueueTest, HugeDelaysWaitInsteadOfWrappingToThePast) {
  FrameQueue q;
  for (int i = 0; i < 5; ++i) q.BeginFrame();
  std::string ran;
  q.Post(INT_MAX, [&] { ran += "never "; });
  q.Post(INT_MAX - 3, [&] { ran += "never2 "; });
  q.Post(0, [&] { ran += "next "; });
  q.Post(-7, [&] { ran += "next2 "; });
  for (int i = 0; i < 3; ++i) q.BeginFrame();
  EXPECT_EQ(ran, "next next2 ");
  EXPECT_EQ(q.pending(), 2u);
}

}  // namespace
}  // namespace platform
