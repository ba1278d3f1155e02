// 4x4 transform matrix, column-major, acting on column vectors (p' = M * p).
#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {

struct Matrix4x4 {
  float m[16] = {};  // m[col * 4 + row]

  float operator()(int row, int col) const { return m[col * 4 + row]; }
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr bool operator==(const Matrix4x4&) const = default;

  static Matrix4x4 identity();
  static Matrix4x4 zero() { return {}; }
  // Scale, then rotate, then translate.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

  // Zero matrix when this one cannot be inverted.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  Matrix4x4 operator*(const Matrix4x4& o) const;

  // Full projective transform (divides by w unless w is 0).
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine transform: ignores the bottom row, faster and enough for TRS matrices.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Direction: rotation and scale only, no translation.
  Vector3 MultiplyVector(Vector3 v) const;
};

}  // namespace platform
