// TurretDriver: a scripted stand-in for the robots' turret control in the
// bundled scene, until the robots drive their mounts: it raises the mount's
// guns, aims them at a target, fires one burst, resets and stands them down.
// Times are game seconds since the driver started.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {
class LaserTargetPointer;
class MountedWeapon;
}  // namespace game

namespace app {

class TurretDriver : public platform::Component {
  HC_COMPONENT(TurretDriver, platform::Component)
  platform::Ref<game::MountedWeapon> mount;
  platform::Ref<game::LaserTargetPointer> laser;
  platform::Ref<platform::Transform> target;
  float activateAt = 3;
  float burstAt = 5;
  float burstSeconds = 1;  // the slowest gun's charge time is added, as the robots do
  float deactivateAt = 12;

  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  enum class Step { Waiting, Raised, Firing, Reset, Lowered };
  void fire(game::MountedWeapon& m);
  Step step_ = Step::Waiting;
  bool readyLogged_ = false;
  float started_ = 0;
};

}  // namespace app
