// Rotations as unit quaternions. Euler angles compose as Y * X * Z, so Z is applied first.
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Mathf.h"

namespace platform {

namespace {

// Builds, combines and reads back rotations, using glm for products, vector rotation and the
// matrix-to-quaternion step. The factories lean on AngleAxis and FromToRotation, and degenerate
// input such as a zero axis falls back to identity. Slerp and RotateTowards share one unclamped
// interpolation and differ in how they choose t. Because q and -q are the same rotation, code that
// compares or blends two quaternions has to deal with the sign of their dot product.
constexpr float kSameRotationDot = 1.0f - 1e-6f;  // |dot| above this counts as no rotation

// The glm constructor takes w first while this struct keeps it last, so the order here must not be
// made to look alike.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// Angle in [0, 360); float rounding of values just below 360 or just below 0 maps to 0.
float NormalizeAngle(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}

// Accepts any t; Slerp clamps it beforehand and RotateTowards limits it to 1 at the top.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Quaternion::Dot(a, b);
  if (d < 0.0f) {  // take the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa, wb;
  // Near-equal rotations make sin(theta) approach zero, so plain linear weights replace the
  // division; the final normalisation restores unit length.
  if (d > kSameRotationDot) {
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(d);
    float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
  Quaternion qx = AngleAxis(degrees.x, Vector3::right());
  Quaternion qy = AngleAxis(degrees.y, Vector3::up());
  Quaternion qz = AngleAxis(degrees.z, Vector3::forward());
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  // A quaternion holds half the turn: 90 degrees about Y gives y = sin 45 = 0.7071 and w = 0.7071.
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 z = forward.normalized();
  if (z == Vector3::zero()) return identity();
  Vector3 x = Vector3::Cross(up, z).normalized();
  if (x == Vector3::zero()) return FromToRotation(Vector3::forward(), z);  // up parallel to forward
  // z and x are already perpendicular unit vectors, so y has unit length without normalising, and
  // the three can serve as the columns of a rotation matrix.
  Vector3 y = Vector3::Cross(z, x);
  glm::mat3 basis(glm::vec3(x.x, x.y, x.z), glm::vec3(y.x, y.y, y.z), glm::vec3(z.x, z.y, z.z));
  return FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float d = Vector3::Dot(a, b);
  if (d > kSameRotationDot) return identity();
  if (d < -kSameRotationDot) {  // opposite: half a turn about any perpendicular axis
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // When a lies along X the first cross product vanishes; up is then certain to be perpendicular
    // enough.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // Adding 1 to the dot product gives the half-angle without trigonometry: for perpendicular
  // vectors c has length 1 and w is 1, which normalises to 0.7071 each, a 90 degree turn.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n <= 0.0f) return identity();
  // Dividing by the squared length makes this a true inverse for quaternions that are not unit
  // length too.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Angle returns exactly 0 for near-equal rotations, so this also guards the division below. A 90
  // degree gap with a limit of 30 gives t = 1/3.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding above 1 from making
  // acos return NaN.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > kSameRotationDot ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

float Quaternion::Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix entries of Y * X * Z, in double so angles near the poles stay stable.
  double qx = x, qy = y, qz = z, qw = w;
  double n = qx * qx + qy * qy + qz * qz + qw * qw;
  if (n <= 0.0) return Vector3::zero();
  // Scaling by 2 / n instead of 2 yields a proper rotation matrix even when the quaternion is not
  // unit length.
  double s = 2.0 / n;
  double m00 = 1 - s * (qy * qy + qz * qz), m02 = s * (qx * qz + qw * qy);
  double m10 = s * (qx * qy + qw * qz), m11 = 1 - s * (qx * qx + qz * qz), m12 = s * (qy * qz - qw * qx);
  double m20 = s * (qx * qz - qw * qy), m22 = 1 - s * (qx * qx + qy * qy);
  double sinX = std::clamp(-m12, -1.0, 1.0);
  double ex = std::asin(sinX), ey, ez;
  // Close to the poles cos X goes to zero and takes m02, m22, m10 and m11 with it, so their atan2
  // would be noise.
  if (std::fabs(sinX) < 0.9999999) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {  // looking straight up or down: Y and Z turn about the same axis, put it all in Y
    ey = std::atan2(-m20, m00);
    ez = 0.0;
  }
  constexpr double kToDeg = 180.0 / 3.14159265358979323846;
  return {NormalizeAngle(static_cast<float>(ex * kToDeg)), NormalizeAngle(static_cast<float>(ey * kToDeg)),
          NormalizeAngle(static_cast<float>(ez * kToDeg))};
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(Dot(*this, *this));
  if (m < 1e-6f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return FromGlm(ToGlm(*this) * ToGlm(o));
}

Vector3 Quaternion::operator*(Vector3 v) const {
  glm::vec3 r = ToGlm(*this) * glm::vec3(v.x, v.y, v.z);
  return {r.x, r.y, r.z};
}

}  // namespace platform
