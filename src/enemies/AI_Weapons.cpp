// Dropping a robot's weapons into the world: each leaves the hand in place.
#include "enemies/AI_Weapons.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(AI_Weapons)

namespace {
void release(Ref<GameObject>& weapon) {
  if (GameObject* w = weapon.get()) {
    w->transform().SetParent(nullptr, true);
    w->setLayer(16);
    w->setTag("ObjectTag");
  }
  weapon = nullptr;
}
}  // namespace

void AI_Weapons::DropKnifeHandWeapon() {
  if (currentWeapon == currentKnife.get()) currentWeapon = nullptr;
  release(currentKnife);
  weaponType = 0;
}

void AI_Weapons::DropGunHandWeapon() {
  GameObject* hand = currentWeapon.get();
  if (!hand || (hand != currentPistol.get() && hand != currentRifle.get())) return;
  release(currentWeapon);
  currentPistol = nullptr;
  currentRifle = nullptr;
  weaponType = 0;
}

void AI_Weapons::DropAllWeapons() {
  release(currentKnife);
  release(currentPistol);
  release(currentRifle);
  currentWeapon = nullptr;
  weaponType = 0;
}

void AI_Weapons::DropCarryAmmoClips() { ammoClipsDropped = true; }

void AI_Weapons::Fields(FieldVisitor& v) {
  v("currentKnife", currentKnife);
  v("currentPistol", currentPistol);
  v("currentRifle", currentRifle);
  v("currentWeapon", currentWeapon);
  v("weaponType", weaponType);
}

void AI_Weapons::ReInitializeWeapons() {
  if (auto* animator = GetComponent<platform::Animator>())
    if (animator->HasParameter("WeaponType")) animator->SetInteger("WeaponType", weaponType);
}

}  // namespace game
