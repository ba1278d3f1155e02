// The capsule character mover: collide-and-slide on Bullet sweeps. A move is an
// optional step up, the horizontal slide, then the vertical part (with the step
// taken back down); a step that lands on ground too steep is retried without it.
#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Fields.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// Moves an upright capsule through the Bullet world by convex sweeps instead of forces. Move
// builds an Env, which holds the one collider filter shared by sweeps, ground rays and overlap
// recovery, and then runs an attempt: push out of overlaps, lift by the step, slide horizontally,
// slide vertically. Each attempt works on its own Pass and leaves the transform alone, so Move can
// throw one away and start again from the same position. Position, contact flags, grounded state
// and velocity are taken from the Pass that was kept.
HC_REGISTER_COMPONENT(CharacterMover)

using detail::ColliderImpl;
using detail::FromBt;
using detail::ToBt;

namespace {

// Each iteration deals with one contact, so motion still left after the fourth is dropped.
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;

// Is `c` part of the mover's own hierarchy (it moves with the mover)?
bool OwnPart(const ColliderImpl& c, const Transform& root) { return c.owner->transform().IsChildOf(root); }

// Lives on the stack for the length of one Move and holds references and raw pointers, so it must
// not be kept beyond that call.
struct Env {
  btCollisionWorld& world;
  const CharacterMover& mover;
  btCollisionObject* self;
  const btConvexShape* shape;
  int layer;
  float walkableY;  // cosine of the slope limit

  // Layers are asked of the collider's own object, so colliders that share one body can differ in
  // whether they block. Colliders below the mover in the hierarchy are passed through, since they
  // travel along with it.
  bool blocks(const ColliderImpl& c) const {
    if (c.trigger || c.object.get() == self) return false;
    if (!ProjectSettings::current().layersCollide(layer, c.owner->gameObject().layer())) return false;
    return !OwnPart(c, mover.transform());
  }

  // An object tagged with a body is let through whole, because its colliders can differ in layer
  // and trigger state; the callbacks judge each one with blocks. Objects without a tag are
  // ignored.
  bool acceptsProxy(const btBroadphaseProxy* proxy) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<const detail::ObjectTag*>(o->getUserPointer());
    return o != self && tag && (tag->body || (tag->collider && blocks(*tag->collider)));
  }

  struct Hit {
    bool hit = false;
    float fraction = 1;
    Vector3 normal;
  };

  // Casts the capsule, unrotated, between two positions of its centre and returns the nearest
  // blocking hit, its normal turned against the motion. No hit leaves fraction at 1.
  Hit sweep(Vector3 from, Vector3 to) const {
    struct Cb : btCollisionWorld::ConvexResultCallback {
      const Env& env;
      btVector3 dir;
      Hit best;
      Cb(const Env& e, btVector3 d) : env(e), dir(d) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override { return env.acceptsProxy(proxy); }
      btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderImpl* c = detail::ColliderOf(r.m_hitCollisionObject, child);
        // Returning the current closest fraction unchanged drops this hit and lets the sweep go on
        // to others.
        if (!c || !env.blocks(*c)) return m_closestHitFraction;
        btVector3 n = inWorld ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir) > 0) n = -n;
        // Surfaces we move away from do not stop us.
        if (n.dot(dir) > -kTiny * dir.length()) return m_closestHitFraction;
        // Lowering the closest fraction makes Bullet skip anything farther, so the last hit stored
        // in best is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        best = {true, r.m_hitFraction, FromBt(n.normalized())};
        return r.m_hitFraction;
      }
    } cb(*this, ToBt(to - from));
    // A sweep this short has no usable direction, so it counts as free.
    if ((to - from).sqrMagnitude() < kTiny * kTiny) return {};
    world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                          btTransform(btQuaternion::getIdentity(), ToBt(to)), cb, 0);
    return cb.best;
  }

  // Is there walkable ground right under the point (the capsule's lower sphere centre)?
  bool groundBelow(Vector3 p, float reach) const {
    struct Cb : btCollisionWorld::ClosestRayResultCallback {
      const Env& env;
      float walkableY;
      Cb(const Env& e, btVector3 f, btVector3 t) : ClosestRayResultCallback(f, t), env(e), walkableY(e.walkableY) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override { return env.acceptsProxy(proxy); }
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderImpl* c = detail::ColliderOf(r.m_collisionObject, child);
        if (!c || !env.blocks(*c)) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, inWorld);
      }
    } cb(*this, ToBt(p), ToBt(p + Vector3::down() * reach));
    world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    // Only the nearest blocking surface under the point decides. With a 45 degree limit walkableY
    // is about 0.707: a normal with y 0.8 passes, one with y 0.5 does not.
    return cb.hasHit() && cb.m_hitNormalWorld.y() >= walkableY;
  }

  // Pushes the capsule out of anything it overlaps.
  Vector3 recover(Vector3 c) const {
    // Leaving one collider can press the capsule into another, so the push is repeated up to four
    // times and ends early once a round finds no overlap.
    for (int i = 0; i < 4; ++i) {
      // contactTest reads the position from the object itself, so the real Bullet object is moved
      // here; Move puts the saved transform back afterwards.
      self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c)));
      struct Cb : btCollisionWorld::ContactResultCallback {
        const Env& env;
        Vector3 push;
        bool any = false;
        explicit Cb(const Env& e) : env(e) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return env.acceptsProxy(proxy); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
          // The pair can arrive in either order. The normal points away from the second object, so
          // it pushes the mover out when the mover is first and has to be negated when it is
          // second.
          bool selfFirst = w0->getCollisionObject() == env.self;
          const btCollisionObject* o = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
          ColliderImpl* c = detail::ColliderOf(o, selfFirst ? i1 : i0);
          // Negative distances are penetration depths; mere touching and gaps cause no push.
          if (!c || !env.blocks(*c) || cp.getDistance() >= -kTiny) return 0;
          Vector3 n = FromBt(cp.m_normalWorldOnB);
          if (!selfFirst) n = -n;
          // Two floor contacts 0.02 and 0.03 deep give an upward push of 0.03, not 0.05.
          Vector3 d = n * -cp.getDistance();
          // Keep the largest push along each axis so two contacts do not add up.
          for (int k = 0; k < 3; ++k)
            if (std::fabs(d[k]) > std::fabs(push[k])) push[k] = d[k];
          any = true;
          return 0;
        }
      } cb(*this);
      world.contactTest(self, cb);
      if (!cb.any) break;
      c += cb.push;
    }
    return c;
  }
};

}  // namespace

// Radius 0.5 with height 0.4 gives 1.0, which is a capsule without a straight part.
float CharacterMover::shapeHeight() const { return std::max(std::fabs(height_), 2 * std::fabs(radius_)); }

void CharacterMover::setDetectCollisions(bool d) {
  if (d == detectCollisions_) return;
  detectCollisions_ = d;
  shapeChanged();
}

// The shape stays upright whatever the transform's rotation, which matches the identity rotation
// used in the sweeps.
ShapeDesc CharacterMover::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = shapeHeight();
  d.axis = 1;
  d.upright = true;
  return d;
}

// The vertical part of the speed is dropped: (3, -5, 0) over a delta time of 0.02 moves by (0.06,
// 0, 0).
int CharacterMover::SimpleMove(Vector3 speed) {
  return Move(Vector3{speed.x, 0, speed.z} * Time::deltaTime());
}

int CharacterMover::Move(Vector3 motion) {
  ColliderImpl* ci = impl();
  Transform& t = transform();
  Vector3 start = t.position();
  float dt = Time::deltaTime();
  // Without a live shape there is nothing to sweep, so the whole motion is applied with no
  // collision.
  if (!ci || !enabled() || !ci->shape) {
    t.setPosition(start + motion);
    velocity_ = dt > 0 ? motion / dt : Vector3::zero();
    return flags_ = CollidedNone;
  }
  if (motion.magnitude() < minMoveDistance_) {
    velocity_ = Vector3::zero();
    return flags_;
  }
  PhysicsWorld& pw = PhysicsWorld::current();
  pw.syncTransforms(false);
  const CharacterMover& mover = *this;
  // Slopes are compared by cosine: a steeper surface has a smaller normal y, so walkable means at
  // or above this value.
  Env env{detail::BulletWorld(pw), *this, ci->object.get(), static_cast<const btConvexShape*>(ci->shape.get()),
          gameObject().layer(), std::cos(slopeLimit_ * Mathf::Deg2Rad)};
  const float skin = std::max(0.0f, skinWidth_);
  // Saved because recover moves the Bullet object while it tests for overlaps.
  btTransform keep = ci->object->getWorldTransform();

  struct Pass {
    Vector3 c;
    int flags = 0;
    bool landed = false;   // vertical pass ended on walkable ground
    bool steep = false;    // vertical pass ended on ground above the slope limit
  };

  // Slides along what it meets; `horizontal` treats steep slopes as walls.
  auto slide = [&](Pass& p, Vector3 delta, bool horizontal) {
    for (int i = 0; i < kSlideIterations && delta.magnitude() > kTiny; ++i) {
      float len = delta.magnitude();
      Vector3 dir = delta / len;
      // Cast a skin further than the move, so many small moves keep the same
      // gap as one long one and a mover resting on its skin still touches.
      Env::Hit h = env.sweep(p.c, p.c + dir * (len + skin));
      // With a move of 0.1 and a skin of 0.08 the cast is 0.18 long. A hit at fraction 0.5 gives a
      // reach of 0.09, so the capsule travels 0.01 and 0.09 is left to slide.
      const float reach = h.fraction * (len + skin);
      if (!h.hit || reach - skin >= len) {
        p.c += delta;
        return;
      }
      // A mover already closer than its skin stays put along this direction instead of being moved
      // backwards.
      float travel = std::max(0.0f, reach - skin);
      p.c += dir * travel;
      float rest = len - travel;
      Vector3 n = h.normal;
      bool walkable = n.y >= env.walkableY;
      // On a vertical pass even a slope above the limit counts as below; on a horizontal pass it
      // counts as a side.
      if (n.y >= env.walkableY || (!horizontal && n.y > 0.05f)) p.flags |= CollidedBelow;
      else if (n.y < -0.7f) p.flags |= CollidedAbove;
      else p.flags |= CollidedSides;
      Vector3 remaining = dir * rest;
      if (horizontal) {
        if (walkable) {
          remaining = Vector3::ProjectOnPlane(remaining, n);
        } else {
          // Flattening the normal turns a steep slope into an upright wall, so horizontal motion
          // cannot climb it. A normal with no horizontal part leaves no wall to slide along, and
          // the pass ends.
          Vector3 flat = Vector3{n.x, 0, n.z}.normalized();
          if (flat == Vector3::zero()) return;
          remaining = Vector3::ProjectOnPlane(remaining, flat);
          remaining.y = 0;
        }
      } else {
        // Resting on an edge counts as ground when walkable ground lies under the capsule.
        float lowerSphere = mover.shapeHeight() * 0.5f - mover.radius();
        // The ray starts at the centre of the lower sphere. With radius 0.5 and skin 0.08 it
        // reaches 0.63 down.
        if (!walkable && dir.y < 0 &&
            env.groundBelow(p.c + Vector3::down() * lowerSphere, mover.radius() + skin + 0.05f))
          walkable = true;
        // Walkable ground stops the fall, so the mover does not creep down gentle slopes, and an
        // upward move ends at the first thing it meets.
        if (walkable || dir.y > 0) {
          p.landed = walkable && dir.y < 0;
          return;
        }
        p.steep = true;
        remaining = Vector3::ProjectOnPlane(remaining, n);
      }
      delta = remaining;
    }
  };

  auto attempt = [&](float step) {
    Pass p;
    p.c = env.recover(start + center_);
    Vector3 horizontalMotion{motion.x, 0, motion.z};
    float raised = 0;
    if (step > 0) {
      // The lift stops a skin below a ceiling: a step of 0.3 that hits at fraction 0.5 raises the
      // capsule by 0.07.
      Env::Hit h = env.sweep(p.c, p.c + Vector3::up() * step);
      raised = h.hit ? std::max(0.0f, h.fraction * step - skin) : step;
      p.c.y += raised;
    }
    slide(p, horizontalMotion, true);
    if (motion.y > 0) {
      slide(p, Vector3::up() * motion.y, false);
      if (raised > 0) slide(p, Vector3::down() * raised, false);
    } else {
      // The lift is taken back together with the fall: raised 0.3 and motion.y -0.1 give one slide
      // of 0.4 down.
      slide(p, Vector3::down() * (raised - motion.y), false);
    }
    return p;
  };

  bool horizontal = Vector3{motion.x, 0, motion.z}.sqrMagnitude() > kTiny * kTiny;
  Pass result = attempt(horizontal ? stepOffset_ : 0);
  // The second attempt starts again from the original position, so nothing of the first result
  // carries over.
  if (horizontal && stepOffset_ > 0 && result.steep) result = attempt(0);

  // Undoes the temporary placement made by recover before the new position is handed on.
  ci->object->setWorldTransform(keep);
  Vector3 end = result.c - center_;
  t.setPosition(end);
  pw.colliderMoved(*this);
  flags_ = result.flags;
  grounded_ = (flags_ & CollidedBelow) != 0;
  // Measured from the distance really covered, so a blocked move reports less than was asked for.
  velocity_ = dt > 0 ? (end - start) / dt : Vector3::zero();
  return flags_;
}

void CharacterMover::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("center", center_);
  v("radius", radius_);
  v("height", height_);
  v("slopeLimit", slopeLimit_);
  v("stepOffset", stepOffset_);
  v("skinWidth", skinWidth_);
  v("minMoveDistance", minMoveDistance_);
  v("detectCollisions", detectCollisions_);
}

}  // namespace platform
