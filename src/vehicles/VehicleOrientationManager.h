// VehicleOrientationManager: tells a vehicle on its side or roof.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace game {

// VehicleOrientationManager: tells a vehicle on its side or roof (immobile:
// offered the pull-up instead of the drive).
class VehicleOrientationManager : public platform::Component {
  HC_COMPONENT(VehicleOrientationManager, platform::Component)

  static constexpr float kCheckSeconds = 1.0f;
  static constexpr float kUpsideDownRoll = 60.0f;  // degrees, exclusive

  std::vector<platform::Ref<platform::Collider>> pullUpColliders;
  std::vector<platform::Ref<platform::Collider>> driveInteractColliders;
  bool isUpsideDown = false;
  float updateTimer = 0;

  // Roll from the rotation's z angle (any range), taken in -180..180.
  static bool IsRolledOver(float zDegrees);
  bool IsVechlcleUnableToMove() const;

  void Awake() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  static void enableSet(std::vector<platform::Ref<platform::Collider>>& set, bool enable);
};

}  // namespace game
