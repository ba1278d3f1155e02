// Vector operations where thresholds, clamping or sign conventions matter.
#include "platform/math/Vector.h"

#include <gtest/gtest.h>

#include "Near.h"

namespace platform {
namespace {

// Exercises vector operations where a threshold, a clamp or a sign convention decides the result:
// tiny lengths, steps that would overshoot, signed angles and zero axes. Results that must be
// exact use EXPECT_EQ, and computed ones go through VecNear. SmoothDamp is stepped in a loop with
// its position and velocity carried along.
TEST(Vector3, NormalizedIsZeroForTinyVectors) {
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector3(1e-5f, 0, 0).normalized(), Vector3::zero());
  EXPECT_TRUE(VecNear(Vector3(2e-5f, 0, 0).normalized(), Vector3::right()));
  EXPECT_TRUE(VecNear(Vector3(3, 4, 0).normalized(), {0.6f, 0.8f, 0}));
  EXPECT_EQ(Vector2(0, 1e-6f).normalized(), Vector2::zero());
}

TEST(Vector3, MoveTowardsAndLerp) {
  EXPECT_TRUE(VecNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
  // The distance is 5 and the step 6, so the target itself is returned and can be compared
  // exactly.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 6), Vector3(3, 4, 0));  // lands exactly
  EXPECT_TRUE(VecNear(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, 2), {2, 2, 2}));
  EXPECT_TRUE(VecNear(Vector3::LerpUnclamped({0, 0, 0}, {2, 2, 2}, 2), {4, 4, 4}));
}

TEST(Vector3, AnglesAreLeftHanded) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), {0, 0, -3}), 180, 1e-4f);
  // A zero vector has no direction; the angle must be 0 rather than NaN from dividing by its
  // length.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4f);
}

TEST(Vector3, ProjectionAndReflection) {
  Vector3 v{3, 4, 5};
  // The axis is not unit length, so it has to be divided out: the dot product 8 over the squared
  // length 4 gives 2, and twice (0, 2, 0) is (0, 4, 0).
  EXPECT_TRUE(VecNear(Vector3::Project(v, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(VecNear(Vector3::ProjectOnPlane(v, {0, 2, 0}), {3, 0, 5}));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
  EXPECT_TRUE(VecNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
  EXPECT_TRUE(VecNear(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2));
  EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, -1}), Vector3(3, 5, -1));
}

TEST(Vector3, EqualsWithinTolerance) {
  EXPECT_TRUE(Vector3::Equals({1, 2, 3}, {1, 2, 3.000009f}));
  EXPECT_FALSE(Vector3::Equals({1, 2, 3}, {1, 2, 3.0001f}));
}

TEST(Vector3, SmoothDampReachesTargetWithoutOvershoot) {
  const Vector3 target{3, -4, 12};
  Vector3 x{0, 0, 0}, v{0, 0, 0};
  // Starts far above the real distance of 13, so the first step passes; from then on each distance
  // is held against the one before.
  float best = 1e9f;
  for (int i = 0; i < 200; ++i) {
    x = Vector3::SmoothDamp(x, target, v, 0.25f, 0.02f);
    float remaining = Vector3::Distance(x, target);
    EXPECT_LE(remaining, best + 1e-5f);
    // Beyond the target, the remaining vector would point back and make this dot product negative.
    // The small allowance is for rounding.
    EXPECT_GE(Vector3::Dot(target - x, target), -1e-4f);  // never beyond the target
    best = remaining;
  }
  EXPECT_TRUE(VecNear(x, target, 1e-3f));

  // Speed limit applies to the vector's length.
  x = Vector3::zero();
  // The velocity carries over between calls, so it is cleared along with the position before a new
  // motion starts.
  v = Vector3::zero();
  // One second in total at a limit of 2 gives at most about 2 units, and the checks leave one
  // percent for rounding.
  for (int i = 0; i < 50; ++i) x = Vector3::SmoothDamp(x, {0, 0, 100}, v, 0.3f, 0.02f, 2.0f);
  EXPECT_LE(x.magnitude(), 2.02f);
  EXPECT_LE(v.magnitude(), 2.02f);
}

}  // namespace
}  // namespace platform
