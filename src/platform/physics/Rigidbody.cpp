// Rigidbody settings, velocities, forces and sleep, forwarded to the Bullet body.
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// Holds the settings of a rigid body and passes them on to a Bullet body that exists only while
// the component is registered with PhysicsWorld. Without that body, velocities come from stored
// fields and poses from the transform. Setters store the value first and then have the world apply
// it again. Forces act on dynamic bodies only, while moves of a kinematic body are left as targets
// for the next step.
HC_REGISTER_COMPONENT(Rigidbody)

using detail::FromBt;
using detail::ToBt;

namespace {
// The one test for a usable Bullet body; null before registration and after removal.
btRigidBody* Live(const std::unique_ptr<detail::BodyImpl>& b) { return b && b->body ? b->body.get() : nullptr; }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // At shutdown the engine or its physics module may be gone before the component, so both are
  // checked.
  if (impl_ && Engine::hasCurrent())
    if (auto* w = Engine::current().module<PhysicsWorld>()) w->removeBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::current().addBody(*this); }

void Rigidbody::OnDisable() {
  // Saved before removeBody destroys the Bullet body; the next OnEnable builds a new one that
  // starts with these velocities.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  PhysicsWorld::current().removeBody(*this);
}

void Rigidbody::settingsChanged() {
  if (impl_) PhysicsWorld::current().bodySettingsChanged(*this);
}

void Rigidbody::setMass(float m) { mass_ = std::max(1e-7f, m); settingsChanged(); }
void Rigidbody::setDrag(float d) { drag_ = std::max(0.0f, d); settingsChanged(); }
void Rigidbody::setAngularDrag(float d) { angularDrag_ = std::max(0.0f, d); settingsChanged(); }
void Rigidbody::setUseGravity(bool g) { useGravity_ = g; settingsChanged(); }
void Rigidbody::setIsKinematic(bool k) {
  // A real change makes the world rebuild the body, which also drops its joint constraints until
  // the next sync, so setting the same value again must do nothing.
  if (k == isKinematic_) return;
  velocity_ = velocity();
  isKinematic_ = k;
  settingsChanged();
}
void Rigidbody::setConstraints(int c) { constraints_ = c; settingsChanged(); }
void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode m) { detection_ = m; settingsChanged(); }
void Rigidbody::setSleepThreshold(float t) { sleepThreshold_ = std::max(0.0f, t); settingsChanged(); }

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* b = Live(impl_)) return FromBt(b->getLinearVelocity());
  return velocity_;
}
void Rigidbody::setVelocity(Vector3 v) {
  velocity_ = v;
  // For a kinematic body only the stored value changes, since Bullet derives its velocity from its
  // moves.
  if (btRigidBody* b = Live(impl_); b && !isKinematic_) {
    b->setLinearVelocity(ToBt(v));
    // A sleeping body is not integrated, so without this the new velocity would have no effect.
    b->activate(true);
  }
}
Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = Live(impl_)) return FromBt(b->getAngularVelocity());
  return angularVelocity_;
}
void Rigidbody::setAngularVelocity(Vector3 w) {
  angularVelocity_ = w;
  if (btRigidBody* b = Live(impl_); b && !isKinematic_) {
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
  }
}

Vector3 Rigidbody::position() const {
  if (btRigidBody* b = Live(impl_)) {
    Quaternion r = FromBt(b->getWorldTransform().getRotation());
    // Bullet's origin is the centre of mass; the rotated offset is taken off to get the object's
    // position.
    return FromBt(b->getWorldTransform().getOrigin()) - r * impl_->comLocal;
  }
  return transform().position();
}
Quaternion Rigidbody::rotation() const {
  if (btRigidBody* b = Live(impl_)) return FromBt(b->getWorldTransform().getRotation());
  return transform().rotation();
}
Vector3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* b = Live(impl_)) return FromBt(b->getWorldTransform().getOrigin());
  return transform().position();
}

// Forces add up until the next step uses them, whereas impulses change the velocity at once.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  btRigidBody* b = Live(impl_);
  if (!b || isKinematic_) return;
  btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(v); break;
    // Dividing by the inverse mass multiplies by the mass, so the mass cancels out: for a mass of
    // 2, an acceleration of 3 becomes a force of 3 / 0.5 = 6.
    case ForceMode::Acceleration: b->applyCentralForce(v / b->getInvMass()); break;
    case ForceMode::Impulse: b->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(v / b->getInvMass()); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
  btRigidBody* b = Live(impl_);
  if (!b || isKinematic_) return;
  btVector3 v = ToBt(f);
  // The lever arm is measured from the centre of mass, so a point there gives no spin.
  btVector3 rel = ToBt(p) - b->getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force: b->applyForce(v, rel); break;
    case ForceMode::Acceleration: b->applyForce(v / b->getInvMass(), rel); break;
    case ForceMode::Impulse: b->applyImpulse(v, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(v / b->getInvMass(), rel); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  btRigidBody* b = Live(impl_);
  if (!b || isKinematic_) return;
  btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(v); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
    case ForceMode::Acceleration: {
      // The world-space inertia tensor plays the part of mass here: the torque it yields gives the
      // wanted angular acceleration whatever the body's shape.
      btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
      b->applyTorque(inertia * v);
      break;
    }
    case ForceMode::VelocityChange:
      // Written straight to the velocity, so the angular factor is applied by hand to keep frozen
      // axes still.
      b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vector3 com = worldCenterOfMass();
  float dist = Vector3::Distance(com, position);
  if (radius > 0 && dist > radius) return;
  // Falls off in a straight line to zero at the rim: radius 10 and distance 4 give 0.6, so a force
  // of 100 acts as 60. A radius of 0 or less means no limit and no falloff.
  float scale = radius > 0 ? 1.0f - dist / radius : 1.0f;
  // Lowering the origin tilts the push upwards; the falloff above still uses the real distance.
  Vector3 origin = position - Vector3::up() * upwardsModifier;
  Vector3 dir = (com - origin).normalized();
  // A body exactly at the origin has no direction away from it, so it is pushed up.
  if (dir == Vector3::zero()) dir = Vector3::up();
  AddForce(dir * (force * scale), mode);
}

void Rigidbody::MovePosition(Vector3 p) {
  if (!impl_) {
    transform().setPosition(p);
    return;
  }
  if (isKinematic_) {
    // Stored as a target that syncBody hands to Bullet as motion and writeBack clears after the
    // step. Of several calls before a step, the last one counts.
    impl_->hasMovePos = true;
    impl_->movePos = p;
  } else {
    transform().setPosition(p);  // the next step places the body there
  }
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!impl_) {
    transform().setRotation(q);
    return;
  }
  if (isKinematic_) {
    impl_->hasMoveRot = true;
    // Normalized here because the target goes into the body's pose without passing through the
    // transform first.
    impl_->moveRot = q.normalized();
  } else {
    transform().setRotation(q);
  }
}

void Rigidbody::Sleep() {
  btRigidBody* b = Live(impl_);
  if (!b || isKinematic_) return;
  // Cleared so that the body starts from rest when something wakes it.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Live(impl_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = Live(impl_);
  // Kinematic bodies never report sleep, as they are kept active.
  return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Fields(FieldVisitor& v) {
  v("mass", mass_);
  v("drag", drag_);
  v("angularDrag", angularDrag_);
  v("useGravity", useGravity_);
  v("isKinematic", isKinematic_);
  v("constraints", constraints_);
  v("collisionDetectionMode", detection_);
  v("sleepThreshold", sleepThreshold_);
  // These are the stored velocities, as last set or saved, and not read from the Bullet body.
  v("velocity", velocity_);
  v("angularVelocity", angularVelocity_);
}

}  // namespace platform
