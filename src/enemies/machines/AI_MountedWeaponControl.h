// AI_MountedWeaponControl: automatic targeting for a gun mount (a vehicle's
// turret, a crawler droid's back gun, a standing turret). It takes the targets
// its enemy detector reports, lights them with laser pointers, turns the guns
// and fires them in bursts while it sees the target. A droid's mount passes its
// targets on to the droid ("SetInitialTargetRelay"); a vehicle's shoots itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace game {

class LaserTargetPointer;
class MountedWeapon;
class MultiEnemyDetector;

class AI_MountedWeaponControl : public platform::Component {
  HC_COMPONENT(AI_MountedWeaponControl, platform::Component)

  float shootingRange = 30;
  float chaseRage = 20;  // the distance a crawler droid keeps from its target
  float shootDuration = 4;
  float shootPause = 2;
  platform::Vector3 targetCasterAdj{0, 1, 0};
  int targetingLayers = 0;
  platform::Ref<MultiEnemyDetector> enemyDetector;
  std::string laserPointerTemplate;  // one pointer per gun position
  bool vehicleAIuse = false;
  bool autoActivateForEnemyUse = false;
  bool holdAttacking = false;

  platform::Ref<MountedWeapon> mountedWeapon;
  platform::Ref<platform::Transform> targetToShoot;
  bool isAIWeaponsControlActive = false;
  float shootUpdateTimer = 0;
  float resetWeaponsTimer = 0;
  float updateTimer = 0;
  std::vector<platform::Ref<LaserTargetPointer>> laserPointers;
  bool isLasersOn = false;
  bool disableStartActivation = false;
  platform::Vector3 oldTargetPos;

  static void Register(platform::TypeBuilder<AI_MountedWeaponControl>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  void EnableAutoTargeting(bool enable, const std::string& userTag);
  void SwitchToPlayerUser();
  void SetInitialTarget(platform::Transform* initTarget);
  void SetShootingTarget(platform::Transform* newTarget);
  void ActivateAIWeaponsControl(bool activate);
  void ResetShooting(bool resetAutoWeaponCharging);
  void InstantiateNewWeapon(const std::string& weaponName);
  void DisableWeapons();
  bool HasWeapon() const;
  bool HasTarget() const { return static_cast<bool>(targetToShoot); }
  void ResetDetections();
  float GetAgentStoppingDistance() const { return chaseRage; }
  bool IsTargetVisible(const platform::Transform& target, platform::Vector3& hitPoint, float& hitDistance,
                       bool checkInsideVehicles) const;

  // Where the sight rays start: the gun rack's point at `targetCasterAdj`.
  platform::Vector3 SightOrigin() const;
  // The aim point for a visible hit point, led by the target's last move.
  platform::Vector3 LeadAim(platform::Vector3 hitPoint);

  platform::Routine MakeLaserPointers(float seconds);
  platform::Routine AutoActivate(float seconds);

 private:
  void showLasers();
  void hideLasers();
  const platform::Transform& storageTransform() const;
  bool countsAsHit(const platform::Transform& hitObject, const platform::Transform& target,
                   bool checkInsideVehicles) const;
  uint64_t targetTween_ = 0;
};

}  // namespace game
