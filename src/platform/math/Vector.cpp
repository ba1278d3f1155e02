// Vector operations that need more than a line: normalising, interpolation, angles, projection, damping.
#include "platform/math/Vector.h"

#include <algorithm>
#include <limits>

#include "platform/math/Mathf.h"

namespace platform {

namespace {
// Implements the vector operations that need a guard or several steps. Length-based code tests for
// tiny or zero lengths before dividing, so degenerate input gives a defined result such as the
// zero vector, a zero angle or the target itself. The clamped interpolations limit t first, and
// ProjectOnPlane and SignedAngle are derived from Project and Angle. SmoothDamp keeps no state
// here: its velocity lives with the caller between calls.
constexpr float kNormalizeMin = 1e-5f;  // shorter vectors normalise to zero
}

Vector2 Vector2::normalized() const {
  float m = magnitude();
  return m > kNormalizeMin ? *this / m : zero();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 Vector3::normalized() const {
  float m = magnitude();
  return m > kNormalizeMin ? *this / m : zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 diff = target - current;
  float sqr = diff.sqrMagnitude();
  // The zero test also protects the division below. A negative maxDelta never counts as arrival
  // and moves away from the target.
  if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
  return current + diff / std::sqrt(sqr) * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
  float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // The cross product tells the side: from forward to right it is (0, 1, 0), which agrees with an
  // up axis.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sqr = onNormal.sqrMagnitude();
  if (sqr < std::numeric_limits<float>::epsilon()) return zero();
  // Dividing by the squared length means onNormal need not be unit length.
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// The formula holds for a unit normal, and the normal is not normalised here.
Vector3 Vector3::Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sqr = v.sqrMagnitude();
  // An infinite maxLength, SmoothDamp's default, returns here before it can reach the scaling.
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqr));
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  // The scalar spring applied along the offset, with the speed limit on the offset's length.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715 = 0.3683 against 0.3679.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 originalTarget = target;
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  // The spring works toward a target moved to match the clamped offset, which is why the real one
  // was saved for the overshoot test.
  target = current - change;
  Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Positive when the output has passed the real target as seen from the start; it then lands on
  // the target and drops its velocity so it does not swing back.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = zero();
  }
  return output;
}

bool Vector3::Equals(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }

}  // namespace platform
