// VehicleTesting: a rig that puts a driver into a vehicle and takes it out
// again at set times, with the same calls in the same order as the player's
// entry and exit, and optionally fires a test gun for a while first.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class VehicleCFInput;
class WeaponTesting;

class VehicleTesting : public platform::Component {
  HC_COMPONENT(VehicleTesting, platform::Component)

  static constexpr float kEnterSeconds = 1.0f;  // the enter animation's length

  platform::Ref<VehicleCFInput> vehicle;
  platform::Ref<platform::GameObject> driver;
  platform::Ref<WeaponTesting> testGun;  // optional
  float shootFrom = 0;                   // seconds of game time after start
  float shootUntil = 0;
  float enterAt = 0;  // 0 or less: never
  float exitAt = 0;   // 0 or less: stays in

  void Enter();
  void Exit();

  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<VehicleTesting>& t);

  platform::Routine ShootRoutine();
  platform::Routine DriveRoutine();
  platform::Routine FinishEnter();
};

}  // namespace game
