// Bullet-side state of the physics layer, shared by the physics .cpp files only
// (never included from a public header).
#pragma once
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Collider;
class Rigidbody;
class Joint;
class PhysicsWorld;

namespace detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

struct BodyImpl;

// What a Bullet collision object stands for (its user pointer).
struct ObjectTag {
  struct ColliderImpl* collider = nullptr;  // standalone collider (static, trigger or mover)
  BodyImpl* body = nullptr;                 // rigid body with a compound of colliders
  uint64_t shapeRev = 0;                    // new, world-wide, whenever the object's shape is (re)built
};

struct ColliderImpl {
  Collider* owner = nullptr;
  std::unique_ptr<btCollisionShape> shape;   // scaled; centred on the collider's centre
  std::unique_ptr<btCollisionObject> object;  // when standalone
  ObjectTag tag;
  BodyImpl* body = nullptr;   // the body it moves with (a compound member unless a trigger)
  int childIndex = -1;        // index in the body's compound
  bool inWorld = false;
  bool trigger = false;
  bool mover = false;
  // Last pose and scale read from the transform (standalone) or relative to the body.
  btTransform pose;
  Vector3 scale{1, 1, 1};
  int layer = 0;
  // The parents between the collider and its body (or the root when it has
  // none) when attached: a new key means some ancestor was re-parented.
  uint64_t parentKey = 0;
  uint64_t chainKey = 0;         // local poses between a compound child and its body
  float volume = 1;              // weight for the body's centre of mass
  bool empty = false;            // zero size: no trigger overlaps, no query hits
  uint64_t syncedAt = 0;         // transform change stamp when last read
  size_t slot = 0;               // index in the world's collider list
};

// Bits of WorldImpl::colliderKinds.
enum : uint8_t {
  LooseObject = 1,   // standalone: its own collision object
  LooseOnBody = 2,   // standalone and moving with a body (a trigger on a limb)
  LooseTrigger = 4,  // a trigger in the world with a size: overlaps are tested for it
};

struct BodyImpl {
  Rigidbody* owner = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  ObjectTag tag;
  std::vector<ColliderImpl*> children;  // compound order
  Vector3 comLocal;                     // centre of mass in the object's rotated frame
  Vector3 writtenPos;                   // object pose last read or written
  Quaternion writtenRot;
  Vector3 preVelocity;                  // before the current step
  btVector3 preOrigin;
  float ccdRadius = 0;                  // continuous detection: the swept sphere's radius
  bool inWorld = false;
  bool kinematic = false;
  int layer = 0;
  const void* parent = nullptr;
  bool hasMovePos = false, hasMoveRot = false;
  Vector3 movePos;
  Quaternion moveRot;
  uint64_t syncedAt = 0;  // transform change stamp when last read
  size_t slot = 0;        // index in the world's body list
};

struct JointImpl {
  Joint* owner = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  btJointFeedback feedback;
  Vector3 force, torque;  // the last step that solved the joint
  BodyImpl* a = nullptr;
  BodyImpl* b = nullptr;
};

using PairKey = std::pair<uint64_t, uint64_t>;  // creation order of the two colliders, lower first

struct TriggerPair {
  Ref<Collider> a, b;
};

// The narrow phase of a trigger against one object, kept while neither moved
// nor changed shape (resting triggers and what rests in them cost a lookup).
struct OverlapMemo {
  float poses[2][12];  // world poses of the trigger and the object, as tested
  uint64_t revs[2] = {0, 0};
  uint64_t pass = 0;   // the overlap pass that last used it
  bool any = false;
  std::vector<int> childIndices;  // the object's compound children touched
};

struct OverlapKey {
  const ColliderImpl* trigger;
  const btCollisionObject* other;
  bool operator==(const OverlapKey&) const = default;
};
struct OverlapKeyHash {
  size_t operator()(const OverlapKey& k) const {
    return std::hash<const void*>()(k.trigger) * 31 + std::hash<const void*>()(k.other);
  }
};

struct ContactPair {
  Ref<Collider> a, b;  // a has the lower key
  Vector3 velocityA, velocityB;
  Vector3 impulseOnA;
  struct Point {
    Vector3 point, normalOnA;  // normal from b towards a
    float separation;
  };
  std::vector<Point> points;
  bool resting = false;  // both sides asleep or static
  bool carried = false;  // taken over unchanged from the previous step
};

// Keeps dynamic pairs to what the layer matrix and body kinds allow; triggers
// are tested by the world itself.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  Vector3 gravity{0, -9.81f, 0};
  // Every registered collider and body, in registration order. A removal
  // leaves a null slot (skip them) and the lists close up once half are
  // holes, so unloading many objects costs each one a constant.
  std::vector<ColliderImpl*> colliders;
  std::vector<BodyImpl*> bodies;
  size_t colliderHoles = 0, bodyHoles = 0;
  // What each collider slot holds (Loose* bits; 0 for a hole or a compound
  // member), so the per-step passes skip the many compound members without
  // reading them.
  std::vector<uint8_t> colliderKinds;
  // Creation numbers of colliders removed since the last event delivery: their
  // pairs are dropped, without calls, before the next one.
  std::vector<uint64_t> forgotten;
  std::vector<JointImpl*> joints;
  std::map<PairKey, TriggerPair> triggers;
  std::map<PairKey, ContactPair> contacts;
  std::unordered_map<OverlapKey, OverlapMemo, OverlapKeyHash> overlapMemo;
  uint64_t overlapPass = 0;
  uint64_t shapeRevs = 0;  // last shape revision handed out
  bool dirty = true;  // transforms may have moved since the last sync
};

// World pose of a collider's shape (standalone object or compound child).
btTransform ShapeWorldTransform(const ColliderImpl& c);
// Signed distance from a point to a collider's surface (negative inside).
float SignedDistance(const ColliderImpl& c, const btVector3& p);
// The collider behind a Bullet object and, for a compound, its child index.
ColliderImpl* ColliderOf(const btCollisionObject* o, int childIndex);
// Layer and trigger filter shared by every query.
bool QueryAccepts(const ColliderImpl& c, uint32_t mask, bool hitTriggers);

btCollisionWorld& BulletWorld(PhysicsWorld& w);

}  // namespace detail
}  // namespace platform
