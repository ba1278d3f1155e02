// WalkerTesting: a rig that seats a pilot in the walker and takes it out again
// at set times, with the calls the player's entry and exit make, in their order.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class VehiclePedCFinput;

class WalkerTesting : public platform::Component {
  HC_COMPONENT(WalkerTesting, platform::Component)

  static constexpr float kResetDriverSeconds = 2;

  platform::Ref<VehiclePedCFinput> walker;
  platform::Ref<platform::GameObject> pilot;
  float enterAt = 0;  // seconds of game time after start; 0 or less: never
  float exitAt = 0;   // 0 or less: stays in

  void Enter();
  void Exit();

  void Start() override;
  void Fields(platform::FieldVisitor& v) override;

  platform::Routine PilotRoutine();
};

}  // namespace game
