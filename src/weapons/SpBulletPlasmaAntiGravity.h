// SpBulletPlasmaAntiGravity: a rising field that lifts what is inside it and
// holds robots stunned while it lasts. When it ends, the bodies it stunned wake
// and what it switched off is switched on again.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace platform

namespace game {

class HumanoidDamageSys;

class SpBulletPlasmaAntiGravity : public platform::Component {
  HC_COMPONENT(SpBulletPlasmaAntiGravity, platform::Component)

  float durationSec = 5;
  float gravityForce = 70;  // not used
  platform::Ref<platform::AudioSource> audioSource;
  float bulletTravelDistance = 0;

  static void Register(platform::TypeBuilder<SpBulletPlasmaAntiGravity>& t);
  void Start() override;
  void LateUpdate() override;
  void OnTriggerStay(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

  void SetBulletTravelDistance(float distance) { bulletTravelDistance = distance; }
  // Wakes the stunned bodies and restores the switched-off parts.
  void ReleaseAll();

  platform::Routine EndRoutine(float seconds);

 private:
  void followListener();
  std::vector<platform::Ref<HumanoidDamageSys>> stunned_;
  std::vector<platform::Ref<platform::Animator>> animatorsOff_;
  std::vector<platform::Ref<platform::NavAgent>> agentsOff_;
};

}  // namespace game
