// Rigidbody: puts its object (and the colliders on it and on children without a
// body of their own) under simulation. Settings may change at any time.
#pragma once
#include <memory>
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

namespace detail {
struct BodyImpl;
}

class Rigidbody : public Component {
  HC_COMPONENT(Rigidbody, Component)
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float m);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool g);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool k);
  int constraints() const { return constraints_; }  // RigidbodyConstraints bits
  void setConstraints(int c);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void setCollisionDetectionMode(CollisionDetectionMode m);
  // Mass-normalised kinetic energy below which the body may sleep.
  float sleepThreshold() const { return sleepThreshold_; }
  void setSleepThreshold(float t);

  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vector3 w);
  Vector3 position() const;        // of the object, as simulated
  Quaternion rotation() const;
  Vector3 worldCenterOfMass() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // Pushes away from `position`, fading linearly to nothing at `radius` (0: no fading);
  // the push origin is lowered by `upwardsModifier` to lift the body.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // Kinematic bodies travel there in the next step; dynamic ones are placed at once.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

  detail::BodyImpl* impl() const { return impl_.get(); }
  std::unique_ptr<detail::BodyImpl>& implSlot() { return impl_; }

 private:
  void settingsChanged();
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = 0;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
  float sleepThreshold_ = 0.005f;
  Vector3 velocity_;         // kept while the body is not in the world
  Vector3 angularVelocity_;
  std::unique_ptr<detail::BodyImpl> impl_;
};

}  // namespace platform
