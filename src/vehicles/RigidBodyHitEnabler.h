// RigidBodyHitEnabler: puts a resting vehicle or large object to sleep by
// making its rigid body kinematic, saves a vehicle's pose when it comes to
// rest, and removes and restores the body with its first mass and drags.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class Rigidbody;
}

namespace game {

class RigidBodyHitEnabler : public platform::Component {
  HC_COMPONENT(RigidBodyHitEnabler, platform::Component)

  static constexpr float kCheckSeconds = 2.0f;  // real time between rest checks
  static constexpr float kRestSpeed = 0.1f;

  platform::Vector3 rB_massDragAngularDrag{1, 0, 0.05f};  // mass, drag, angular drag at creation
  float updateTimer = 0;
  bool initialize = false;

  void RemoveRigidBody();
  void RestoreRigidBody();
  void ChangeDrag(float drag, float angularDrag);
  void EnableHitSoundsForInactiveVehicles();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<RigidBodyHitEnabler>& t);

  platform::Routine RestoreNextFrame();

 private:
  void restCheck();
  platform::Rigidbody* liveBody() const;
  platform::Ref<platform::Rigidbody> removed_;  // destroyed at the end of this frame
};

}  // namespace game
