// SpBulletElectroStun: an electric charge that stuns the first living body it
// reaches, rides on its torso for its duration and then lets it wake.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace game {

class HumanoidDamageSys;
class LifeSys;

class SpBulletElectroStun : public platform::Component {
  HC_COMPONENT(SpBulletElectroStun, platform::Component)

  enum class ElectroStunType { Timed = 0, Perma = 1, Freeze = 2 };

  float durationSec = 20;
  bool destroyWhenNoHit = true;
  ElectroStunType stunType = ElectroStunType::Timed;
  float updateTimer = 0;
  bool isTriggered = false;
  float remainingTime = 0;
  platform::Ref<HumanoidDamageSys> damageSys;
  platform::Ref<LifeSys> bodyLife;
  float bulletTravelDistance = 0;

  static void Register(platform::TypeBuilder<SpBulletElectroStun>& t);
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

  void SetBulletTravelDistance(float distance) { bulletTravelDistance = distance; }
  // Restarts the countdown with a new duration.
  void ReadyToStop(float seconds);
  float GetRemainingTime() const { return remainingTime; }

  platform::Routine DestroyWhenNoHit(float seconds);

 private:
  bool finished_ = false;
};

}  // namespace game
