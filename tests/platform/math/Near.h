// Tolerant comparisons for math tests, printing both values on failure.
#pragma once
#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {

// Gives the math tests readable failure output and comparisons with a tolerance. GoogleTest finds
// the PrintTo overloads because they share a namespace with the types they print, and both
// comparison helpers use them for their messages.
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

inline testing::AssertionResult VecNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  // Measures the length of the difference, not each component. A NaN makes the comparison false
  // and so fails.
  if ((a - b).magnitude() <= tol) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
}

// Same rotation: q and -q are equal.
inline testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolDegrees = 0.05f) {
  float d = std::fabs(Quaternion::Dot(a.normalized(), b.normalized()));
  // Rounding can push the dot product just above 1, where acos gives NaN, so it is capped first.
  float angle = 2.0f * std::acos(std::fmin(d, 1.0f)) * 57.29578f;
  if (angle <= tolDegrees) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(a) << " vs " << testing::PrintToString(b)
                                     << " differ by " << angle << " degrees";
}

}  // namespace platform
