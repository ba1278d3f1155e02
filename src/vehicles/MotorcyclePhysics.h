// MotorcyclePhysics: keeps the two-wheeled motorcycle upright with two side
// wheels whose radii follow the steering, rights it in the air, and narrows
// its steering with speed.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"

namespace platform {
class Rigidbody;
class VehicleController;
class VehicleWheel;
}

namespace game {

class VehicleCFInput;

class MotorcyclePhysics : public platform::Component {
  HC_COMPONENT(MotorcyclePhysics, platform::Component)

  static constexpr float kUprightTorque = 50.0f;

  platform::Ref<platform::VehicleWheel> sideWheel_L;
  platform::Ref<platform::VehicleWheel> sideWheel_R;
  float radiusL = 0;
  float radiusR = 0;
  float leanAngle = 0;
  platform::Quaternion lerpRotationUpright;

  // The steer limit in degrees for a rigid-body speed and handbrake input.
  static float SteerLimit(float speed, float handbrake);
  // The side wheels' radii after one frame of steering `s` (-1..1).
  static void SideWheelRadii(float s, float dt, float restL, float restR, float& left, float& right);

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  platform::Ref<platform::VehicleController> controller_;
  platform::Ref<VehicleCFInput> input_;
  platform::Ref<platform::Rigidbody> body_;
};

}  // namespace game
