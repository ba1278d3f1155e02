// Joints between this object's rigid body and a connected one (or the world):
// character joints for ragdolls and configurable/fixed joints, each reporting the
// force and torque it applied in the last step.
#pragma once
#include <memory>
#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

namespace detail {
struct JointImpl;
}
class Rigidbody;

enum class JointMotion { Locked = 0, Limited = 1, Free = 2 };

// Allowed motion in the joint frame (x = axis, y = secondary axis, z = their cross product).
struct JointLimits {
  JointMotion linear[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
  float linearLimit = 0;  // metres, for limited linear axes
  JointMotion angular[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
  float low[3] = {0, 0, 0};  // degrees, for limited angular axes
  float high[3] = {0, 0, 0};
};

class Joint : public Component {
  HC_COMPONENT(Joint, Component)
  Joint();
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(Rigidbody* b) { connectedBody_ = Ref<Rigidbody>(b); changed(); }
  Vector3 anchor() const { return anchor_; }  // in this object's space
  void setAnchor(Vector3 a) { anchor_ = a; changed(); }
  Vector3 axis() const { return axis_; }
  void setAxis(Vector3 a) { axis_ = a; changed(); }
  Vector3 secondaryAxis() const { return secondaryAxis_; }
  void setSecondaryAxis(Vector3 a) { secondaryAxis_ = a; changed(); }
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool e) { enableCollision_ = e; changed(); }
  bool enablePreprocessing() const { return enablePreprocessing_; }
  void setEnablePreprocessing(bool e) { enablePreprocessing_ = e; }

  // What the joint applied to this body in the last step.
  Vector3 currentForce() const;
  Vector3 currentTorque() const;

  virtual JointLimits limits() const = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

  detail::JointImpl* impl() const { return impl_.get(); }
  std::unique_ptr<detail::JointImpl>& implSlot() { return impl_; }

 protected:
  void changed();  // rebuilt before the next step

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 axis_{1, 0, 0};
  Vector3 secondaryAxis_{0, 1, 0};
  bool enableCollision_ = false;
  bool enablePreprocessing_ = true;

 private:
  std::unique_ptr<detail::JointImpl> impl_;
};

// Twist about `axis` between the low and high limits, swing about the secondary
// axis (swing 1) and the third axis (swing 2) within symmetric limits.
class CharacterJoint : public Joint {
  HC_COMPONENT(CharacterJoint, Joint)
  float lowTwistLimit() const { return lowTwist_; }
  void setLowTwistLimit(float d) { lowTwist_ = d; changed(); }
  float highTwistLimit() const { return highTwist_; }
  void setHighTwistLimit(float d) { highTwist_ = d; changed(); }
  float swing1Limit() const { return swing1_; }
  void setSwing1Limit(float d) { swing1_ = d; changed(); }
  float swing2Limit() const { return swing2_; }
  void setSwing2Limit(float d) { swing2_ = d; changed(); }
  // The secondary axis under its ragdoll name.
  Vector3 swingAxis() const { return secondaryAxis_; }
  void setSwingAxis(Vector3 a) { setSecondaryAxis(a); }

  JointLimits limits() const override;
  void Fields(FieldVisitor& v) override;

 private:
  float lowTwist_ = -20;
  float highTwist_ = 70;
  float swing1_ = 40;
  float swing2_ = 40;
};

class ConfigurableJoint : public Joint {
  HC_COMPONENT(ConfigurableJoint, Joint)
  JointMotion xMotion = JointMotion::Free, yMotion = JointMotion::Free, zMotion = JointMotion::Free;
  JointMotion angularXMotion = JointMotion::Free, angularYMotion = JointMotion::Free,
              angularZMotion = JointMotion::Free;
  float linearLimit = 0;
  float lowAngularXLimit = 0, highAngularXLimit = 0;
  float angularYLimit = 0, angularZLimit = 0;
  // Call after changing the public settings above at run time.
  void Apply() { changed(); }

  JointLimits limits() const override;
  void Fields(FieldVisitor& v) override;
};

// Holds the two bodies in their relative pose.
class FixedJoint : public Joint {
  HC_COMPONENT(FixedJoint, Joint)
  JointLimits limits() const override { return {}; }
};

}  // namespace platform
