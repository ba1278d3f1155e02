// MotorcyclePhysics: side-wheel radii, the upright torque in the air and the
// steer limit.
#include "vehicles/MotorcyclePhysics.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "vehicles/VehicleCFInput.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(MotorcyclePhysics)

float MotorcyclePhysics::SteerLimit(float speed, float handbrake) {
  // The handbrake limit replaces the speed formula rather than capping it: at speed 20 it gives
  // 16, where the line below would give 7.
  if (handbrake > 0.1f && speed > 10) return 16;
  // Speed 10 gives 33 - 13 = 20. From about 24.6 upward the cap of 32 leaves 1 degree, so the
  // steering does not close completely.
  return 33 - std::min(1.3f * speed, 32.0f);
}

void MotorcyclePhysics::SideWheelRadii(float s, float dt, float restL, float restR, float& left, float& right) {
  if (s < 0) {
    // The divisor of 1.1 keeps the radius above zero at full steer: a rest radius of 0.3 with s =
    // -1 gives about 0.027.
    left = restL + s * restL / 1.1f;
    right = Mathf::Lerp(right, restR, Mathf::Clamp01(4 * dt));
  } else {
    left = Mathf::Lerp(left, restL, Mathf::Clamp01(dt));
  }
  // `left` and `right` carry the current radii in and the new ones out. While steering, the wheel
  // that is not shrunk eases back through both blocks, at 4 * dt and at dt; with s = 0 both wheels
  // ease back at dt alone.
  if (s > 0) {
    right = restR + s * restR / -1.1f;
    left = Mathf::Lerp(left, restL, Mathf::Clamp01(4 * dt));
  } else {
    right = Mathf::Lerp(right, restR, Mathf::Clamp01(dt));
  }
}

void MotorcyclePhysics::Start() {
  controller_ = GetComponent<VehicleController>();
  input_ = GetComponent<VehicleCFInput>();
  body_ = GetComponent<Rigidbody>();
  // The rest radii must be read before Update first changes the wheels, because the later radii
  // are worked out from them.
  if (VehicleWheel* l = sideWheel_L.get()) radiusL = l->radius();
  if (VehicleWheel* r = sideWheel_R.get()) radiusR = r->radius();
  leanAngle = transform().eulerAngles().z;
  lerpRotationUpright = transform().rotation();
}

void MotorcyclePhysics::Update() {
  VehicleController* c = controller_.get();
  VehicleCFInput* input = input_.get();
  VehicleWheel* l = sideWheel_L.get();
  VehicleWheel* r = sideWheel_R.get();
  if (!c || !input || !input->isEngineON || !l || !r) return;
  float left = l->radius(), right = r->radius();
  SideWheelRadii(c->steerInput(), Time::deltaTime(), radiusL, radiusR, left, right);
  l->setRadius(left);
  r->setRadius(right);
  if (c->groundedWheelCount() == 0) {
    if (Rigidbody* rb = body_.get()) {
      // The vector part of the rotation is as long as the sine of half its angle. With forward
      // level, 90 degrees from up, the torque is about 0.71 * 50 = 35, and it fades as forward
      // nears up.
      const Quaternion q = Quaternion::FromToRotation(transform().forward(), Vector3(0, 1, 0));
      rb->AddTorque(Vector3(q.x, q.y, q.z) * kUprightTorque);
    }
  } else {
    lerpRotationUpright = transform().rotation();
  }
}

void MotorcyclePhysics::LateUpdate() {
  VehicleController* c = controller_.get();
  Rigidbody* rb = body_.get();
  if (!c || !rb) return;
  // Rewritten on each call, so a limit set elsewhere lasts no longer than until the next
  // LateUpdate.
  c->maxSteerAngle = SteerLimit(rb->velocity().magnitude(), c->handbrakeInput());
}

void MotorcyclePhysics::Fields(FieldVisitor& v) {
  v("sideWheel_L", sideWheel_L);
  v("sideWheel_R", sideWheel_R);
  v("radiusL", radiusL);
  v("radiusR", radiusR);
  v("leanAngle", leanAngle);
  v("lerpRotationUpright", lerpRotationUpright);
}

}  // namespace game
