// Joints: settings, limits per kind, and the measured force and torque.
#include "platform/physics/Joint.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Hands joint components to the physics world when they are enabled and takes them back when they
// are disabled or destroyed. Each kind reduces its settings to a JointLimits, with low and high
// angles per axis, so the rest of the physics code needs no knowledge of the kinds. Setting
// changes on a live joint are reported to the world, and the measured force and torque are read
// back from the JointImpl.
HC_REGISTER_COMPONENT(Joint)
HC_REGISTER_COMPONENT(CharacterJoint)
HC_REGISTER_COMPONENT(ConfigurableJoint)
HC_REGISTER_COMPONENT(FixedJoint)

Joint::Joint() = default;

// The engine or its physics module may already be gone at shutdown, hence both checks.
Joint::~Joint() {
  if (impl_ && Engine::hasCurrent())
    if (auto* w = Engine::current().module<PhysicsWorld>()) w->removeJoint(*this);
}

// A joint always works on a body of its own object.
void Joint::Awake() {
  if (!GetComponent<Rigidbody>()) gameObject().AddComponent<Rigidbody>();
}

void Joint::OnEnable() { PhysicsWorld::current().addJoint(*this); }
void Joint::OnDisable() { PhysicsWorld::current().removeJoint(*this); }

// A joint without an impl has nothing to rebuild, so the call does nothing.
void Joint::changed() {
  if (impl_) PhysicsWorld::current().jointChanged(*this);
}

// Zero until a Bullet constraint exists, so callers need no check of their own.
Vector3 Joint::currentForce() const {
  return impl_ && impl_->constraint ? impl_->force : Vector3::zero();
}

Vector3 Joint::currentTorque() const {
  return impl_ && impl_->constraint ? impl_->torque : Vector3::zero();
}

void Joint::Fields(FieldVisitor& v) {
  v("connectedBody", connectedBody_);
  v("anchor", anchor_);
  v("axis", axis_);
  v("secondaryAxis", secondaryAxis_);
  v("enableCollision", enableCollision_);
  v("enablePreprocessing", enablePreprocessing_);
}

// The linear axes keep their default of Locked, so only rotation is allowed. Twist has separate
// ends, while a swing of 40 becomes the range -40 to 40.
JointLimits CharacterJoint::limits() const {
  JointLimits l;
  for (auto& a : l.angular) a = JointMotion::Limited;
  l.low[0] = lowTwist_;
  l.high[0] = highTwist_;
  l.low[1] = -swing1_;
  l.high[1] = swing1_;
  l.low[2] = -swing2_;
  l.high[2] = swing2_;
  return l;
}

void CharacterJoint::Fields(FieldVisitor& v) {
  Joint::Fields(v);
  v("lowTwistLimit", lowTwist_);
  v("highTwistLimit", highTwist_);
  v("swing1Limit", swing1_);
  v("swing2Limit", swing2_);
}

// Only the x axis has separate low and high angles; a y or z limit of 30 becomes -30 to 30. Angles
// are copied whatever the motion mode, as JointLimits applies them to limited axes only.
JointLimits ConfigurableJoint::limits() const {
  JointLimits l;
  l.linear[0] = xMotion;
  l.linear[1] = yMotion;
  l.linear[2] = zMotion;
  l.linearLimit = linearLimit;
  l.angular[0] = angularXMotion;
  l.angular[1] = angularYMotion;
  l.angular[2] = angularZMotion;
  l.low[0] = lowAngularXLimit;
  l.high[0] = highAngularXLimit;
  l.low[1] = -angularYLimit;
  l.high[1] = angularYLimit;
  l.low[2] = -angularZLimit;
  l.high[2] = angularZLimit;
  return l;
}

void ConfigurableJoint::Fields(FieldVisitor& v) {
  Joint::Fields(v);
  v("xMotion", xMotion);
  v("yMotion", yMotion);
  v("zMotion", zMotion);
  v("angularXMotion", angularXMotion);
  v("angularYMotion", angularYMotion);
  v("angularZMotion", angularZMotion);
  v("linearLimit", linearLimit);
  v("lowAngularXLimit", lowAngularXLimit);
  v("highAngularXLimit", highAngularXLimit);
  v("angularYLimit", angularYLimit);
  v("angularZLimit", angularZLimit);
}

}  // namespace platform
