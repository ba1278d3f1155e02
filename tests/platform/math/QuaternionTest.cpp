// Rotation conventions (left-handed, Euler Z then X then Y) and quaternion operations.
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include "Near.h"

namespace platform {
namespace {

// Pins down the rotation conventions with tables of known answers, then checks the quaternion
// operations against them. The two parameterised suites turn basis vectors by Euler angles and
// read Euler angles back. The later tests use Quaternion::Euler as their yardstick, so if the
// first suite fails, look there before trusting failures further down. Comparisons go through
// SameRotation where the sign of the quaternion does not matter.
struct RotateCase {
  Vector3 euler, input, expected;
};
// Must stay in the same namespace as RotateCase for GoogleTest to find it; without it, a failing
// case is printed as raw bytes.
void PrintTo(const RotateCase& c, std::ostream* os) {
  *os << "Euler" << testing::PrintToString(c.euler) << " * " << testing::PrintToString(c.input);
}

class EulerRotates : public testing::TestWithParam<RotateCase> {};

TEST_P(EulerRotates, BasisVector) {
  const RotateCase& c = GetParam();
  EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.input, c.expected));
}

// In the X before Y row, X leaves right alone and Y then takes it to back. With Y first, right
// would go to back and X would then lift it to up, so a swapped order is caught.
INSTANTIATE_TEST_SUITE_P(
    Quaternion, EulerRotates,
    testing::Values(
        // Single axes in a left-handed frame.
        RotateCase{{0, 90, 0}, Vector3::forward(), Vector3::right()},
        RotateCase{{0, -90, 0}, Vector3::forward(), Vector3::left()},
        RotateCase{{90, 0, 0}, Vector3::forward(), Vector3::down()},
        RotateCase{{0, 0, 90}, Vector3::right(), Vector3::up()},
        RotateCase{{0, 180, 0}, Vector3::forward(), Vector3::back()},
        // Combined: each of these gives a different answer in any other order.
        RotateCase{{90, 90, 0}, Vector3::right(), Vector3::back()},     // X before Y
        RotateCase{{0, 90, 90}, Vector3::right(), Vector3::up()},       // Z before Y
        RotateCase{{90, 0, 90}, Vector3::right(), Vector3::forward()}   // Z before X
        ));

// Holds the expected angles separately, because one rotation has many Euler spellings and only one
// of them is read back.
struct EulerCase {
  Vector3 input, readBack;
};
void PrintTo(const EulerCase& c, std::ostream* os) { *os << "Euler" << testing::PrintToString(c.input); }

class EulerRoundTrip : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackNormalised) {
  const EulerCase& c = GetParam();
  Quaternion q = Quaternion::Euler(c.input);
  Vector3 e = q.eulerAngles();
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f);
    EXPECT_LT(e[i], 360.0f);
  }
  // The tolerance is in degrees and wider than the default, since reading angles back loses some
  // precision.
  EXPECT_TRUE(VecNear(e, c.readBack, 1e-2f));
  // Checks the rotation itself as well, independent of which angles were chosen to describe it.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
}

// Negative and oversized angles come back within one turn: -30 as 330 and 450 as 90. In the last
// row, yaw 30 and roll 20 turn about the same axis in opposite directions, so they merge into yaw
// 10 with roll 0.
INSTANTIATE_TEST_SUITE_P(
    Quaternion, EulerRoundTrip,
    testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}},
                    EulerCase{{10, 20, 30}, {10, 20, 30}},
                    EulerCase{{-90, 0, 0}, {270, 0, 0}},
                    EulerCase{{0, -90, 0}, {0, 270, 0}},
                    EulerCase{{-30, -45, -60}, {330, 315, 300}},
                    EulerCase{{0, 450, 0}, {0, 90, 0}},
                    EulerCase{{359.5f, 0, 0}, {359.5f, 0, 0}},
                    // Pitch past vertical reads back as the equivalent pitch below 90.
                    EulerCase{{100, 0, 0}, {80, 180, 180}},
                    // Straight down: yaw and roll share an axis, reported as yaw.
                    EulerCase{{90, 30, 0}, {90, 30, 0}},
                    EulerCase{{90, 30, 20}, {90, 10, 0}}));

TEST(Quaternion, LookRotationMapsForwardAndKeepsUpright) {
  const Vector3 forwards[] = {{1, 0, 0}, {0, 0, -1}, {0, 0, 5}, {1, 1, 1}, {-2, -1, 0.5f}};
  for (Vector3 f : forwards) {
    Quaternion q = Quaternion::LookRotation(f);
    // The directions have different lengths, and only their direction may count.
    EXPECT_TRUE(VecNear(q * Vector3::forward(), f.normalized())) << testing::PrintToString(f);
    // The right axis stays horizontal and up stays in the upper half.
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
  }
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
}

TEST(Quaternion, LookRotationEdgeCases) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Forward parallel to up still looks where asked.
  EXPECT_TRUE(VecNear(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down()));
  // Looking straight up or down leaves no sideways axis to derive from the default up. Only the
  // forward direction is checked here, so the roll is left open.
  EXPECT_TRUE(VecNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  // A custom up rolls the rotation.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_TRUE(VecNear(rolled * Vector3::up(), Vector3::right()));
}

TEST(Quaternion, AngleAxis) {
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 2, 0}), Quaternion::Euler(0, 90, 0)));  // axis length ignored
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(-45, Vector3::right()), Quaternion::Euler(-45, 0, 0)));
  // A third of a turn about the diagonal moves each axis onto the next: X to Y, Y to Z and Z to X.
  EXPECT_TRUE(VecNear(Quaternion::AngleAxis(120, {1, 1, 1}) * Vector3::right(), Vector3::up()));
  // A zero axis cannot be normalised, so the result must be exactly identity.
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, SlerpEndsClampAndShortestPath) {
  Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  Quaternion negB{-b.x, -b.y, -b.z, -b.w};  // same rotation, other hemisphere
  // Without flipping the sign of one end, this blend would take the 270 degree way round and be at
  // -135 degrees halfway instead of 45.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Halfway between two ends of equal length, the straight blend points the same way as the arc,
  // so both methods must agree here.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
}

TEST(Quaternion, InverseUndoesRotation) {
  Quaternion q = Quaternion::Euler(30, 70, -20);
  Vector3 v{1, 2, 3};
  EXPECT_TRUE(VecNear(Quaternion::Inverse(q) * (q * v), v));
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
  // Twice the length but the same rotation. SameRotation normalises its arguments, so the length
  // of the product is not checked.
  Quaternion unnormalised{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
  EXPECT_TRUE(SameRotation(unnormalised * Quaternion::Inverse(unnormalised), Quaternion::identity()));
}

TEST(Quaternion, FromToRotation) {
  // Includes vectors of unequal length and two exactly opposite pairs. For opposite vectors many
  // axes would do, so the check asks only that the first vector lands on the second.
  const std::pair<Vector3, Vector3> cases[] = {
      {Vector3::forward(), Vector3::right()}, {{1, 2, 3}, {-3, 0, 1}},
      {Vector3::forward(), Vector3::back()},  {Vector3::right(), Vector3::left()},
      {Vector3::up(), Vector3::up()}};
  for (auto [from, to] : cases)
    EXPECT_TRUE(VecNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized()))
        << testing::PrintToString(from) << " -> " << testing::PrintToString(to);
}

TEST(Quaternion, AngleAndRotateTowards) {
  Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(from, to), 90.0f, 1e-3f);
  // Exact zero is required, so rounding in the dot product must not show up as a tiny angle.
  EXPECT_EQ(Quaternion::Angle(to, to), 0.0f);
  // The step is given in degrees: 30 of the 90 is a third of the way.
  Quaternion step = Quaternion::RotateTowards(from, to, 30);
  EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200), to));  // no overshoot
}

}  // namespace
}  // namespace platform
