// Gathering the bake's boxes from colliders under NavStatic markers.
#include "platform/nav/NavStatic.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/internal/NavBuild.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Turns the colliders beneath enabled markers into oriented boxes, the input from which
// NavWorld::Bake builds the mesh. CollectNavigationGeometry filters the colliders it finds and has
// localBox reduce each shape to a centre and size in local space; the transform then adds scale,
// position and rotation. An empty result makes the bake return false.
HC_REGISTER_COMPONENT(NavStatic)

namespace {
// The shape's box in its transform's unscaled local space: centre and size.
bool localBox(const ShapeDesc& d, Vector3& center, Vector3& size) {
  center = d.center;
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      size = d.size;
      return true;
    case ShapeDesc::Kind::Sphere:
      size = Vector3::one() * (2 * d.radius);
      return true;
    case ShapeDesc::Kind::Capsule:
      size = Vector3::one() * (2 * d.radius);
      // The length never drops below the diameter: radius 0.5 with height 0.4 still gives 1.
      // Clamping the axis keeps the index inside the vector.
      size[std::clamp(d.axis, 0, 2)] = std::max(d.height, 2 * d.radius);
      return true;
    case ShapeDesc::Kind::Convex: {
      if (!d.points || d.points->empty()) return false;
      Vector3 lo = d.points->front(), hi = lo;
      for (const Vector3& p : *d.points) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
      }
      center = d.center + (lo + hi) * 0.5f;
      size = hi - lo;
      return true;
    }
  }
  return false;
}
}  // namespace

std::vector<NavBuildBox> CollectNavigationGeometry() {
  std::vector<NavBuildBox> boxes;
  std::unordered_set<const Collider*> seen;
  for (NavStatic* mark : FindObjectsOfType<NavStatic>()) {
    if (!mark->enabled()) continue;
    for (Collider* c : mark->GetComponentsInChildren<Collider>()) {
      // Nested markers reach the same collider more than once; the set lets only the first visit
      // add a box.
      if (!seen.insert(c).second || !c->enabled() || c->isTrigger()) continue;
      if (const Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic()) continue;
      const ShapeDesc shape = c->shapeDesc();
      Vector3 center, size;
      if (shape.upright || !localBox(shape, center, size)) continue;  // movers are characters
      const Transform& t = c->transform();
      const Vector3 half = Vector3::Scale(size, t.lossyScale()) * 0.5f;
      const Vector3 at = t.TransformPoint(center);
      if (!std::isfinite(at.x + at.y + at.z + half.x + half.y + half.z)) {
        Log::Warning("Navigation geometry on " + t.path() + " has no finite size or position; skipped");
        continue;
      }
      // A mirrored scale makes half extents negative: size 1 at scale -2 gives -1, stored as 1.
      boxes.push_back({at, Vector3(std::abs(half.x), std::abs(half.y), std::abs(half.z)), t.rotation()});
    }
  }
  return boxes;
}

}  // namespace platform
