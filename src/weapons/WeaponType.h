// WeaponType: the weapon object every holder fires (blades, pistols, rifles,
// heavy guns, mounted guns): its kind, magazine, firing rules, wear and sounds,
// and the shot itself (wear, bullet at the muzzle, gunshot noise, magazine).
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "state/GameVocabulary.h"

namespace platform {
// Holds a weapon's setup, magazine, trigger latches and holder in one component, so that different
// holders can work it through the same calls. A holder is set with SetWeaponUser, fires through
// the trigger latches and the shooting calls, and is cleared again by DropWeapon. Setup and
// running state sit side by side as public fields, and some setup values are changed at start from
// the object's description.
class AudioSource;
class ParticleEmitter;
}  // namespace platform

namespace game {

class A_HitCollissions;
class WeaponAnimations;

class WeaponType : public platform::Component {
  HC_COMPONENT(WeaponType, platform::Component)

  WeaponKind weaponType = WeaponKind::Unarmed;
  ShotKind shotType = ShotKind::Single;
  ScopeKind scopeType = ScopeKind::None;
  bool isPlasma = false;
  bool isStunType = false;
  // Lets the aiming methods turn the weapon itself; without it they act only while isMounted is
  // true.
  bool pointToTarget = false;
  platform::Ref<platform::Transform> muzzlePoint;
  platform::Ref<platform::ParticleEmitter> muzzleFlash;
  std::string plasmaBullet;  // bullet emitter template
  platform::Ref<platform::ParticleEmitter> plasmaCharge;
  std::string emptyClickSound, fireSoundSingle, reloadSound, cockSound;
  std::string plasmaChargingSound, plasmaPowerDownSound, chargingSound, pickUpSound;
  platform::Ref<platform::Transform> magazine;
  int magCapacity = 30;
  int bulletsPerShot = 1;
  float chargingTime = 0;
  float chargingVolume = 0.5f;
  float fireVolume = 1;
  float shootInterval = 0.5f;
  int bulletDamage = 30;
  int meleeDamage = 10;
  float soundTagRange = 30;
  // A float because plasma shots take hundredths. Awake sets it to magCapacity for guns, whatever
  // was stored before.
  float remainingBullets = 0;
  float camShakeValue = 0.2f;
  // Copy of camShakeValue that Awake takes for guns.
  float camShakeValueSave = 0.2f;
  int useDamagePerShot = 1;
  // While true, the testing rig uses up a single-shot request without firing.
  bool singleShotHold = false;
  float shootAutoTimer = 0;
  bool soundTagAutoOnce = false;
  float chargingTimeCount = 0;
  // Marks the current pull as used: a single shot sets it when fired, automatic fire in the
  // testing rig only after its dry click. It has to be cleared on release before the next single
  // shot.
  bool shootOnceTrigger = false;
  // True once the release work is done. A firing attempt sets it to false, which makes the next
  // release run again.
  bool hasReset = false;
  // The eased aim point that LookAtLerp carries from call to call; lookPoint holds the point that
  // was asked for.
  platform::Vector3 lookAtLerp;
  platform::Ref<platform::Transform> weaponUser;
  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<A_HitCollissions> weaponLife;
  platform::Ref<WeaponAnimations> anim;
  // Derived from the holder's name in SetWeaponUser, so it changes only when the holder is set.
  bool isMounted = false;
  platform::Vector3 gunOrigPos;
  platform::Vector3 gunShakePos;
  bool isHeavyWeapon = false;
  bool isCanonType = false;
  bool isActive = false;
  bool isSilent = false;
  // The muzzle's place as found in Awake. Shifts are computed from it and a change of holder
  // returns to it, so it must not be overwritten with a shifted position.
  platform::Vector3 muzzlePointOrigLocalPos;
  platform::Vector3 lookPoint;
  bool reverbSound = true;
  platform::Vector3 magOrigPos;
  // Filled from the description at the first GetAmmoType call if empty; a value set beforehand
  // wins.
  std::string ammoType;
  platform::Vector3 weaponPreviousPos;
  float delaySoundPitch = 1;

  static void Register(platform::TypeBuilder<WeaponType>& t);
  void Awake() override;
  // Switched off mid-interval, the interval routine stops with the object: the
  // latch it would clear must not keep the weapon silent for good.
  void OnDisable() override { singleShotHold = false; }
  void Fields(platform::FieldVisitor& v) override;

  // Firing (the holders' calling order is in WeaponTesting and the handlers).
  bool ShootGun(platform::Vector3 point);
  bool ShootGunAuto(platform::Vector3 point);
  bool StartCharging();
  void ResetAutoShooting();
  void ResetCharging();
  bool GetShootOnceTrigger();
  void SetShootOnceTrigger(bool v) { shootOnceTrigger = v; }
  void SetResetTrigger(bool v) { hasReset = v; }
  bool GetResetTrigger() const { return hasReset; }
  void PlayShootingAnim();
  void StopShootingAnim();

  // Magazine.
  void ReloadGun(float count);
  void ReloadMountedGun();
  void ResetMagazine();
  void DisableMagazineOnMounts();
  // The exact comparison works for a count set from magCapacity itself. Even a hundredth less
  // counts as not full, and so would a count above the capacity.
  bool IsAmmoFull() const { return remainingBullets == static_cast<float>(magCapacity); }
  // Bullets left after one shot: plasma in hundredths rounded to two decimals, never below 0.
  static float MagazineAfterShot(float remaining, int bulletsPerShot, bool plasma);

  // Plain accessors.
  std::string GetAmmoType();
  int GetMagCapacity() const { return magCapacity; }
  int GetScopeType() const { return static_cast<int>(scopeType); }
  int GetWeaponLife() const;
  platform::Transform* GetWeaponUser() const { return weaponUser.get(); }
  platform::Transform* GetMuzzlePoint() const { return muzzlePoint.get(); }
  bool IsHeavyWeapon() const { return isHeavyWeapon; }
  bool IsCanonType() const { return isCanonType; }
  void SetGunOrigPos(platform::Vector3 p) { gunOrigPos = p; }
  bool HasScope() const { return scopeType != ScopeKind::None; }
  float ScopeFOV() const;
  float ScopeRotationAdjs() const;
  // The heavy flag hides the real kind: a rifle whose description contains "Heavy" is reported as
  // Heavy here, while weaponType still says Rifle.
  WeaponKind GetWeaponTypeAI() const { return isHeavyWeapon ? WeaponKind::Heavy : weaponType; }

  // Holder, aiming and object state.
  void SetWeaponUser(platform::Transform* holder);
  void SetAsActiveWeapon(bool active);
  void LookAt(platform::Vector3 point);
  void LookAtLerp(platform::Vector3 point, float speed);
  void LookAtLerp(platform::Vector3 point, float speed, platform::Vector3 worldUp);
  void LookAtLerpReset();
  void ResetRotations();
  void MuzzlePointMotionAdjUpdate();
  void DropWeapon(bool addUpForce);
  void DropWeaponIgnorePlayerLayer();
  void SendWeaponRemovedMessage();
  void AddToDropList();
  void EnableColliders(bool enable);
  void SetLayerRecursively(int layer);
  void SetWeaponLayerBasedOnParent(platform::Transform* holder);
  std::string GetCleanName() const;
  static std::string CleanName(const std::string& objectName);

  // Sounds.
  void PlayDryGunSound();
  void CockGunSound();
  void PlayPickupSound();
  void PlayGunShotSound(platform::Vector3 point);

  // Delayed routines.
  platform::Routine ShootGunInterval(float seconds);
  platform::Routine GunShakeReset(float seconds);
  platform::Routine PlaySoundDelay(float seconds);
  platform::Routine AddToDropListForSavingRoutine(float seconds);

 private:
  bool refusesShot() const;
  void spendWeaponLife();
  void shrinkChargeGlow();
  void playMuzzleFlash();
  platform::GameObject* spawnBullet(platform::Vector3 point);
  void armBullet(platform::GameObject* bullet);
  void takeFromMagazine();
  platform::Vector3 recoilPosition() const;
  void easeTowardShake();
  void playWindDown();
  void playOneShot(const std::string& clip, float volume);
  void dropMagazine(float drag);
  // Relies on the order of WeaponKind: kinds declared after Blade count as guns, so a new kind's
  // place in the enum decides whether it gets a magazine and muzzle handling.
  bool isGun() const { return weaponType > WeaponKind::Blade; }
};

}  // namespace game
