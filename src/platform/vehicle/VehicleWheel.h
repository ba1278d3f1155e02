// One wheel of a raycast vehicle, on a child of the vehicle. The object marks
// the suspension's mount point; its local height is the suspension position.
#pragma once
#include "platform/core/Component.h"

namespace platform {

class VehicleController;

class VehicleWheel : public Component {
  HC_COMPONENT(VehicleWheel, Component)

  float suspensionRestLength = 0.3f;  // m below the mount at rest
  float suspensionStiffness = 30.0f;  // per unit of chassis mass
  float suspensionDamping = 4.0f;
  float maxSuspensionForce = 50000.0f;  // N
  float frictionSlip = 2.0f;
  bool steers = false;
  bool driven = false;
  bool handbrake = false;  // held by the handbrake input

  float radius() const { return radius_; }
  void setRadius(float r);
  // The mount's local height on the vehicle.
  float suspensionPosition() const;
  void setSuspensionPosition(float localY);

  bool isGrounded() const { return grounded_; }
  float rotation() const { return rotation_; }  // angular position, radians
  float rpm() const { return rpm_; }

  void Fields(FieldVisitor& v) override;

 private:
  friend class VehicleController;
  float radius_ = 0.35f;
  bool grounded_ = false;
  float rotation_ = 0;
  float rpm_ = 0;
};

}  // namespace platform
