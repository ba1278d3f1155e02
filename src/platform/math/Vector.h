// Plain value vectors in the engine's convention: left-handed, Y up, Z forward, X right.
#pragma once
#include <cmath>

namespace platform {

// Defines small float vectors that are passed and returned by value, with the simple arithmetic
// inline and the guarded operations left to the source file. Components start at zero, and most of
// the inline arithmetic is constexpr, so constants can be built from it at compile time. Equality
// is exact per component. Functions that take a square root are not constexpr, and the squared
// length is there for comparisons that can do without the root.
struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const;
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
};
// Lets the factor stand on the left, as in 2.0f * v, by forwarding to the member operator.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// Used for positions, directions, scales and Euler angles alike; nothing in the type tells them
// apart, so units and normalisation are up to the caller.
struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Does not test s, so a zero divisor gives infinities or NaN. Code dividing by a length checks
  // it first, as normalized and MoveTowards do.
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact comparison; use Approximately / Vector3::Equals for tolerance.
  constexpr bool operator==(const Vector3&) const = default;
  // Indices 0 and 1 pick x and y and any other value yields z, so an index outside 0 to 2 is not
  // detected.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  // The reference points into this vector and must not outlive it.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Cheaper than magnitude for limits, provided the limit is squared as well: being within 3 units
  // means a result of at most 9.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Zero for vectors shorter than 1e-5, like the engine the game was written for.
  Vector3 normalized() const;

  // The constants are functions because a class cannot hold a static constexpr data member of its
  // own, still incomplete, type.
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  // For unit vectors this is the cosine of the angle between them: 1 when aligned, 0 when
  // perpendicular, -1 when opposite.
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the arguments negates the result: right with up gives (0, 0, 1),
  // which is forward, and up with right gives back.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);          // t clamped to [0, 1]
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  static float Angle(Vector3 from, Vector3 to);                 // degrees, [0, 180]
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // A nearly zero onNormal gives the zero vector, so ProjectOnPlane then returns v unchanged.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 Reflect(Vector3 dir, Vector3 normal);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // Works per component, so the result can be a point that is neither input: (1, 5, 2) and (3, 4,
  // 0) give (1, 4, 0). This is what makes Min and Max fit for building bounds.
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);
  // The caller keeps velocity between calls and passes the same variable back each time, as it is
  // both read and written. The default maxSpeed means no limit.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = INFINITY);
  // True when the two are within 1e-5 of each other (squared distance below 1e-10).
  static bool Equals(Vector3 a, Vector3 b);
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Has no constructors, so it is an aggregate and is filled with braces; omitted components, w
// included, become 0.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace platform
