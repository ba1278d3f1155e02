// Bullet shapes from collider descriptions, point distances for the "starts
// inside" rules of queries, and the small value-type helpers.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/internal/PhysicsShapes.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Each of these accessors reads through the collider handle when called, so a result with no
// collider gives null instead of a dereference. A null rigidbody can also mean a collider that
// belongs to no body.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }

namespace detail {

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Floor for half extents and radii, in world units, so Bullet is not handed a box, sphere or
// capsule of zero size.
constexpr float kMinExtent = 1e-4f;
}  // namespace

// Box, sphere and capsule ignore the sign of the scale because they are symmetric; the hull keeps
// it. Volumes come from the clamped sizes, not the described ones.
BuiltShape MakeShape(const ShapeDesc& d, Vector3 scale) {
  BuiltShape out;
  Vector3 s = Abs(scale);
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      Vector3 h = Vector3::Scale(Abs(d.size), s) * 0.5f;
      // Must be read before the clamp, which makes all extents nonzero. A size of (2, 0, 2) is not
      // empty: it becomes a thin plate with half extents (1, 0.0001, 1).
      out.empty = h.x == 0 && h.y == 0 && h.z == 0;
      h = Vector3::Max(h, {kMinExtent, kMinExtent, kMinExtent});
      // The thinnest half extent sets the margin: 0.05 gives 0.01, while 0.2 or more reaches the
      // 0.04 cap.
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // Bullet rounds box corners by the margin; keep it small for thin boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
      out.volume = 8 * h.x * h.y * h.z;
      out.shape = std::move(box);
      break;
    }
    case ShapeDesc::Kind::Sphere: {
      // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 3, 2)
      // becomes 1.5.
      float scaled = std::fabs(d.radius) * std::max({s.x, s.y, s.z});
      out.empty = scaled == 0;
      float r = std::max(kMinExtent, scaled);
      out.shape = std::make_unique<btSphereShape>(r);
      out.volume = 4.18879f * r * r * r;
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(d.axis, 0, 2);
      float radial = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      float scaledR = std::fabs(d.radius) * radial, scaledH = std::fabs(d.height) * s[axis];
      out.empty = scaledR == 0 && scaledH == 0;
      float r = std::max(kMinExtent, scaledR);
      // The described height includes both caps, but Bullet takes only the cylinder between them.
      // Radius 0.5 and height 2 give a cylinder of 1; height 0.6 is raised to 1, leaving a
      // cylinder of 0, which is a ball.
      float h = std::max(2 * r, scaledH);
      float cyl = h - 2 * r;
      if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 1)
        out.shape = std::make_unique<btCapsuleShape>(r, cyl);
      else
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      out.volume = 3.14159f * r * r * (cyl + 1.33333f * r);
      break;
    }
    case ShapeDesc::Kind::Convex: {
      auto hull = std::make_unique<btConvexHullShape>();
      Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
      if (d.points)
        for (Vector3 p : *d.points) {
          // Uses the signed scale, so a negative axis mirrors the points.
          Vector3 q = Vector3::Scale(p, scale);
          // Passing false puts off the bounds update; recalcLocalAabb then does it once for all
          // points.
          hull->addPoint(ToBt(q), false);
          lo = Vector3::Min(lo, q);
          hi = Vector3::Max(hi, q);
        }
      if (hull->getNumPoints() == 0) {
        hull->addPoint(btVector3(0, 0, 0), false);
        lo = hi = Vector3::zero();
      }
      hull->recalcLocalAabb();
      hull->setMargin(0.01f);
      Vector3 e = hi - lo;
      // Volume of the bounding box rather than of the hull itself, floored so that a flat or
      // single-point hull still has some.
      out.volume = std::max(1e-6f, e.x * e.y * e.z);
      out.shape = std::move(hull);
      break;
    }
  }
  return out;
}

// An upright shape ignores the transform's rotation and scale but still follows its position. The
// scale goes out too, so a caller can build the shape with the one used for the centre.
btTransform ShapePose(const Collider& c, const ShapeDesc& d, Vector3* scaleOut) {
  const Transform& t = c.transform();
  Vector3 scale = d.upright ? Vector3::one() : t.lossyScale();
  Quaternion rot = d.upright ? Quaternion::identity() : t.rotation();
  Vector3 center = t.position() + rot * Vector3::Scale(d.center, scale);
  if (scaleOut) *scaleOut = scale;
  return ToBt(center, rot);
}

btTransform ShapeWorldTransform(const ColliderImpl& c) {
  if (c.object) return c.object->getWorldTransform();
  if (c.body && c.body->body && c.childIndex >= 0 && c.childIndex < c.body->compound->getNumChildShapes())
    return c.body->body->getWorldTransform() * c.body->compound->getChildTransform(c.childIndex);
  return btTransform::getIdentity();
}

// Negative inside, positive outside. A missing or non-convex shape answers 1e30, so no point
// counts as inside it.
float SignedDistance(const ColliderImpl& c, const btVector3& p) {
  const btCollisionShape* shape = c.shape.get();
  if (!shape) return 1e30f;
  btTransform w = ShapeWorldTransform(c);
  btVector3 l = w.invXform(p);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      btVector3 q(std::fabs(l.x()) - h.x(), std::fabs(l.y()) - h.y(), std::fabs(l.z()) - h.z());
      btVector3 outside(std::max(q.x(), 0.f), std::max(q.y(), 0.f), std::max(q.z(), 0.f));
      // One term is always zero. With half extents of 1, local (4, 5, 0) gives 5 from the corner
      // offsets 3 and 4; local (0.5, 0, 0) gives -0.5, the depth below the nearest face.
      return outside.length() + std::min(std::max({q.x(), q.y(), q.z()}), 0.f);
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return l.length() - static_cast<const btSphereShape*>(shape)->getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      int axis = cap->getUpAxis();
      btVector3 onAxis(0, 0, 0);
      onAxis[axis] = std::clamp(l[axis], -cap->getHalfHeight(), cap->getHalfHeight());
      return (l - onAxis).length() - cap->getRadius();
    }
    default: {
      btGjkEpaSolver2::sResults r;
      if (!shape->isConvex()) return 1e30f;
      // Takes the world point and the pose, not the local point used by the cases above.
      return btGjkEpaSolver2::SignedDistance(p, 0, static_cast<const btConvexShape*>(shape), w, r);
    }
  }
}

// The index matters only for a body's object, where children must keep the order of the compound's
// child shapes.
ColliderImpl* ColliderOf(const btCollisionObject* o, int childIndex) {
  if (!o) return nullptr;
  auto* tag = static_cast<ObjectTag*>(o->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  auto& kids = tag->body->children;
  if (childIndex >= 0 && childIndex < static_cast<int>(kids.size())) return kids[static_cast<size_t>(childIndex)];
  // An index out of range is still unambiguous with a single child; with several, null is returned
  // rather than a wrong collider.
  return kids.size() == 1 ? kids[0] : nullptr;
}

bool QueryAccepts(const ColliderImpl& c, uint32_t mask, bool hitTriggers) {
  if (c.empty || (c.trigger && !hitTriggers)) return false;
  int layer = c.owner->gameObject().layer();
  // Layer 2 against a mask of ~(1 << 2) shifts a 0 into the lowest bit and is refused. Layers must
  // lie in 0 to 31 for the shift to be defined.
  return (mask >> layer) & 1u;
}

}  // namespace detail
}  // namespace platform
