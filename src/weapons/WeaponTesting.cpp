// WeaponTesting: the self-firing rig (single shots one per request, automatic
// fire while shooting, reload or dry click on a refused shot).
#include "weapons/WeaponTesting.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

// Drives the weapon's trigger from the physics tick: while isShooting holds, a tick tries to fire,
// otherwise the trigger is released. The latches live in the weapon, shootOnceTrigger for a pull
// already used and hasReset for a trigger already released, so the order in which they are set
// decides what the next tick does.
HC_REGISTER_COMPONENT(WeaponTesting)

void WeaponTesting::Start() {
  testWeapon = GetComponent<WeaponType>();
  if (WeaponType* w = testWeapon.get()) w->SetWeaponUser(weaponUser.get());
}

void WeaponTesting::FixedUpdate() {
  WeaponType* w = testWeapon.get();
  if (!w) return;
  Vector3 aim = transform().position() + transform().forward() * 80;
  if (isShooting) {
    fire(*w, aim);
  } else {
    resetTrigger(*w);
    isShooting = false;
  }
}

void WeaponTesting::fire(WeaponType& w, Vector3 aim) {
  if (w.remainingBullets > 0) w.PlayShootingAnim();
  else w.StopShootingAnim();
  if (w.weaponType == WeaponKind::Rifle && w.shotType == ShotKind::Automatic) fireAuto(w, aim);
  else if (w.weaponType == WeaponKind::Pistol || w.weaponType == WeaponKind::Rifle) fireOnce(w, aim);
}

void WeaponTesting::fireOnce(WeaponType& w, Vector3 aim) {
  if (w.GetShootOnceTrigger()) {
    isShooting = false;  // one shot per request
    return;
  }
  w.SetResetTrigger(false);
  if (w.StartCharging()) return;
  // Latched before the hold check, so a request made during singleShotHold is used up without a
  // shot and gunHasAmmo keeps its last answer.
  w.SetShootOnceTrigger(true);
  if (w.singleShotHold) return;
  gunHasAmmo = w.ShootGun(aim);
  if (!gunHasAmmo) refused(w, false);
}

void WeaponTesting::fireAuto(WeaponType& w, Vector3 aim) {
  w.SetResetTrigger(false);
  if (w.StartCharging()) return;
  gunHasAmmo = w.ShootGunAuto(aim);
  if (!gunHasAmmo) refused(w, true);
}

// Single fire has already latched the trigger when it gets here, so testing the latch would mute
// its click. Automatic fire has not, and sets it here to click once until resetTrigger clears it.
void WeaponTesting::refused(WeaponType& w, bool clickOncePerPull) {
  if (autoReload) {
    reload(w);
    return;
  }
  if (!clickOncePerPull) {
    w.PlayDryGunSound();
  } else if (!w.GetShootOnceTrigger()) {
    w.PlayDryGunSound();
    w.SetShootOnceTrigger(true);
  }
}

void WeaponTesting::reload(WeaponType& w) {
  if (!w.IsAmmoFull()) w.ReloadGun(static_cast<float>(w.magCapacity));
  else w.CockGunSound();
}

void WeaponTesting::resetTrigger(WeaponType& w) {
  // hasReset stays true until the next firing attempt, so idle ticks do not repeat the stops
  // below.
  if (w.GetResetTrigger()) return;
  w.StopShootingAnim();
  w.ResetAutoShooting();
  w.ResetCharging();
  w.SetShootOnceTrigger(false);
  w.SetResetTrigger(true);
}

void WeaponTesting::Fields(FieldVisitor& v) {
  v("weaponUser", weaponUser);
  v("autoReload", autoReload);
  v("testWeapon", testWeapon);
  v("isShooting", isShooting);
  v("gunHasAmmo", gunHasAmmo);
}

}  // namespace game
