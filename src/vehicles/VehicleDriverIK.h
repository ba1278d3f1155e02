// VehicleDriverIK: keeps the driver's hands on the steering handles while the
// engine runs. The hands are placed through the driver's PlayerIKMechanics;
// a driver without one only has the component switched with it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class VehicleController;
}

namespace game {

class VehicleCFInput;

class VehicleDriverIK : public platform::Component {
  HC_COMPONENT(VehicleDriverIK, platform::Component)

  static constexpr float kReleaseSeconds = 0.5f;  // real time the hands stay released

  platform::Ref<platform::Transform> handLeftTarget;
  platform::Ref<platform::Transform> handRightTarget;
  platform::Ref<platform::Transform> feetLeftTarget;  // carried, not used
  platform::Ref<platform::Transform> feetRightTarget;
  platform::Ref<VehicleCFInput> vehCFInput;
  platform::Ref<platform::GameObject> driver;  // whose hands are held, while driving

  void EnableDriverIK(bool enable, platform::GameObject* newDriver);

  void Awake() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
};

// VehicleCopyWheelRotation: turns a part (a chain wheel) with a wheel of the
// vehicle, geared down by `rotationDivider`.
class VehicleCopyWheelRotation : public platform::Component {
  HC_COMPONENT(VehicleCopyWheelRotation, platform::Component)

  platform::Ref<platform::Transform> toRotate;
  platform::Ref<platform::VehicleController> vehController;
  int wheelIndex = 0;
  float rotationDivider = 6;

  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
