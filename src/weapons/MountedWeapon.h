// MountedWeapon: the controller of a gun mount (a turret on a vehicle, the
// walker, a drone or a crawler). It raises the rack's guns, aims them, fires
// them together with a distance-scaled spread and stands them down again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {
class AudioSource;
}

namespace game {

class WeaponStorage;
class WeaponType;

class MountedWeapon : public platform::Component {
  HC_COMPONENT(MountedWeapon, platform::Component)

  platform::Ref<WeaponStorage> weaponMountStorage;
  std::vector<platform::Ref<platform::Transform>> extraMeshToAiming;  // entry i turns with gun slot i
  bool extraMeshFreezeRotationXZ = false;
  std::vector<platform::Ref<WeaponType>> weapons;  // by slot; an empty slot is none
  float targetingOrigin = 3;
  platform::Vector2 aimingCamXlimits{-45, 45};
  platform::Vector2 aimingCamYlimits{-40, 40};
  float optimalShootingDistance = 30;
  bool freezeZ = true;
  float weaponSoundsVol = 0.6f;
  bool isWeaponsActive = false;
  float lookAtSpeed = 10;
  std::string activateWeaponsSound, deactivateWeaponSound, weaponMoveSoundLoop;
  platform::Ref<platform::AudioSource> mountAudioSource;
  platform::Quaternion weaponDefaultRot;
  std::vector<platform::Quaternion> extraMeshDefaultLocalRotations;
  bool hasWeapon = false;
  bool hasFinishedActivation = false;
  float inputAudioPitch = 0;
  float longestChargeTime = 0;

  static void Register(platform::TypeBuilder<MountedWeapon>& t);
  void Awake() override;
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;

  void ActivateWeapons();
  void DeActivateWeapons();
  // The aim point along the origin's forward; `hit` is none on a miss.
  platform::Vector3 RayCastCrosshair(const platform::Transform& origin, float& distance, platform::Transform*& hit);
  void WeaponLookAt(platform::Vector3 point);
  void WeaponLookAtAI(platform::Vector3 point);
  void AimingGearSound(platform::Vector2 input);
  void ShootGun(platform::Vector3 point, float distance);
  void ShootReset();
  void ShootResetSingleFire();
  void ResetWeapon(WeaponType& gun);
  void UpdateWeaponsReciever();
  void WeaponIsRemovedReciecer(WeaponType* gun);
  float GetLongestChargeTime() const;
  void SaveMountedWeapons();
  bool HasWeapon() const { return hasWeapon; }
  void WeaponLookAtResetLerp();
  void WeaponLookAtReset();
  void MoveAllWeaponsBulletOrigin(float) {}

  platform::Routine StartActivation(float seconds);

  // Whether the gun's muzzle looks into the mount's own hull (it then holds fire).
  bool MuzzleBlockedByMount(const WeaponType& gun);

 private:
  bool anyGun() const;
  platform::Transform* extraMesh(size_t slot) const;
  void playMountClip(const std::string& clip);
  void stopRackFiringClip();
  void fireGun(WeaponType& gun, platform::Vector3 point);
  void cancelSwitchWork();

  platform::RoutineHandle activation_;
  std::vector<uint64_t> switchTweens_;  // activate and stand-down tweens of the guns and extra parts
};

}  // namespace game
