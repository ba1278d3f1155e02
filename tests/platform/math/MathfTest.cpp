// Scalar helpers at their edges: ties, wrap-around, overshoot and damping.
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace platform {
namespace {

// Scalar helpers are run against small tables of inputs and expected results, chosen where
// rounding, wrapping or clamping changes the answer. Most checks are single calls with no shared
// state. SmoothDamp is the exception: it is stepped in a loop, and its position and velocity are
// fed back in on each step.
struct Pair {
  float in, out;
};

TEST(Mathf, RoundHalfToEven) {
  const Pair cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
                        {-2.5f, -2}, {2.4f, 2},  {2.6f, 3},   {-2.6f, -3}, {0, 0},     {7, 7}};
  for (auto [in, out] : cases) {
    // Float equality treats -0 and 0 as equal, so the -0.5 row does not care about the sign of the
    // zero.
    EXPECT_EQ(Mathf::Round(in), out) << in;
    EXPECT_EQ(Mathf::RoundToInt(in), static_cast<int>(out)) << in;
  }
}

TEST(Mathf, IntConversionsSaturate) {
  // A plain cast of a value outside the int range is undefined in C++, so these helpers must
  // clamp, and must turn NaN into 0.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, RepeatWrapsIntoHalfOpenRange) {
  struct Case {
    float t, length, out;
  };
  // For -1 and 3 the result is -1 + 3 = 2. For -1e-8 and 1 the same sum rounds to exactly 1 in
  // float, which lies outside the range, so 0 is expected.
  const Case cases[] = {{5, 3, 2}, {-1, 3, 2}, {-3, 3, 0}, {3, 3, 0}, {-1e-8f, 1, 0}, {7.5f, 2.5f, 0},
                        {1, 0, 0}};  // no length: nothing to wrap into
  for (auto c : cases) EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.out) << c.t << " % " << c.length;
}

TEST(Mathf, PingPong) {
  // With length 2 the pattern repeats every 4: 5 acts like 1, and -1 acts like 3, which is one
  // step back from the top.
  const Pair cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}};
  for (auto [t, out] : cases) EXPECT_FLOAT_EQ(Mathf::PingPong(t, 2), out) << t;
}

TEST(Mathf, AnglesGoTheShortWayAcrossZero) {
  struct Case {
    float a, b, delta;
  };
  // From 350 to 10 the plain difference is -340, and a full turn more gives 20. Exactly half a
  // turn is reported as +180, as the 0 to 540 row also shows.
  const Case cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {720, 10, 10}, {-10, 10, 20}, {0, 540, 180}};
  for (auto c : cases) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.delta) << c.a << " -> " << c.b;
  // 350 plus half of 20 is 360; the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 2), -10);  // t clamped
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
  struct Case {
    float from, to, step, out;
  };
  const Case cases[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {0, -1, 5, -1}, {4, 4, 1, 4}};
  for (auto c : cases) EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.from, c.to, c.step), c.out);
}

TEST(Mathf, LerpFamilyClamps) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
  // An empty range would divide zero by zero, so it must give 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1);
  EXPECT_EQ(Mathf::Sign(-3), -1);
}

TEST(Mathf, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1, 1 + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative tolerance
  // Next to zero a relative tolerance shrinks to nothing, so a tiny absolute one has to take over.
  EXPECT_TRUE(Mathf::Approximately(0, 1e-45f));
  EXPECT_FALSE(Mathf::Approximately(0, 1e-40f));
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
  const float dt = 0.02f;
  float x = 0, v = 0, previous = 0;
  for (int i = 0; i < 200; ++i) {
    // The velocity is passed by reference and carried between calls, so each motion needs its own
    // variable.
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, dt);
    EXPECT_LE(x, 10.0f);
    EXPECT_GE(x, previous);
    previous = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(Mathf, SmoothDampClampsOvershootAndSpeed) {
  // Already racing towards the target: it lands on it and stops rather than passing it.
  float v = 100;
  // Only 0.1 remains, while a speed of 100 would cover 2 units in this step.
  EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, v, 0.3f, 0.02f), 10.0f);
  EXPECT_EQ(v, 0.0f);
  // A speed limit of 1 covers at most about a metre a second.
  float x = 0;
  v = 0;
  // 50 steps of 0.02 make one second, so a limit of 1 allows about one unit. The lower bound below
  // proves that it moves at all.
  for (int i = 0; i < 50; ++i) x = Mathf::SmoothDamp(x, 100, v, 0.3f, 0.02f, 1.0f);
  EXPECT_GT(x, 0.5f);
  EXPECT_LE(x, 1.01f);
  EXPECT_LE(v, 1.01f);
}

}  // namespace
}  // namespace platform
