// Wheel settings and the read-outs the vehicle writes after each physics step.
#include "platform/vehicle/VehicleWheel.h"

#include <algorithm>
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace platform {

// Holds one wheel's tuning values and stores its suspension position as the local height of its
// own object. There is no separate field for that height, so moving the object also moves the
// mount. The controller is a friend and can write the private read-outs directly.
HC_REGISTER_COMPONENT(VehicleWheel)

void VehicleWheel::setRadius(float r) { radius_ = std::max(0.01f, r); }

float VehicleWheel::suspensionPosition() const { return transform().localPosition().y; }

void VehicleWheel::setSuspensionPosition(float localY) {
  // The whole position is read first so that x and z survive the write.
  Vector3 p = transform().localPosition();
  p.y = localY;
  transform().setLocalPosition(p);
}

void VehicleWheel::Fields(FieldVisitor& v) {
  v("radius", radius_);
  v("suspensionRestLength", suspensionRestLength);
  v("suspensionStiffness", suspensionStiffness);
  v("suspensionDamping", suspensionDamping);
  v("maxSuspensionForce", maxSuspensionForce);
  v("frictionSlip", frictionSlip);
  v("steers", steers);
  v("driven", driven);
  v("handbrake", handbrake);
}

}  // namespace platform
