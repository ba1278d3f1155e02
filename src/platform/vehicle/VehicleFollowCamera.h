// The vehicle's follow camera rig: its object chases the target from behind
// while driving (mode 2) and sits on the target's pivot, turned with its
// heading, in the other modes (the game turns the camera under it to aim).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class VehicleFollowCamera : public Component {
  HC_COMPONENT(VehicleFollowCamera, Component)

  static constexpr int kDrivingMode = 2;

  int mode = kDrivingMode;
  Ref<Transform> target;
  float distance = 6.0f;      // behind the target while driving
  float height = 2.0f;        // above the target
  float lookHeight = 1.0f;    // point above the target looked at while driving
  float followDamping = 0.2f; // seconds to catch up with the chase position

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Place(float dt);

 private:
  bool placed_ = false;
};

}  // namespace platform
