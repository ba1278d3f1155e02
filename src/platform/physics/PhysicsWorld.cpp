// The physics module: registration of colliders, bodies and joints, transform
// sync around the Bullet step, and the step itself. Events are in PhysicsEvents.cpp.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/internal/PhysicsShapes.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Couples components to a Bullet world. Registering a collider, body or joint creates an Impl
// object that the component owns and WorldImpl lists; Ops holds the operations that turn these
// into Bullet objects. A solid collider under a body becomes a child of that body's compound
// shape, while triggers, movers and colliders without a body get a collision object of their own.
// A fixed step runs in a set order: transforms into Bullet, the step, the sweep of fast bodies,
// poses back to transforms, then events. Joint constraints are built late, in sync(), once their
// bodies are in place.
HC_REGISTER_MODULE(PhysicsWorld, Physics)

namespace detail {

void DeliverEvents(WorldImpl& w);                 // PhysicsEvents.cpp
void ForgetPairs(WorldImpl& w, const Collider& c);  // PhysicsEvents.cpp

// Empties one slot of a registration list; once half the list is holes it
// closes up, keeping the order, and renumbers the slots.
// `kinds`, when given, runs beside the list and closes up with it.
template <class Impl>
void Vacate(std::vector<Impl*>& list, size_t& holes, size_t slot, std::vector<uint8_t>* kinds = nullptr) {
  list[slot] = nullptr;
  // A zero kind marks the hole, so loops that test the kind bits first never dereference the null
  // entry.
  if (kinds) (*kinds)[slot] = 0;
  // Closing up waits until holes outnumber half the slots: with 4 slots, the first two removals
  // only leave holes (2 <= 4, 4 <= 4) and the third (6 > 4) compacts to one entry.
  if (++holes * 2 <= list.size()) return;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (Impl* p = list[i]) {
      // The impl's own slot number has to follow it, because NoteKind and later removals index the
      // lists with it.
      p->slot = kept;
      if (kinds) (*kinds)[kept] = (*kinds)[i];
      list[kept++] = p;
    }
  list.resize(kept);
  if (kinds) kinds->resize(kept);
  holes = 0;
}

// Notes what a collider's slot holds after it was attached or detached.
void NoteKind(WorldImpl& w, const ColliderImpl& c) {
  // Zero stands for a collider without an object of its own, that is, a compound member or a
  // detached one. Call this after object, body, trigger, inWorld or empty changes, since the step
  // and sync loops choose colliders by these bits alone.
  uint8_t k = 0;
  if (c.object) {
    k |= LooseObject;
    if (c.body) k |= LooseOnBody;
    if (c.trigger && c.inWorld && !c.empty) k |= LooseTrigger;
  }
  w.colliderKinds[c.slot] = k;
}

btCollisionWorld& BulletWorld(PhysicsWorld& w) { return w.impl().world; }

namespace {

// A standalone collider's tag carries no body, even for a trigger riding on one, so it counts as
// not dynamic here.
bool IsDynamic(const ObjectTag* t) { return t->body && !t->body->kinematic; }

// The collider's layer wins when the tag names one; a compound has a single tag, so its members
// are filtered by the layer of the body.
int TagLayer(const ObjectTag* t) {
  if (t->collider) return t->collider->layer;
  return t->body ? t->body->layer : 0;
}

// Raw bits of a transform's local values, to notice when a child moves on its body.
uint64_t LocalChainKey(const Transform* from, const Transform* stop) {
  // Hashes bit patterns in a fixed order, so any change of a value, even from 0.0 to -0.0, is
  // meant to give another key. The cost of a needless difference is just one more rebuild.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (const Transform* t = from; t && t != stop; t = t->parent()) {
    Vector3 p = t->localPosition(), s = t->localScale();
    Quaternion q = t->localRotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) mix(f);
  }
  return h;
}

// The parents on the way from `from` up to (not including) `stop`. Any
// re-parenting on that way, of the transform itself or of an ancestor, gives a
// new key; moving a transform along that way does not.
uint64_t ParentChainKey(const Transform* from, const Transform* stop) {
  // The parent's address is hashed, not the transform's own, so the last value mixed in is `stop`
  // itself or null at the root. When `from` is `stop` the loop does not run and the key is the
  // plain start value.
  uint64_t h = 1469598103934665603ull;
  for (const Transform* t = from; t && t != stop; t = t->parent())
    h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t->parent()))) * 1099511628211ull;
  return h;
}

// True when no transform from `from` up to (not including) `stop` changed after `since`.
bool chainUnchangedSince(const Transform& from, const Transform& stop, uint64_t since) {
  // Looks at the changes of the single transforms on the way and leaves out `stop`, so a body that
  // moves as a whole does not make its children look moved.
  for (const Transform* t = &from; t && t != &stop; t = t->parent())
    if (t->changeStamp() > since) return false;
  return true;
}

// Compares exactly, without a tolerance: an unmoved collider yields the same numbers again, and
// even a tiny real move must reach Bullet.
bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

}  // namespace

// Decides which overlapping boxes become pairs for the solver. Triggers are left out, and so are
// pairs in which neither side is dynamic, since nothing there could be pushed. The layer matrix
// has the last word.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* t0 = static_cast<ObjectTag*>(o0->getUserPointer());
  auto* t1 = static_cast<ObjectTag*>(o1->getUserPointer());
  if (!t0 || !t1) return false;
  if ((t0->collider && t0->collider->trigger) || (t1->collider && t1->collider->trigger)) return false;
  if (!IsDynamic(t0) && !IsDynamic(t1)) return false;
  // Asked in both directions because an ignore entry may be held by just one of the objects;
  // Bullet keeps such entries for bodies linked by a joint that turns their collision off.
  if (!o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) return false;
  return ProjectSettings::current().layersCollide(TagLayer(t0), TagLayer(t1));
}

WorldImpl::WorldImpl() {
  // With this callback set, Bullet asks the filter instead of comparing group and mask bits.
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(ToBt(gravity));
  // Bullet then refreshes the boxes of active objects only. Static colliders are kept asleep, so
  // whoever moves one must call updateSingleAabb, as syncCollider does.
  world.setForceUpdateAllAabbs(false);
}

// Takes constraints out first because they refer to the bodies, then bodies, then loose objects.
// Bodies and colliders can have null holes from Vacate; the joint list has none, as removal erases
// from it.
WorldImpl::~WorldImpl() {
  for (JointImpl* j : joints)
    if (j->constraint) world.removeConstraint(j->constraint.get());
  for (BodyImpl* b : bodies)
    if (b && b->inWorld) world.removeRigidBody(b->body.get());
  for (ColliderImpl* c : colliders)
    if (c && c->inWorld && c->object) world.removeCollisionObject(c->object.get());
}

// ---------------------------------------------------------------------------
// The world's internal operations.
struct Ops {
  WorldImpl& w;

  // Where a collider's parent key stops: its body's object, or the root.
  static const Transform* keyStop(const ColliderImpl& c) {
    // Rests on c.body, so the body must be resolved before a parent key is computed or compared.
    return c.body ? &c.body->owner->transform() : nullptr;
  }
  static bool reparented(const ColliderImpl& c) {
    return ParentChainKey(&c.owner->transform(), keyStop(c)) != c.parentKey;
  }

  // Walks from the collider's own object towards the root, so the nearest body wins. A body whose
  // Bullet object is gone or not yet made is passed over; addBody and removeBody depend on this.
  BodyImpl* resolveBody(const Collider& c) const {
    for (const GameObject* g = &c.gameObject(); g; g = g->parentObject())
      for (Rigidbody* rb : g->GetComponents<Rigidbody>())
        if (rb->impl() && rb->impl()->body) return rb->impl();
    return nullptr;
  }

  // Sleeping bodies do not notice that their support has moved or gone, so dynamic ones whose
  // boxes touch the given box are woken. Returning true keeps the search going after a find.
  void wakeAround(const btVector3& lo, const btVector3& hi) {
    struct Cb : btBroadphaseAabbCallback {
      bool process(const btBroadphaseProxy* p) override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        auto* t = static_cast<ObjectTag*>(o->getUserPointer());
        if (t && IsDynamic(t)) o->activate(true);
        return true;
      }
    } cb;
    w.broadphase.aabbTest(lo, hi, cb);
  }

  void wakeAround(btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // The margin reaches bodies that rest on the object with a small gap between the boxes.
    btVector3 pad(0.05f, 0.05f, 0.05f);
    wakeAround(lo - pad, hi + pad);
  }

  void addObject(ColliderImpl& c) {
    const auto* mover = dynamic_cast<const CharacterMover*>(c.owner);
    // A mover that does not detect collisions keeps its object but stays out of the world, which
    // is why inWorld is tested apart from object.
    if (mover && !mover->detectCollisions()) return;
    // Group and mask are the same as for rigid bodies, so they separate nothing; PairFilter and
    // the sweep callback do the choosing.
    w.world.addCollisionObject(c.object.get(), 1, -1);
    c.inWorld = true;
  }

  void removeObject(ColliderImpl& c) {
    if (!c.inWorld) return;
    w.world.removeCollisionObject(c.object.get());
    c.inWorld = false;
  }

  void buildShape(ColliderImpl& c) {
    ShapeDesc d = c.owner->shapeDesc();
    Vector3 scale;
    // This pose is in world space, as a standalone object needs it. For a compound member
    // rebuildBody replaces it with a pose relative to the body.
    c.pose = ShapePose(*c.owner, d, &scale);
    c.scale = scale;
    BuiltShape s = MakeShape(d, scale);
    c.volume = s.volume;
    c.empty = s.empty;
    c.shape = std::move(s.shape);
  }

  // Puts a registered collider into its body's compound or makes it standalone.
  void attach(ColliderImpl& c) {
    c.trigger = c.owner->isTrigger();
    c.mover = dynamic_cast<const CharacterMover*>(c.owner) != nullptr;
    c.layer = c.owner->gameObject().layer();
    // Movers never join a body. A trigger below a body records it here but still gets its own
    // object, so that it can follow the body without taking part in its mass or contacts.
    c.body = c.mover ? nullptr : resolveBody(*c.owner);
    c.parentKey = ParentChainKey(&c.owner->transform(), keyStop(c));
    buildShape(c);
    if (c.body && !c.trigger) {
      c.body->children.push_back(&c);
      // Noted before the rebuild, while the collider has no object, so its kind becomes 0 and the
      // loops over loose colliders skip it; syncBody looks after it instead.
      NoteKind(w, c);
      rebuildBody(*c.body);
      return;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(c.pose);
    c.object->setInterpolationWorldTransform(c.pose);
    // The counter only goes up, so a new object gets a shape number that no earlier object or
    // compound had, even if its memory address is reused.
    c.tag = ObjectTag{&c, nullptr, ++w.shapeRevs};
    c.object->setUserPointer(&c.tag);
    if (c.mover) {
      c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      // Keeps the mover active for good, so its box is refreshed in the step and it does not fall
      // asleep while it is moved from outside.
      c.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      c.object->setCollisionFlags(flags);
      // Asleep from the start: a static object has nothing to simulate, and its box is updated by
      // hand when it moves.
      c.object->forceActivationState(ISLAND_SLEEPING);
    }
    addObject(c);
    NoteKind(w, c);
    // A new solid object may appear inside or beside sleeping bodies, which must react to it.
    if (c.inWorld && !c.trigger) wakeAround(*c.object);
  }

  void detach(ColliderImpl& c) {
    if (c.object) {
      // Must run while the object still has its shape and pose, since the box to wake is computed
      // from them.
      if (c.inWorld && !c.trigger) wakeAround(*c.object);
      removeObject(c);
      c.object.reset();
    } else if (c.body) {
      auto& kids = c.body->children;
      // Leaves the list before the rebuild, so the new compound is made without this collider.
      kids.erase(std::remove(kids.begin(), kids.end(), &c), kids.end());
      BodyImpl* b = c.body;
      c.body = nullptr;
      c.childIndex = -1;
      rebuildBody(*b);
    }
    c.body = nullptr;
    // Released last: until rebuildBody has swapped the compound, or the object is gone, Bullet
    // still points at this shape.
    c.shape.reset();
    NoteKind(w, c);
  }

  // Drops the constraints but keeps the joints registered. Their frames were measured from the
  // body's centre of mass, which a rebuild can shift, so the next sync() builds them anew.
  void invalidateJoints(const BodyImpl* b) {
    for (JointImpl* j : w.joints)
      if (j->constraint && (j->a == b || j->b == b)) {
        w.world.removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->a = j->b = nullptr;
      }
  }

  Vector3 objectPos(const BodyImpl& b) const { return b.owner->transform().position(); }

  // Rebuilds a body's compound, centre of mass, mass and settings from its colliders.
  void rebuildBody(BodyImpl& b) {
    // Bullet sorts a body by its kind and shape when it is added, so the body is taken out first
    // and added again when everything is set.
    if (b.inWorld) {
      w.world.removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    invalidateJoints(&b);
    Transform& t = b.owner->transform();
    btTransform objectPose = ToBt(t.position(), t.rotation());
    // Remembers the pose the body is built from, so syncBody does not take it for a write from
    // outside.
    b.writtenPos = t.position();
    b.writtenRot = t.rotation();
    b.layer = b.owner->gameObject().layer();
    b.parent = t.parent();
    // Centre of mass: volume-weighted centre of the colliders.
    btVector3 com(0, 0, 0);
    float total = 0;
    std::vector<btTransform> rel;
    for (ColliderImpl* c : b.children) {
      ShapeDesc d = c->owner->shapeDesc();
      Vector3 scale;
      btTransform pose = ShapePose(*c->owner, d, &scale);
      // attach() has just built the shape of a new member, so only a changed scale or a missing
      // shape costs another build.
      if (!(scale == c->scale) || !c->shape) {
        BuiltShape s = MakeShape(d, scale);
        c->shape = std::move(s.shape);
        c->volume = s.volume;
        c->empty = s.empty;
        c->scale = scale;
      }
      // From here on the pose is relative to the body's object, without the centre of mass taken
      // off.
      c->pose = objectPose.inverse() * pose;
      c->chainKey = LocalChainKey(&c->owner->transform(), &t);
      rel.push_back(c->pose);
      com += c->pose.getOrigin() * c->volume;
      total += c->volume;
    }
    // Volumes 1 at x = 0 and 3 at x = 4 give (0 + 12) / 4 = 3. With no volume at all the sum is
    // zero and the centre stays at the object's origin.
    if (total > 0) com /= total;
    b.comLocal = FromBt(com);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (size_t i = 0; i < b.children.size(); ++i) {
      btTransform child = rel[i];
      // Bullet places a body's origin at its centre of mass, so children shift the other way: in
      // the example above they land at x = -3 and x = 1.
      child.setOrigin(child.getOrigin() - com);
      // The compound only borrows the child shapes; the ColliderImpl owns them and must keep them
      // alive as long as the compound is in use.
      compound->addChildShape(child, b.children[i]->shape.get());
      b.children[i]->childIndex = static_cast<int>(i);
    }
    btTransform bodyPose = objectPose * btTransform(btQuaternion::getIdentity(), com);
    // Read before applySettings, which clears the velocity of a kinematic body. On the first build
    // there is no Bullet body yet, so the values stored in the component are the starting ones.
    Vector3 keepVel = b.body ? FromBt(b.body->getLinearVelocity()) : b.owner->velocity();
    Vector3 keepAng = b.body ? FromBt(b.body->getAngularVelocity()) : b.owner->angularVelocity();
    if (!b.body) {
      // Mass and inertia of 1 are only there to construct the body; applySettings puts in the real
      // ones before it enters the world.
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), btVector3(1, 1, 1));
      b.body = std::make_unique<btRigidBody>(info);
      b.tag = ObjectTag{nullptr, &b};
      b.body->setUserPointer(&b.tag);
    }
    // The body gets the new compound before the next line destroys the old one, so it never points
    // at a freed shape.
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    b.tag.shapeRev = ++w.shapeRevs;
    b.body->setWorldTransform(bodyPose);
    b.body->setInterpolationWorldTransform(bodyPose);
    applySettings(b);
    if (!b.kinematic) {
      b.body->setLinearVelocity(ToBt(keepVel));
      b.body->setAngularVelocity(ToBt(keepAng));
    }
    w.world.addRigidBody(b.body.get(), 1, -1);
    b.inWorld = true;
    // Has to follow addRigidBody, which gives a dynamic body the world's gravity unless its flag
    // says otherwise, and applySettings, because Bullet stores gravity multiplied by the mass.
    applyGravity(b);
    b.body->activate(true);
  }

  void applyGravity(BodyImpl& b) {
    const Rigidbody& rb = *b.owner;
    int flags = b.body->getFlags();
    if (rb.useGravity() && !b.kinematic) {
      b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(ToBt(w.gravity));
    } else {
      // The flag alone is not enough: it stops later world-wide gravity changes, while the zero
      // clears the gravity already stored in the body.
      b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      b.body->setGravity(btVector3(0, 0, 0));
    }
  }

  void applySettings(BodyImpl& b) {
    const Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic();
    if (b.kinematic) {
      body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                             ~btCollisionObject::CF_STATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      // A kinematic body must stay active, or Bullet would stop deriving its velocity from its
      // moves and refreshing its box.
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // The floor keeps the inverse mass finite; the force modes in Rigidbody divide by it.
      float mass = std::max(1e-4f, rb.mass());
      // Used when there are no shapes to compute from. It equals the inertia of a solid cube with
      // sides of 1, m * (1 + 1) / 12.
      btVector3 inertia(mass / 6, mass / 6, mass / 6);
      if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      // Lets a body that was kinematic fall asleep again. It has to be forced, since Bullet's
      // plain setter does not leave DISABLE_DEACTIVATION.
      if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    // Drag as a per-step velocity divisor 1 + dt * drag, expressed as Bullet damping.
    float dt = std::max(1e-4f, Time::fixedDeltaTime());
    auto damping = [dt](float drag) {
      if (drag <= 0) return 0.0f;
      // Bullet multiplies velocity by (1 - damping)^dt, so the power 1 / dt cancels out and leaves
      // 1 / (1 + dt * drag). With dt 0.02 and drag 5, damping is about 0.9915 and one step divides
      // the velocity by 1.1.
      return std::clamp(1.0f - std::pow(1.0f / (1.0f + dt * drag), 1.0f / dt), 0.0f, 1.0f);
    };
    body.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
    int c = rb.constraints();
    body.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    // The threshold is kinetic energy per unit of mass, v * v / 2, turned into a speed: 0.005
    // gives 0.1. The same number serves as the angular limit.
    float v = std::sqrt(2 * std::max(0.0f, rb.sleepThreshold()));
    body.setSleepingThresholds(v, v);
    b.ccdRadius = 0;
    if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && b.compound->getNumChildShapes() > 0) {
      btVector3 lo, hi;
      b.compound->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 e = (hi - lo) * 0.5f;
      // A sphere of this radius stands in for the body in sweepFastBody. Half extents of 1, 0.5
      // and 0.25 give 0.8 * 0.25 = 0.2; a radius of 0 switches the sweep off.
      b.ccdRadius = std::max(0.01f, 0.8f * std::min({e.x(), e.y(), e.z()}));
    }
  }

  void syncCollider(ColliderImpl& c) {
    // Compound members have no object and are handled by syncBody.
    if (!c.object) return;
    Transform& t = c.owner->transform();
    // Nothing on the way to the root moved: the pose read last time still holds.
    if (t.unchangedSince(c.syncedAt)) return;
    c.syncedAt = Transform::currentStamp();
    if (c.owner->gameObject().layer() != c.layer || reparented(c)) {
      // A new layer must pass the pair filter again and a new parent may mean another body;
      // detaching and attaching settles both.
      detach(c);
      attach(c);
      return;
    }
    ShapeDesc d = c.owner->shapeDesc();
    Vector3 scale;
    btTransform pose = ShapePose(*c.owner, d, &scale);
    // Scale is baked into the shape, so a new scale needs a new shape and not just a new pose.
    if (!(scale == c.scale)) {
      detach(c);
      attach(c);
      return;
    }
    if (SameTransform(pose, c.pose)) return;
    bool wasStatic = !c.trigger && !c.mover;
    // Wakes what rested at the old place, and again below what is now touched at the new one. A
    // floor that is moved away would otherwise leave sleeping bodies hanging in the air.
    if (wasStatic && c.inWorld) wakeAround(*c.object);
    c.pose = pose;
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    if (c.inWorld) {
      w.world.updateSingleAabb(c.object.get());
      if (wasStatic) wakeAround(*c.object);
    }
  }

  void syncBody(BodyImpl& b) {
    Transform& t = b.owner->transform();
    // Kept aside because syncedAt is overwritten before the children are compared with it.
    const uint64_t since = b.syncedAt;
    // Nothing below the body or above it moved, and no move is asked for: it stays as it is.
    const bool moveAsked = b.kinematic && (b.hasMovePos || b.hasMoveRot);
    if (!moveAsked && t.subtreeStamp() <= since && (!t.parent() || t.parent()->unchangedSince(since))) return;
    b.syncedAt = Transform::currentStamp();
    if (t.parent() != b.parent || b.owner->gameObject().layer() != b.layer) {
      // Adding the body again makes Bullet form its pairs afresh under the new layer, and measures
      // the members against the new hierarchy.
      rebuildBody(b);
      return;
    }
    bool childMoved = false;
    std::vector<ColliderImpl*> reparentedKids;
    if (t.subtreeStamp() > since)
      for (ColliderImpl* c : b.children) {
        Transform& ct = c->owner->transform();
        // A collider on the body's own object moves with it, so its place in the compound cannot
        // change.
        if (&ct == &t || chainUnchangedSince(ct, t, since)) continue;
        // Only a member whose way up to the body changed can have left it.
        if (reparented(*c))
          reparentedKids.push_back(c);
        else if (LocalChainKey(&ct, &t) != c->chainKey)
          childMoved = true;
      }
    if (!reparentedKids.empty()) {
      // Each finds its body again: this one, one below or above it, or none.
      for (ColliderImpl* c : reparentedKids) {
        detach(*c);
        attach(*c);
      }
      return;  // each detach rebuilt this body
    }
    if (childMoved) {
      rebuildBody(b);
      return;
    }
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    if (b.kinematic) {
      // Without a target for position or rotation, that part is taken from the transform.
      if (b.hasMovePos) pos = b.movePos;
      if (b.hasMoveRot) rot = b.moveRot;
      btTransform pose = ToBt(pos, rot) * btTransform(btQuaternion::getIdentity(), ToBt(b.comLocal));
      // The interpolation transform is left at the old pose on purpose: Bullet derives a kinematic
      // body's velocity from the difference between the two, and with it pushes or carries what it
      // touches.
      b.body->setWorldTransform(pose);
      return;
    }
    // Equal to what writeBack or a rebuild last recorded means the change came from the
    // simulation, not from outside.
    if (pos == b.writtenPos && rot == b.writtenRot) return;
    // Written from outside: the transform wins.
    btTransform pose = ToBt(pos, rot) * btTransform(btQuaternion::getIdentity(), ToBt(b.comLocal));
    b.body->setWorldTransform(pose);
    // Both transforms are set, so the jump is a placement and not a motion between the two places.
    // The velocity is kept.
    b.body->setInterpolationWorldTransform(pose);
    b.writtenPos = pos;
    b.writtenRot = rot;
    b.body->activate(true);
  }

  // Continuous detection: a body that moved further than its own size in the
  // step is swept from where it was; on a hit it stops there, its velocity into
  // the surface removed, and the contact is solved in the next step.
  void sweepFastBody(BodyImpl& b) {
    if (b.kinematic || b.ccdRadius <= 0 || !b.body->isActive()) return;
    btTransform pose = b.body->getWorldTransform();
    btVector3 from = b.preOrigin, to = pose.getOrigin();
    btVector3 motion = to - from;
    // A shorter move cannot carry the probe past its own radius, so the ordinary contact solving
    // is enough. With radius 0.2, moves under 0.2 are skipped.
    if (motion.length2() < b.ccdRadius * b.ccdRadius) return;
    struct Cb : btCollisionWorld::ClosestConvexResultCallback {
      const BodyImpl& self;
      Cb(const BodyImpl& s, const btVector3& f, const btVector3& t) : ClosestConvexResultCallback(f, t), self(s) {}
      // Sweeps do not go through PairFilter, so the trigger, layer and ignore rules are repeated
      // here. Unlike there, static objects need no extra test, since the swept body is dynamic.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<ObjectTag*>(o->getUserPointer());
        if (!tag || tag->body == &self || (tag->collider && tag->collider->trigger)) return false;
        return ProjectSettings::current().layersCollide(self.layer, TagLayer(tag)) &&
               self.body->checkCollideWith(o);
      }
      // Something already touching where the step began is the solver's business.
      btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        // Returning the unchanged closest fraction ignores this hit and lets the sweep look for
        // later ones.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, inWorld);
      }
    } cb(b, from, to);
    btSphereShape probe(b.ccdRadius);
    w.world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), cb, 0);
    if (!cb.hasHit()) return;
    btVector3 n = cb.m_hitNormalWorld;
    // The response below expects a normal that points against the motion.
    if (n.dot(motion) > 0) n = -n;
    // Moving from x = 0 to x = 10 with a hit fraction of 0.3 leaves the body at x = 3.
    pose.setOrigin(from + motion * cb.m_closestHitFraction);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    btVector3 v = b.body->getLinearVelocity();
    float into = v.dot(n);
    // With n = (-1, 0, 0) and v = (50, 0, -5), into is -50 and the result is (0, 0, -5): the slide
    // along the surface is kept. A velocity that already points away is left alone.
    if (into < 0) b.body->setLinearVelocity(v - n * into);
  }

  void writeBack(BodyImpl& b) {
    bool moveTarget = b.hasMovePos || b.hasMoveRot;
    // Move targets last for one step; they are cleared before the early returns so that none
    // lingers.
    b.hasMovePos = b.hasMoveRot = false;
    // Without a target, the transform leads a kinematic body and there is nothing to copy back.
    if (b.kinematic && !moveTarget) return;
    // A sleeping body has not moved; skipping it leaves its transform's stamps untouched, so the
    // next sync can pass over it quickly.
    if (!b.kinematic && !b.body->isActive()) return;
    const btTransform& pose = b.body->getWorldTransform();
    Quaternion rot = FromBt(pose.getRotation());
    // Undoes the shift to the centre of mass made when the pose was written to Bullet.
    Vector3 pos = FromBt(pose.getOrigin()) - rot * b.comLocal;
    Transform& t = b.owner->transform();
    t.SetPositionAndRotation(pos, rot);
    // Read back from the transform rather than copied from pos and rot, so the exact comparison in
    // syncBody sees the same rounding.
    b.writtenPos = t.position();
    b.writtenRot = t.rotation();
  }

  void buildJoint(JointImpl& j) {
    Joint& joint = *j.owner;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    // The constraint stays null, so sync() tries again on its next run.
    if (!own || !own->impl() || !own->impl()->inWorld) return;
    Rigidbody* other = joint.connectedBody();
    BodyImpl* ob = other && other->impl() && other->impl()->inWorld ? other->impl() : nullptr;
    j.a = own->impl();
    j.b = ob;
    Transform& t = joint.transform();
    Vector3 x = joint.axis().normalized();
    if (x == Vector3::zero()) x = Vector3::right();
    // The second axis must be at right angles to the first. If the given one is zero or parallel
    // to it, up is tried, then forward; x cannot be parallel to both.
    Vector3 y = Vector3::ProjectOnPlane(joint.secondaryAxis(), x).normalized();
    if (y == Vector3::zero()) y = Vector3::ProjectOnPlane(Vector3::up(), x).normalized();
    if (y == Vector3::zero()) y = Vector3::ProjectOnPlane(Vector3::forward(), x).normalized();
    Vector3 z = Vector3::Cross(x, y);
    // The constructor takes rows, so the axes x, y and z end up as columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    // Scale is applied to the anchor by hand, because the object's pose below carries only
    // position and rotation.
    btTransform local(basis, ToBt(Vector3::Scale(joint.anchor(), t.lossyScale())));
    btTransform frameWorld = ToBt(t.position(), t.rotation()) * local;
    btRigidBody& ra = *j.a->body;
    btRigidBody& rb = ob ? *ob->body : btTypedConstraint::getFixedBody();
    // Both frames come from the same world frame, so the pose at the time of building is the
    // joint's zero position.
    btTransform inA = ra.getWorldTransform().inverse() * frameWorld;
    btTransform inB = rb.getWorldTransform().inverse() * frameWorld;
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, inA, inB, RO_XYZ);
    JointLimits lim = joint.limits();
    for (int i = 0; i < 3; ++i) {
      float lo = 0, hi = 0;
      if (lim.linear[i] == JointMotion::Limited) lo = -lim.linearLimit, hi = lim.linearLimit;
      // Bullet reads a lower limit above the upper one as a free axis, and equal limits, as in the
      // 0, 0 default, as a locked one.
      if (lim.linear[i] == JointMotion::Free) lo = 1, hi = -1;
      c->setLimit(i, lo, hi);
      float alo = 0, ahi = 0;
      float cap = i == 1 ? 89.0f : 179.0f;  // the middle Euler axis must stay inside a quarter turn
      if (lim.angular[i] == JointMotion::Limited) {
        // Limits may come in either order: low 120 and high -30 on the middle axis become -30 to
        // 89 degrees.
        alo = std::clamp(std::min(lim.low[i], lim.high[i]), -cap, cap) * SIMD_RADS_PER_DEG;
        ahi = std::clamp(std::max(lim.low[i], lim.high[i]), -cap, cap) * SIMD_RADS_PER_DEG;
      }
      if (lim.angular[i] == JointMotion::Free) alo = 1, ahi = -1;
      c->setLimit(i + 3, alo, ahi);
    }
    j.feedback = btJointFeedback();
    j.force = j.torque = Vector3::zero();
    // Bullet keeps this pointer and writes into it during the step, so the JointImpl must outlive
    // the constraint.
    c->setJointFeedback(&j.feedback);
    c->enableFeedback(true);
    w.world.addConstraint(c.get(), !joint.enableCollision());
    j.constraint = std::move(c);
    ra.activate(true);
    if (ob) ob->body->activate(true);
  }

  // Loose colliders come first, then bodies, then joints. Joints must be last, since a body
  // rebuilt here has just lost its constraints and buildJoint needs its bodies back in the world.
  void sync() {
    for (size_t i = 0; i < w.colliders.size(); ++i)
      if (w.colliderKinds[i] & LooseObject) syncCollider(*w.colliders[i]);
    for (size_t i = 0; i < w.bodies.size(); ++i)
      if (w.bodies[i]) syncBody(*w.bodies[i]);
    for (JointImpl* j : w.joints)
      if (!j->constraint) buildJoint(*j);
    w.dirty = false;
  }
};

}  // namespace detail

using detail::Ops;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current() { return *Engine::current().module<PhysicsWorld>(); }

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vector3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(detail::ToBt(g));
  Ops ops{*impl_};
  // Bullet's own setter passes over sleeping bodies, so gravity is set on each body here and the
  // body is woken to feel it.
  for (detail::BodyImpl* b : impl_->bodies) {
    if (!b) continue;
    ops.applyGravity(*b);
    b->body->activate(true);
  }
}

// Lets the first unforced syncTransforms of the frame do its work; sync() clears the flag, so
// later ones return at once.
void PhysicsWorld::onFrameBegin() { impl_->dirty = true; }

void PhysicsWorld::syncTransforms(bool force) {
  if (!force && !impl_->dirty) return;
  Ops{*impl_}.sync();
}

void PhysicsWorld::onFixedStep(float dt) {
  detail::WorldImpl& w = *impl_;
  Ops ops{w};
  ops.sync();
  for (detail::BodyImpl* b : w.bodies) {
    if (!b) continue;
    b->preVelocity = detail::FromBt(b->body->getLinearVelocity());
    // Taken after the sync, so a body placed elsewhere from outside is not swept through
    // everything between its old and new place.
    b->preOrigin = b->body->getWorldTransform().getOrigin();
  }
  for (detail::JointImpl* j : w.joints) j->feedback = btJointFeedback();  // Bullet adds into it
  // Zero sub-steps makes Bullet advance once by exactly dt, without collecting time or
  // interpolating.
  w.world.stepSimulation(dt, 0);
  // A joint whose bodies went to sleep keeps its last reading.
  auto solved = [](const btRigidBody& b) { return !b.isStaticOrKinematicObject() && b.isActive(); };
  for (detail::JointImpl* j : w.joints)
    if (j->constraint && (solved(j->constraint->getRigidBodyA()) || solved(j->constraint->getRigidBodyB()))) {
      j->force = detail::FromBt(j->feedback.m_appliedForceBodyA);
      j->torque = detail::FromBt(j->feedback.m_appliedTorqueBodyA);
    }
  for (detail::BodyImpl* b : w.bodies)
    if (b) ops.sweepFastBody(*b);
  for (size_t i = 0; i < w.bodies.size(); ++i)
    if (w.bodies[i]) ops.writeBack(*w.bodies[i]);
  // Triggers riding on bodies follow them before overlaps are tested.
  for (size_t i = 0; i < w.colliders.size(); ++i)
    if (w.colliderKinds[i] & detail::LooseOnBody) ops.syncCollider(*w.colliders[i]);
  // Comes last, so event handlers see transforms that agree with the finished step.
  detail::DeliverEvents(w);
}

void PhysicsWorld::addCollider(Collider& c) {
  // An existing impl means the component is registered already, so a second call does nothing.
  if (c.impl()) return;
  c.implSlot() = std::make_unique<detail::ColliderImpl>();
  detail::ColliderImpl& ci = *c.impl();
  ci.owner = &c;
  ci.slot = impl_->colliders.size();
  impl_->colliders.push_back(&ci);
  // The kind entry must exist before attach(), which writes to it through NoteKind.
  impl_->colliderKinds.push_back(0);
  Ops{*impl_}.attach(ci);
}

void PhysicsWorld::removeCollider(Collider& c) {
  detail::ColliderImpl* ci = c.impl();
  if (!ci) return;
  // Pairs are dropped while the impl still exists; after that the slot is emptied, because
  // detach() still notes a kind in it, and the impl is freed last.
  detail::ForgetPairs(*impl_, c);
  Ops{*impl_}.detach(*ci);
  detail::Vacate(impl_->colliders, impl_->colliderHoles, ci->slot, &impl_->colliderKinds);
  c.implSlot().reset();
}

void PhysicsWorld::colliderShapeChanged(Collider& c) {
  detail::ColliderImpl* ci = c.impl();
  if (!ci) return;
  Ops ops{*impl_};
  // Goes the long way round, so a changed trigger flag, which decides between compound and own
  // object, is handled like a changed shape.
  ops.detach(*ci);
  ops.attach(*ci);
}

void PhysicsWorld::colliderMoved(Collider& c) {
  if (c.impl()) Ops{*impl_}.syncCollider(*c.impl());
}

void PhysicsWorld::addBody(Rigidbody& b) {
  if (b.impl()) return;
  b.implSlot() = std::make_unique<detail::BodyImpl>();
  detail::BodyImpl& bi = *b.impl();
  bi.owner = &b;
  bi.slot = impl_->bodies.size();
  impl_->bodies.push_back(&bi);
  Ops ops{*impl_};
  // Must come before the search below: resolveBody only finds bodies whose Bullet object exists.
  ops.rebuildBody(bi);
  // Colliders below that now belong to this body move into it.
  for (Collider* c : b.GetComponentsInChildren<Collider>()) {
    detail::ColliderImpl* ci = c->impl();
    // Colliders with a nearer body of their own resolve to that one, and so stay where they are.
    if (!ci || ci->mover || ops.resolveBody(*c) == ci->body) continue;
    ops.detach(*ci);
    ops.attach(*ci);
  }
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  detail::BodyImpl* bi = b.impl();
  if (!bi) return;
  Ops ops{*impl_};
  ops.invalidateJoints(bi);
  if (bi->inWorld) impl_->world.removeRigidBody(bi->body.get());
  bi->inWorld = false;
  detail::Vacate(impl_->bodies, impl_->bodyHoles, bi->slot);
  // Its compound members and the standalone colliders riding on it, in registration order.
  std::vector<detail::ColliderImpl*> members = bi->children;
  for (size_t i = 0; i < impl_->colliders.size(); ++i)
    if ((impl_->colliderKinds[i] & detail::LooseOnBody) && impl_->colliders[i]->body == bi)
      members.push_back(impl_->colliders[i]);
  std::sort(members.begin(), members.end(),
            [](const detail::ColliderImpl* a, const detail::ColliderImpl* b) { return a->slot < b->slot; });
  bi->body.reset();  // resolveBody must not find it any more
  // Members are not detached in the usual way, as that would rebuild the disappearing body once
  // for each of them. Each either joins a body further up or becomes standalone.
  for (detail::ColliderImpl* c : members) {
    // A loose collider keeps its object and pose; only the body it rides on changes.
    if (c->object) {
      c->body = ops.resolveBody(*c->owner);
      detail::NoteKind(*impl_, *c);
      continue;
    }
    c->body = nullptr;  // the compound is going away
    bi->children.clear();
    c->shape.reset();
    ops.attach(*c);
  }
  b.implSlot().reset();
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& b) {
  detail::BodyImpl* bi = b.impl();
  if (!bi || !bi->body) return;
  Ops ops{*impl_};
  bool wasKinematic = bi->kinematic;
  // The impl holds the kind the Bullet body was last set up with, the component the wanted one.
  if (wasKinematic != b.isKinematic()) {
    ops.rebuildBody(*bi);  // Bullet needs the body re-added to change its kind
    return;
  }
  ops.applySettings(*bi);
  // Follows applySettings because a changed mass also changes the stored gravity force.
  ops.applyGravity(*bi);
  bi->body->activate(true);
}

void PhysicsWorld::addJoint(Joint& j) {
  if (j.impl()) return;
  j.implSlot() = std::make_unique<detail::JointImpl>();
  j.impl()->owner = &j;
  // No constraint is made yet, so the order in which a joint and its bodies are registered does
  // not matter; the next sync() builds it.
  impl_->joints.push_back(j.impl());
}

void PhysicsWorld::removeJoint(Joint& j) {
  detail::JointImpl* ji = j.impl();
  if (!ji) return;
  // The world must let go of the constraint before the impl that owns it is freed.
  if (ji->constraint) impl_->world.removeConstraint(ji->constraint.get());
  auto& list = impl_->joints;
  list.erase(std::remove(list.begin(), list.end(), ji), list.end());
  j.implSlot().reset();
}

// Only drops the constraint. The next sync() builds it from the joint's settings, with the bodies'
// poses at that time as the new zero position.
void PhysicsWorld::jointChanged(Joint& j) {
  detail::JointImpl* ji = j.impl();
  if (!ji || !ji->constraint) return;
  impl_->world.removeConstraint(ji->constraint.get());
  ji->constraint.reset();
}

}  // namespace platform
