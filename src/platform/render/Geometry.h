// Rays, as cameras hand them out (boxes are in math/Bounds.h).
#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/Vector.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
