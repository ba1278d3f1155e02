// The console's teleport operands: three finite numbers separated by commas
// (a run of commas counts once, one space may follow), or "up-" and a finite
// distance. Anything else gives no place, so the player does not move.
#include <gtest/gtest.h>

#include "terminal/PlayerStatsManager.h"

namespace {

using game::PlayerStatsManager;

struct LocationCase {
  const char* operand;
  bool usable;
  float x, y, z;
};

TEST(TeleportOperandTest, ThreeNumbersGiveAPlace) {
  const LocationCase cases[] = {
      {"10, 2.5,-3", true, 10, 2.5f, -3},
      {"10,2,3", true, 10, 2, 3},
      {"10,,2,,3", true, 10, 2, 3},  // a run of commas is one separator
      {"+1, .5, -.25", true, 1, 0.5f, -0.25f},
      {"10;2;3", false, 0, 0, 0},
      {"10,2", false, 0, 0, 0},
      {"10,2,3,4", false, 0, 0, 0},
      {"10,  2,3", false, 0, 0, 0},  // one space at most after a comma
      {"a,b,c", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      // Too long for a float: not infinity, no place at all.
      {"1000000000000000000000000000000000000000000000,0,0", false, 0, 0, 0},
  };
  for (const LocationCase& c : cases) {
    SCOPED_TRACE(c.operand);
    auto at = PlayerStatsManager::ParseTeleportLocation(c.operand);
    ASSERT_EQ(at.has_value(), c.usable);
    if (!at) continue;
    EXPECT_FLOAT_EQ(at->x, c.x);
    EXPECT_FLOAT_EQ(at->y, c.y);
    EXPECT_FLOAT_EQ(at->z, c.z);
  }
}

TEST(TeleportOperandTest, UpNeedsAFiniteDistanceAfterItsDash) {
  struct Case {
    const char* operand;
    bool usable;
    float distance;
  } const cases[] = {
      {"up-25", true, 25},  {"up-2.5", true, 2.5f},  {"up- 3", true, 3},
      {"up", false, 0},     {"up-", false, 0},       {"up-x", false, 0},
      {"up25", false, 0},   {"up-1e99", false, 0},   {"up-5;rm", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand);
    auto d = PlayerStatsManager::ParseTeleportUp(c.operand);
    ASSERT_EQ(d.has_value(), c.usable);
    if (d) {
      EXPECT_FLOAT_EQ(*d, c.distance);
    }
  }
}

}  // namespace
