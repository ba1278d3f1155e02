// Transform matrices: TRS order, inversion and the three multiply forms.
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "Near.h"

namespace platform {
namespace {

// Builds transforms from position, Euler angles and scale, and compares the matrix results with
// the same maths done directly on quaternions and vectors. A shared table feeds the multiply and
// inverse tests, running from identity through mixed rotation and uneven scale to a mirrored case.
// The remaining tests cover flattened, combined and perspective matrices.
struct TrsCase {
  Vector3 position, euler, scale;
};

const TrsCase kTransforms[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 9}, {30, -70, 15}, {2, 3, 0.5f}},
    {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}},  // mirrored
};

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
  const Vector3 p{0.3f, -2, 5};
  for (const TrsCase& c : kTransforms) {
    Quaternion q = Quaternion::Euler(c.euler);
    Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
    // The right-hand side is the definition in plain steps: scale, rotate, then add the position.
    EXPECT_TRUE(VecNear(m.MultiplyPoint3x4(p), c.position + q * Vector3::Scale(c.scale, p)));
    EXPECT_TRUE(VecNear(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
    EXPECT_TRUE(VecNear(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p)));  // no translation
  }
}

TEST(Matrix4x4, InverseRoundTrip) {
  const Vector3 p{7, -1, 2};
  for (const TrsCase& c : kTransforms) {
    Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
    Matrix4x4 inv = m.inverse();
    EXPECT_TRUE(VecNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    Matrix4x4 id = m * inv;
    for (int r = 0; r < 4; ++r)
      for (int col = 0; col < 4; ++col) EXPECT_NEAR(id(r, col), r == col ? 1.0f : 0.0f, 1e-5f);
  }
}

TEST(Matrix4x4, SingularInverseIsZero) {
  // A zero Y scale squashes space onto a plane, which cannot be undone. The inverse is expected to
  // be the exact zero matrix, not infinities or NaN.
  Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {1, 0, 1});
  EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, ProductAppliesRightOperandFirst) {
  Matrix4x4 a = Matrix4x4::TRS({0, 0, 5}, Quaternion::Euler(0, 90, 0), {1, 1, 1});
  Matrix4x4 b = Matrix4x4::TRS({1, 0, 0}, Quaternion::identity(), {2, 2, 2});
  const Vector3 p{1, 1, 1};
  // Worked through, b takes (1, 1, 1) to (3, 2, 2); then a turns that to (2, 2, -3) and moves it
  // to (2, 2, 2).
  EXPECT_TRUE(VecNear((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p))));
  EXPECT_EQ(Matrix4x4::identity() * a, a);
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
  Matrix4x4 m = Matrix4x4::identity();
  m(3, 2) = 1;  // w = z, a bare perspective divide
  m(3, 3) = 0;
  // Here w is the point's z, 2, so (2, 4, 2) is halved. The 3x4 form leaves out the bottom row and
  // returns the point unchanged.
  EXPECT_TRUE(VecNear(m.MultiplyPoint({2, 4, 2}), {1, 2, 1}));
  EXPECT_TRUE(VecNear(m.MultiplyPoint3x4({2, 4, 2}), {2, 4, 2}));
}

}  // namespace
}  // namespace platform
