// VehicleHitAndRunCollissions: a trigger a vehicle carries that knocks bodies
// into ragdoll when the vehicle runs into them fast enough, and wakes the
// sleeping bodies, limbs and props it touches so the vehicle pushes them.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Rigidbody;
}

namespace game {

class VehicleCFInput;
class VehiclePedCFinput;

class VehicleHitAndRunCollissions : public platform::Component {
  HC_COMPONENT(VehicleHitAndRunCollissions, platform::Component)

  static constexpr float kWakeGateSeconds = 0.5f;
  static constexpr float kWakeObjectSpeed = 13.0f;  // gameplay speed that wakes plain objects

  int hitSpeed = 48;
  platform::Ref<VehicleCFInput> vehicleCF;
  platform::Ref<VehiclePedCFinput> vehiclePedCF;  // the walker's, when this trigger is on one
  bool bypassUpdateTimer = false;
  std::vector<std::string> exemptedNames;  // our own copy of the caller's list
  float updateTimerKinematicCheck = 0;

  // Whether a wheeled vehicle at this gameplay speed knocks a body over.
  bool KnocksOver(float gameplaySpeed) const { return gameplaySpeed >= static_cast<float>(hitSpeed); }

  void EnableCollider(bool enable);
  void EnableColliderFastWithExemption(bool enable, const std::vector<std::string>& exemptNames);
  void CheckForKinematicBodiesNow();

  void Awake() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void setCollider(bool enable);
  platform::GameObject& ownRoot() const;
  bool isExempt(const platform::GameObject& root) const;
  void wake(platform::Rigidbody& rb) const;
  void wakeCheck(platform::Collider& other);
};

}  // namespace game
