// Follow camera placement after each frame.
#include "platform/vehicle/VehicleFollowCamera.h"

#include <cmath>
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleSystem.h"

namespace platform {

// Moves its own transform to follow a target whenever Place is called. The component joins
// VehicleSystem's camera list when enabled and leaves it when disabled, and that system calls
// Place in its late update. placed_ records whether an earlier position exists to ease from.
HC_REGISTER_COMPONENT(VehicleFollowCamera)

void VehicleFollowCamera::Fields(FieldVisitor& v) {
  v("mode", mode);
  v("target", target);
  v("distance", distance);
  v("height", height);
  v("lookHeight", lookHeight);
  v("followDamping", followDamping);
}

void VehicleFollowCamera::OnEnable() {
  // Makes the next driving placement jump to the goal instead of gliding in from an old position.
  placed_ = false;
  if (VehicleSystem* s = VehicleSystem::current()) s->add(*this);
}

void VehicleFollowCamera::OnDisable() {
  if (VehicleSystem* s = VehicleSystem::current()) s->remove(*this);
}

void VehicleFollowCamera::Place(float dt) {
  const Transform* t = target.get();
  if (!t || !isActiveAndEnabled()) return;
  // Only the yaw is kept, so a pitching or rolling target does not tilt the rig or swing its
  // offset.
  const float yaw = t->eulerAngles().y;
  const Quaternion heading = Quaternion::Euler(0, yaw, 0);
  Transform& self = transform();
  if (mode != kDrivingMode) {
    self.SetPositionAndRotation(t->position() + Vector3(0, height, 0), heading);
    placed_ = true;
    return;
  }
  const Vector3 goal = t->position() + heading * Vector3(0, height, -distance);
  Vector3 pos = goal;
  // 4.60517 is ln 100, so followDamping is the time in which 99% of the gap closes. With 0.2 s,
  // one step of 0.1 s closes 90% and a second leaves 1%, the same as a single 0.2 s step.
  if (placed_ && followDamping > 0 && dt > 0)
    pos = Vector3::LerpUnclamped(self.position(), goal, 1.0f - std::exp(-4.60517f * dt / followDamping));
  const Vector3 look = t->position() + Vector3(0, lookHeight, 0) - pos;
  // A camera sitting on its look point has no direction to face, so the target's heading is used.
  self.SetPositionAndRotation(pos, look.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look) : heading);
  placed_ = true;
}

}  // namespace platform
