// WeaponTesting: a rig that fires the weapon on its own object at a point 80 m
// ahead, with the same trigger order as every real holder.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class WeaponType;

class WeaponTesting : public platform::Component {
  HC_COMPONENT(WeaponTesting, platform::Component)

  platform::Ref<platform::Transform> weaponUser;  // given to the weapon as its holder
  bool autoReload = false;
  platform::Ref<WeaponType> testWeapon;
  bool isShooting = false;
  bool gunHasAmmo = true;  // the last shot's answer

  void Start() override;
  void FixedUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

  void StartShooting(bool shoot) { isShooting = shoot; }
  bool IsShooting() const { return isShooting; }

 private:
  void fire(WeaponType& w, platform::Vector3 aim);
  void fireOnce(WeaponType& w, platform::Vector3 aim);
  void fireAuto(WeaponType& w, platform::Vector3 aim);
  void refused(WeaponType& w, bool clickOncePerPull);
  void reload(WeaponType& w);
  void resetTrigger(WeaponType& w);
};

}  // namespace game
