// 4x4 transform matrix operations; inversion goes through glm.
#include "platform/math/Matrix4x4.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace platform {

namespace {
// Hands inverse, transpose and matrix product to glm, and does TRS and the point and vector
// transforms directly on the elements. Both types store sixteen floats column by column, so the
// two conversions copy them in order without transposing. The transforms build on each other:
// MultiplyVector applies the 3x3 part, MultiplyPoint3x4 adds the translation column, and
// MultiplyPoint divides by the bottom-row result.
glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.m); }

Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 r;
  const float* p = glm::value_ptr(g);
  for (int i = 0; i < 16; ++i) r.m[i] = p[i];
  return r;
}
}  // namespace

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) r(i, i) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Quaternion q = rotation.normalized();
  // Each column is where a scaled basis axis ends up: with no rotation and scale (2, 1, 1), column
  // 0 becomes (2, 0, 0).
  Vector3 axes[3] = {q * Vector3::right() * scale.x, q * Vector3::up() * scale.y,
                     q * Vector3::forward() * scale.z};
  Matrix4x4 r;
  for (int c = 0; c < 3; ++c) {
    r(0, c) = axes[c].x;
    r(1, c) = axes[c].y;
    r(2, c) = axes[c].z;
  }
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  glm::mat4 g = ToGlm(*this);
  float det = glm::determinant(g);
  // Compared with exactly zero, so a uniform scale of 0.001, whose determinant is near 1e-9, still
  // inverts.
  if (det == 0.0f || !std::isfinite(det)) return zero();
  return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector3 r = MultiplyPoint3x4(p);
  float w = (*this)(3, 0) * p.x + (*this)(3, 1) * p.y + (*this)(3, 2) * p.z + (*this)(3, 3);
  return w != 0.0f ? r / w : r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return MultiplyVector(p) + Vector3{(*this)(0, 3), (*this)(1, 3), (*this)(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

}  // namespace platform
