// WeaponAnimations: a gun's own clips: a firing clip whose speed spins up with
// the charge and runs down after release, and a recoil clip.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class Animation;
}

namespace game {

class WeaponType;

class WeaponAnimations : public platform::Component {
  HC_COMPONENT(WeaponAnimations, platform::Component)

  std::string shootAnim;   // clip names of the clip player; empty = none
  std::string recoilAnim;
  platform::Ref<platform::Animation> anim;
  platform::Ref<WeaponType> weaponType;
  bool isShooting = false;
  float shootAnimSpeed = 1;
  float timeCount = 0;
  bool isActive = false;
  bool isMount = false;  // no firing clip: only the firing flag takes part

  void Awake() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

  void PlayShootingAnim();
  void StopShootAnim();
  void PlayRecoilAnim();
  void StopAnimations();

 private:
  void applySpeed();
};

}  // namespace game
