// Scene queries on Bullet's ray and sweep tests, with our layer, trigger and
// "starts inside" filters applied per collider.
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using detail::ColliderImpl;
using detail::FromBt;
using detail::ToBt;

namespace {

// Answers ray, sphere sweep and sphere overlap queries against the Bullet world. Each query goes
// through Prepare, which syncs transforms and settles the trigger setting, and then runs a Bullet
// test whose callback filters twice: roughly per broadphase object, then exactly per collider.
// Casts gather their hits in a Collector, overlaps in a list of colliders, and both are sorted so
// that results come in a stable order. The public functions are thin wrappers over Cast and
// Overlap.
struct Query {
  PhysicsWorld& world;
  uint32_t mask;
  bool triggers;
};

// The world's own setting counts only for UseGlobal; the other choices override it. The mask
// becomes unsigned so that it can be used as plain layer bits, and -1 then selects all 32.
Query Prepare(int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld& w = PhysicsWorld::current();
  w.syncTransforms(false);
  bool triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
  return {w, static_cast<uint32_t>(layerMask), triggers};
}

// Proxy-level filter: standalone colliders are decided here, bodies per child later.
bool ProxyAccepts(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  auto* tag = static_cast<const detail::ObjectTag*>(o->getUserPointer());
  if (!tag) return false;
  if (tag->collider) return detail::QueryAccepts(*tag->collider, mask, triggers);
  // A body can carry colliders on several layers, so it is let through here and each child is
  // judged when it is hit.
  return tag->body != nullptr;
}

// Farthest a cast can usefully go: to the far side of everything in the world.
float ClampLength(PhysicsWorld& w, Vector3 origin, float maxDistance) {
  // The distance to the centre of the world's box plus half its diagonal reaches past the farthest
  // corner, with 1 to spare. For an origin 10 from the centre and half extents (3, 4, 0) that is
  // 10 + 5 + 1 = 16. An infinite distance therefore still gives Bullet a finite end point.
  btVector3 lo, hi;
  detail::BulletWorld(w).getBroadphase()->getBroadphaseAabb(lo, hi);
  Vector3 c = FromBt((lo + hi) * 0.5f), e = FromBt((hi - lo) * 0.5f);
  float reach = Vector3::Distance(origin, c) + e.magnitude() + 1.0f;
  return std::isfinite(maxDistance) ? std::min(maxDistance, reach) : reach;
}

// The fraction refers to the clamped cast length, not to the distance the caller asked for.
struct Found {
  float fraction;
  Vector3 point, normal;
  ColliderImpl* collider;
};

// Shared by ray and sphere sweeps: filters a hit and keeps the nearest or all.
struct Collector {
  uint32_t mask;
  bool triggers;
  bool all;
  btVector3 from;
  float startClearance;  // 0 for rays, the radius for spheres
  std::vector<Found> hits;

  // Returns true only when the hit passed all filters; the callbacks shorten the cast on that
  // answer, so a rejected collider never hides one behind it.
  bool accept(const btCollisionObject* o, int child, float fraction, const btVector3& p, btVector3 n,
              const btVector3& dir) {
    ColliderImpl* c = detail::ColliderOf(o, child);
    if (!c || !detail::QueryAccepts(*c, mask, triggers)) return false;
    // Drops colliders the cast already touches at its start. A sphere of radius 0.5 that starts
    // 0.4 from a surface ignores that collider, and a ray ignores one it starts within. The small
    // tolerance still admits a start in exact contact.
    if (detail::SignedDistance(*c, from) < startClearance - 1e-5f) return false;  // starts inside
    // The reported normal faces back against the cast.
    if (n.dot(dir) > 0) n = -n;
    Found f{fraction, FromBt(p), FromBt(n.normalized()), c};
    if (all) {
      // One collider can be reported more than once, so a single entry is kept for each, the
      // nearest.
      for (auto& h : hits)
        if (h.collider == c) {
          if (fraction < h.fraction) h = f;
          return true;
        }
      hits.push_back(f);
    } else if (hits.empty()) {
      hits.push_back(f);
    } else if (fraction < hits[0].fraction) {
      hits[0] = f;
    }
    return true;
  }
};

// Adapts Bullet's ray results to the Collector. The child index picks the collider within a body's
// shape, and -1 stands for a result without shape information.
struct RayCallback : btCollisionWorld::RayResultCallback {
  Collector& col;
  btVector3 from, to;
  explicit RayCallback(Collector& c, btVector3 f, btVector3 t) : col(c), from(f), to(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAccepts(proxy, col.mask, col.triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The ray result carries only a fraction, so the point is worked out along the ray.
    btVector3 p = from.lerp(to, r.m_hitFraction);
    // For the nearest hit the closest fraction shrinks and Bullet can skip whatever lies farther
    // away. When all hits are wanted it must stay as it is, or later colliders would be lost.
    if (col.accept(r.m_collisionObject, child, r.m_hitFraction, p, n, to - from) && !col.all) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    }
    return m_closestHitFraction;
  }
};

// The same adaptation for sphere sweeps; here Bullet supplies the contact point itself.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  Collector& col;
  btVector3 dir;
  SweepCallback(Collector& c, btVector3 d) : col(c), dir(d) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAccepts(proxy, col.mask, col.triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (col.accept(r.m_hitCollisionObject, child, r.m_hitFraction, r.m_hitPointLocal, n, dir) && !col.all)
      m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
};

RaycastHit ToHit(const Found& f, float length) {
  RaycastHit h;
  h.point = f.point;
  h.normal = f.normal;
  // Has to use the same length the cast ran with: fraction 0.25 of 16 is a distance of 4.
  h.distance = f.fraction * length;
  h.collider = Ref<Collider>(f.collider->owner);
  return h;
}

std::vector<RaycastHit> Cast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction qti, bool all) {
  std::vector<RaycastHit> out;
  Vector3 dir = direction.normalized();
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (dir == Vector3::zero() || !(maxDistance > 0)) return out;
  Query q = Prepare(layerMask, qti);
  float length = ClampLength(q.world, origin, maxDistance);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  Collector col{q.mask, q.triggers, all, from, radius, {}};
  btCollisionWorld& bw = detail::BulletWorld(q.world);
  // A radius of zero becomes a true ray, for which the Collector's start clearance is zero as
  // well.
  if (radius <= 0) {
    RayCallback cb(col, from, to);
    bw.rayTest(from, to, cb);
  } else {
    btSphereShape sphere(radius);
    SweepCallback cb(col, to - from);
    bw.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                       btTransform(btQuaternion::getIdentity(), to), cb, 0);
  }
  // Equal fractions are ordered by creation, so the result does not depend on the order in which
  // Bullet visits objects.
  std::sort(col.hits.begin(), col.hits.end(), [](const Found& a, const Found& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction
                                    : a.collider->owner->creationSeq() < b.collider->owner->creationSeq();
  });
  for (const Found& f : col.hits) out.push_back(ToHit(f, length));
  return out;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe;
  uint32_t mask;
  bool triggers;
  bool stopAtFirst;
  std::vector<ColliderImpl*> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Once something is found, the remaining objects are refused unseen. This suits a yes or no
    // question, since the list is then incomplete.
    if (stopAtFirst && !found.empty()) return false;
    return ProxyAccepts(proxy, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // The probe can be either object of the pair, so the other one and its child index are picked
    // to match.
    bool first = w0->getCollisionObject() == probe;
    const btCollisionObject* o = first ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderImpl* c = detail::ColliderOf(o, first ? i1 : i0);
    // Several contact points can belong to one collider, which must be listed once.
    if (c && detail::QueryAccepts(*c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
};

std::vector<ColliderImpl*> Overlap(Vector3 position, float radius, int layerMask, QueryTriggerInteraction qti,
                                   bool stopAtFirst) {
  Query q = Prepare(layerMask, qti);
  // A tiny minimum radius keeps a zero or negative one usable, so the query then acts almost like
  // a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world, so it and its shape can live on the stack for this one
  // test.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
  OverlapCallback cb;
  cb.probe = &probe;
  cb.mask = q.mask;
  cb.triggers = q.triggers;
  cb.stopAtFirst = stopAtFirst;
  detail::BulletWorld(q.world).contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(), [](const ColliderImpl* a, const ColliderImpl* b) {
    return a->owner->creationSeq() < b->owner->creationSeq();
  });
  return cb.found;
}

}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::current().gravity(); }
void Physics::setGravity(Vector3 g) { PhysicsWorld::current().setGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::current().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool hit) { PhysicsWorld::current().queriesHitTriggers = hit; }
void Physics::SyncTransforms() { PhysicsWorld::current().syncTransforms(true); }

// On a miss, hit is left as the caller passed it.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  auto hits = Cast(origin, 0, direction, maxDistance, layerMask, q, false);
  if (hits.empty()) return false;
  hit = hits[0];
  return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return !Cast(origin, 0, direction, maxDistance, layerMask, q, false).empty();
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  return Cast(origin, 0, direction, maxDistance, layerMask, q, true);
}

// A negative radius is raised to zero, which turns the cast into a ray.
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
  auto hits = Cast(origin, std::max(radius, 0.0f), direction, maxDistance, layerMask, q, false);
  if (hits.empty()) return false;
  hit = hits[0];
  return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction q) {
  return Cast(origin, std::max(radius, 0.0f), direction, maxDistance, layerMask, q, true);
}

// Colliders come in order of creation, not of distance.
std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  for (ColliderImpl* c : Overlap(position, radius, layerMask, q, false)) out.push_back(c->owner);
  return out;
}

// Stops looking after the first match, which makes it cheaper than an OverlapSphere whose list is
// only tested for being empty.
bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
  return !Overlap(position, radius, layerMask, q, true).empty();
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction q) {
  float d = Vector3::Distance(start, end);
  // Cast normalises the direction, so the raw difference will do and d alone limits the length.
  // Two equal points have no direction and report no hit.
  return d > 0 && Raycast(start, end - start, hit, d, layerMask, q);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, q);
}

}  // namespace platform
