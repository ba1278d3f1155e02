// WeaponMountAnimation: a mount's own activate and deactivate clips.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animation;
}

namespace game {

class WeaponMountAnimation : public platform::Component {
  HC_COMPONENT(WeaponMountAnimation, platform::Component)

  std::string activateAnim, deactivateAnim;  // clip names; empty = none
  bool isActive = false;
  platform::Ref<platform::Animation> anim;

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;

  void PlayActivateAnim();
  void PlayDeActivateAnim();

 private:
  void play(const std::string& clip);
};

}  // namespace game
