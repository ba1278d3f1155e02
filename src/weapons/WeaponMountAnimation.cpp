// WeaponMountAnimation: each clip plays once per switch; a switch to the state
// the mount is already in does nothing.
#include "weapons/WeaponMountAnimation.h"

#include "platform/anim/Animation.h"
#include "platform/core/Fields.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(WeaponMountAnimation)

void WeaponMountAnimation::Awake() { anim = GetComponent<Animation>(); }

void WeaponMountAnimation::play(const std::string& clip) {
  Animation* a = anim.get();
  if (a && !a->IsPlaying(clip)) a->Play(clip);
}

void WeaponMountAnimation::PlayActivateAnim() {
  if (isActive || !gameObject().activeInHierarchy() || activateAnim.empty()) return;
  play(activateAnim);
  isActive = true;
}

void WeaponMountAnimation::PlayDeActivateAnim() {
  if (!isActive || !gameObject().activeInHierarchy() || deactivateAnim.empty()) return;
  play(deactivateAnim);
  isActive = false;
}

void WeaponMountAnimation::Fields(FieldVisitor& v) {
  v("activateAnim", activateAnim);
  v("deactivateAnim", deactivateAnim);
  v("isActive", isActive);
  v("anim", anim);
}

}  // namespace game
