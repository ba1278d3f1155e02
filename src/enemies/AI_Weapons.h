// AI_Weapons: the weapons a robot holds and carries. It loads the starting
// weapon, picks guns up, keeps the three weapon slots, fires the held gun with
// the robot's own aim error, lead and rationing, reloads from the carried
// ammunition, and drops or destroys weapons when the body asks.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "state/GameVocabulary.h"

namespace platform {
class Rigidbody;
}

namespace game {

class AI_Animations;
class AI_MainControl;
class HumanoidDamageSys;
class LimbsPartManager;
class WeaponType;

class AI_Weapons : public platform::Component {
  HC_COMPONENT(AI_Weapons, platform::Component)

 public:
  // Ammunition rationing and the target-speed rule, tuned per robot.
  struct AmmoConservation {
    bool enableTimedShooting = false;  // fire in bursts beyond fullShotDistance
    float shootTime = 0;               // burst length
    float pauseTime = 2;               // pause after a burst
    float fullShotDistance = 10;       // nearer than this: no pauses
    float targetMinSpeed = 0.2f;       // largest displacement per check still fired at
    bool targetSpeedCompensation = true;
    float conserveAmmoCounter = 0;
    platform::Vector3 targetOldPos;
    bool hasTargetOldPos = false;  // no check yet: nothing to compare with

    // Rationed fire at a hit distance; `frameTime` is the step's time.
    bool IsReadyToShoot(float targetDistance, float frameTime);
    // False while the target moved more than targetMinSpeed since the last call.
    bool ShootMovingTarget(const platform::Transform* target);
    void Reset() { conserveAmmoCounter = 0; }
    void Fields(platform::FieldVisitor& v);
  };

  platform::Ref<platform::Transform> gunHandPos;    // parent of a held gun
  platform::Ref<platform::Transform> knifeHandPos;  // parent of a held knife
  // The slots: the robot's weapon of each kind, in hand or in its holster.
  platform::Ref<platform::Transform> pistol, rifle, knife;
  platform::Ref<platform::Transform> pistolHolster, rifleHolster, knifeHolster;
  int carryAmmo = 0;
  int carryMagMax = 3;
  std::string startingWeapon = "W_Rifle_AR556";
  WeaponKind currentWeapon = WeaponKind::Unarmed;  // Heavy for a heavy gun
  float gunAccuracyFactor = 0.01f;
  AmmoConservation conserveAmmo;
  platform::Ref<WeaponType> currentWeaponType;
  platform::Ref<WeaponType> droppedWeapon;  // last dropped from the gun hand
  bool hasDroppedClips = false;
  bool isReloading = false;
  platform::Vector3 oldTargetPosition;  // aim point of the previous shot
  platform::Vector3 oldTargetPos;       // previous point of SimpleAimAheadHitPoint

  platform::Ref<AI_Animations> anim;
  platform::Ref<HumanoidDamageSys> damageSys;
  platform::Ref<AI_MainControl> aiAgent;
  platform::Ref<LimbsPartManager> limbs;

  void Start() override;

  // Start-up and pick-up.
  void LoadInitialWeaponDelay(float delay);
  void LoadInitialWeapon(const std::string& weaponName, bool onHand);
  void PickUpWeapon(platform::Transform* weapon);
  bool CheckForWeaponOnHand();
  // A weapon left the robot's hands or was pulled out of one of its parts.
  void WeaponIsRemovedReciecer(WeaponType* removedWeapon);
  void ReInitializeWeapons();
  void ArmKnife();
  void ArmPistol();
  void ArmRifle();
  void DisarmKnife();
  void DisarmPistol();
  void DisarmRifle();

  // Firing.
  bool ShootGunRaycast(platform::Transform* target);
  void ShootReset();
  void ReloadGun();
  float GetExtVisionDistance() const;  // scope bonus: 30 short, 50 long
  float GetExtShootingDistance() const;
  float GetExtGunAccuracyFactor() const;
  void WeaponPositionAdjustments(bool isAiming);
  platform::Vector3 SimpleAimAheadHitPoint(platform::Vector3 targetPos);

  // Ammunition.
  std::string GetCurrentAmmoName() const;
  int GetAmmoCarryCapacity() const;
  void AddCarryAmmo(int ammoCount);
  void AddClipAmmo();
  bool IsAmmoMaxCapacity() const;
  void RestockFullCarryAmmo();
  int TakeAmmo(int quantity);

  // Drops and destroys.
  void DropKnifeHandWeapon();
  void DropGunHandWeapon();
  void DropAllWeapons();
  void DropAllWeaponsIgnorePlayerLayer();
  void DropCarryAmmoClips();
  // A robot restored from the save without the hand or the life to hold them.
  void DestroyAllWeapons();
  void DestroyGunHandWeapon();
  void DestroyKnifeHandWeapon();
  void SetGravityRecheck(platform::Rigidbody* rBody);

  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<AI_Weapons>& t);
  platform::Routine CheckForWeaponOnHandDelay(float seconds);

 private:
  void dropSlots(bool ignorePlayer);
  void setAnimatorWeaponType(WeaponKind kind);
  // Files a weapon in the gun hand: layer, slot, rigid body, kind, shot type.
  void holdInGunHand(WeaponType& w);
  bool hasRecoilAbsorber() const;
  void ShootGun(platform::Vector3 point);
  void ShootGunOnce(platform::Vector3 point);
  void ShootGunAuto(platform::Vector3 point);
  void PlayDryGunSoundOnce();
  platform::Routine ReloadGunHoldRoutine(float seconds);
  platform::Routine GravityRecheckRoutine(platform::Ref<platform::Rigidbody> body, float seconds);
};

}  // namespace game
