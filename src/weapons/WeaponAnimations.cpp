// WeaponAnimations: spin-up and run-down of the firing clip over the weapon's
// charging time.
#include "weapons/WeaponAnimations.h"

#include "platform/anim/Animation.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

// Drives the speed of the firing clip from timeCount, the seconds of charge built up so far.
// PlayShootingAnim and StopShootAnim set the isShooting flag, and LateUpdate then moves timeCount
// up or down and turns it into shootAnimSpeed, which applySpeed hands to the clip. The recoil clip
// runs apart from this state.
HC_REGISTER_COMPONENT(WeaponAnimations)

void WeaponAnimations::Awake() {
  anim = GetComponent<Animation>();
  weaponType = GetComponent<WeaponType>();
  isMount = shootAnim.empty();
}

void WeaponAnimations::PlayShootingAnim() {
  if (!gameObject().activeInHierarchy() || isMount) return;
  Animation* a = anim.get();
  // A clip still running down is left as it is, so firing again carries on from the current speed
  // instead of falling back to 0.1.
  if (a && !a->IsPlaying(shootAnim)) {
    shootAnimSpeed = 0.1f;
    timeCount = 0;
    applySpeed();
    a->Play(shootAnim);
  }
  isShooting = true;
}

void WeaponAnimations::StopShootAnim() {
  if (!isMount) isShooting = false;
}

void WeaponAnimations::applySpeed() {
  if (Animation* a = anim.get())
    if (AnimationState* s = a->state(shootAnim)) s->speed = shootAnimSpeed;
}

void WeaponAnimations::LateUpdate() {
  WeaponType* w = weaponType.get();
  if (isMount || !w || !w->GetWeaponUser()) return;
  // A weapon without charging time jumps straight to full speed and stops at once.
  float chargeTime = w->chargingTime;
  if (isShooting && shootAnimSpeed < 1) {
    timeCount += Time::deltaTime();
    // With a chargingTime of 2, half a second of firing gives 0.5 / 2 = 0.25 of full speed.
    shootAnimSpeed = chargeTime > 0 ? timeCount / chargeTime : 1;
    applySpeed();
  } else if (!isShooting && shootAnimSpeed > 0.05f) {
    timeCount -= Time::deltaTime();
    shootAnimSpeed = chargeTime > 0 ? timeCount / chargeTime : 0;
    applySpeed();
    // The clip stops below 0.1, while the branch keeps counting down to 0.05 and then rests.
    if (shootAnimSpeed < 0.1f)
      if (Animation* a = anim.get()) a->Stop(shootAnim);
  }
}

void WeaponAnimations::PlayRecoilAnim() {
  Animation* a = anim.get();
  if (isActive || !gameObject().activeInHierarchy() || recoilAnim.empty() || !a) return;
  if (!a->IsPlaying(recoilAnim)) a->Play(recoilAnim);
}

void WeaponAnimations::StopAnimations() {
  if (Animation* a = anim.get()) a->Stop();
}

void WeaponAnimations::Fields(FieldVisitor& v) {
  v("shootAnim", shootAnim);
  v("recoilAnim", recoilAnim);
  v("anim", anim);
  v("weaponType", weaponType);
  v("isShooting", isShooting);
  v("shootAnimSpeed", shootAnimSpeed);
  v("timeCount", timeCount);
  v("isActive", isActive);
  v("isMount", isMount);
}

}  // namespace game
