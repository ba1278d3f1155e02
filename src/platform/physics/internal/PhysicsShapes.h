// Shape building shared by the physics sources (Bullet types; include from .cpp only).
#pragma once
#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {
struct ShapeDesc;
class Collider;
namespace detail {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  float volume = 1;
  bool empty = false;  // shrunk to nothing: encloses no point, so overlaps nothing
};
BuiltShape MakeShape(const ShapeDesc& d, Vector3 scale);
// World pose of the shape's centre (and the scale the shape is built for).
btTransform ShapePose(const Collider& c, const ShapeDesc& d, Vector3* scaleOut);

}  // namespace detail
}  // namespace platform
