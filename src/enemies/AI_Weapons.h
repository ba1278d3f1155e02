// AI_Weapons: the weapons a robot holds and carries. Here: the three weapon
// slots, the drops the body asks for when a hand or the robot is lost, and the
// notice that a weapon has left the robot; firing comes with the robot's brain.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "state/GameVocabulary.h"

namespace game {

class WeaponType;

class AI_Weapons : public platform::Component {
  HC_COMPONENT(AI_Weapons, platform::Component)

  platform::Ref<platform::Transform> gunHandPos;    // parent of a held gun
  platform::Ref<platform::Transform> knifeHandPos;  // parent of a held knife
  // The slots: the robot's weapon of each kind, in hand or in its holster.
  platform::Ref<platform::Transform> pistol, rifle, knife;
  int carryAmmo = 0;
  int carryMagMax = 3;
  WeaponKind currentWeapon = WeaponKind::Unarmed;  // Heavy for a heavy gun
  platform::Ref<WeaponType> currentWeaponType;
  platform::Ref<WeaponType> droppedWeapon;  // last dropped from the gun hand
  bool hasDroppedClips = false;

  void DropKnifeHandWeapon();
  void DropGunHandWeapon();
  void DropAllWeapons();
  void DropAllWeaponsIgnorePlayerLayer();
  void DropCarryAmmoClips();
  // A robot restored from the save without the hand or the life to hold them.
  void DestroyAllWeapons();
  void DestroyGunHandWeapon();
  void DestroyKnifeHandWeapon();
  // A weapon left the robot's hands or was pulled out of one of its parts.
  void WeaponIsRemovedReciecer(WeaponType* removedWeapon);
  // Adopts a weapon found under the gun hand.
  bool CheckForWeaponOnHand();
  // How much farther the held gun's scope lets the robot see: 30 short, 50 long.
  float GetExtVisionDistance() const;
  // Back on its feet: the hand weapon's animation state again.
  void ReInitializeWeapons();

  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<AI_Weapons>& t);
  platform::Routine CheckForWeaponOnHandDelay(float seconds);

 private:
  void dropSlots(bool ignorePlayer);
  void setAnimatorWeaponType(WeaponKind kind);
};

}  // namespace game
