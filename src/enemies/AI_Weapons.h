// AI_Weapons: the weapons a robot holds and carries. Here: the drops the body
// asks for when a hand or the robot is lost; firing comes with the weapons.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class AI_Weapons : public platform::Component {
  HC_COMPONENT(AI_Weapons, platform::Component)
  // Weapon objects, scene data: the blade, the pistol and the rifle.
  platform::Ref<platform::GameObject> currentKnife;
  platform::Ref<platform::GameObject> currentPistol;
  platform::Ref<platform::GameObject> currentRifle;
  platform::Ref<platform::GameObject> currentWeapon;  // the one in hand
  int weaponType = 0;
  bool ammoClipsDropped = false;

  void DropKnifeHandWeapon();
  void DropGunHandWeapon();
  void DropAllWeapons();
  void DropCarryAmmoClips();
  // Back on its feet: the hand weapon's animation state again.
  void ReInitializeWeapons();
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
