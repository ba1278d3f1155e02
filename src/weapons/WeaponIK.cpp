// WeaponIK: the hand work of each frame. The player's IK rig that carries it out
// belongs to the player's body; until a holder offers one, nothing moves.
#include "weapons/WeaponIK.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(WeaponIK)

WeaponIK::HandWork WeaponIK::NextHandWork() const {
  Transform* holder = weaponUser.get();
  if (enable && isActiveWeapon && holder && holder->gameObject().layer() == layer::PlayerBody)
    return HandWork::HoldHeavyGun;
  if (enable && !isActiveWeapon && rigInUse_) return HandWork::ResetBothHands;
  if (!enable && rigInUse_) return HandWork::ResetRightHand;
  return HandWork::None;
}

void WeaponIK::Update() {
  switch (NextHandWork()) {
    case HandWork::HoldHeavyGun:
      rigInUse_ = true;
      break;
    case HandWork::ResetBothHands:
      rigInUse_ = false;
      break;
    case HandWork::ResetRightHand:  // the rig stays remembered: only the gun hand lets go
    case HandWork::None:
      break;
  }
}

void WeaponIK::Fields(FieldVisitor& v) {
  v("enable", enable);
  v("weaponUser", weaponUser);
  v("isActiveWeapon", isActiveWeapon);
}

}  // namespace game
