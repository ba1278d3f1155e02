// VehicleImpacts: spark effects where the vehicle's body hits or scrapes
// along something, fed by the vehicle controller's impact events.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class VehicleController;
class Animator;
}

namespace game {

class VehicleImpacts : public platform::Component {
  HC_COMPONENT(VehicleImpacts, platform::Component)

  std::string impactSoftSparkEffect;  // templates
  std::string impactHardSparkEffect;
  std::string dragSparkEffect;

  void PlaySoftImpactEffect(platform::Vector3 position);
  void PlayHardImpactEffect(platform::Vector3 position);
  void PlayDragEffect(platform::Vector3 position);

  void OnEnable() override;
  void OnDisable() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void spawn(const std::string& effect, platform::Vector3 at);
  platform::Ref<platform::VehicleController> controller_;
  int listener_ = 0;
};

// VehicleWallCollisions: a trigger that fires the root animator's trigger
// while it rubs against the default layer (a walker's legs on a wall).
class VehicleWallCollisions : public platform::Component {
  HC_COMPONENT(VehicleWallCollisions, platform::Component)

  std::string animTriggerName = "trigger";

  void Start() override;
  void OnTriggerStay(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  platform::Ref<platform::Animator> animator_;
};

}  // namespace game
