// VehicleAdjSuspension: raises the wheels to the driving height when the
// engine starts and lowers them to the rest height when it stops.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class VehicleAdjSuspension : public platform::Component {
  HC_COMPONENT(VehicleAdjSuspension, platform::Component)

  std::vector<platform::Ref<platform::Transform>> wheelColliders;
  float restYPos = 2;
  float activeYPos = 1;
  std::string suspenssionUpSound;    // clips
  std::string suspenssionDownSound;
  bool isActive = false;
  float currentYPos = 2;  // the height the wheels move toward

  void SetActiveHeight();
  void SetRestHeight();
  void SetAsActive(bool active) { isActive = active; }

  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<VehicleAdjSuspension>& t);

  platform::Routine PlayRestSoundDelay(float seconds);
};

}  // namespace game
