// WeaponIK: the hand work of each frame, carried out by the holder's IK.
#include "weapons/WeaponIK.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "player/ik/PlayerIKMechanics.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(WeaponIK)

WeaponIK::HandWork WeaponIK::NextHandWork() const {
  Transform* holder = weaponUser.get();
  if (enable && isActiveWeapon && holder && holder->gameObject().layer() == layer::PlayerBody)
    return HandWork::HoldHeavyGun;
  if (enable && !isActiveWeapon && playerIK) return HandWork::ResetBothHands;
  if (!enable && playerIK) return HandWork::ResetRightHand;
  return HandWork::None;
}

void WeaponIK::Update() {
  switch (NextHandWork()) {
    case HandWork::HoldHeavyGun: {
      if (!playerIK) playerIK = weaponUser->GetComponent<PlayerIKMechanics>();
      PlayerIKMechanics* ik = playerIK.get();
      if (!ik) break;  // a player without IK holds the gun by its hand anchor only
      ik->SetHandLeftToHVgunPos();
      ik->SetHandRightToHVgunPos();
      ik->HeavyGunPositionUpdates(&transform());
      break;
    }
    case HandWork::ResetBothHands:
      playerIK->ResetHandLeftPos();
      playerIK->ResetHandRightPos();
      playerIK = nullptr;
      break;
    case HandWork::ResetRightHand:  // the IK stays remembered: only the gun hand lets go
      playerIK->ResetHandRightPos();
      break;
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
