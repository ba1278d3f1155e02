// AI_MainControl: the brain of a walking robot that is not the player. It holds
// the robot's state, its current target and the side it hunts; each frame it
// runs the post, patrol and alert behaviour and keeps the robot's entry in the
// game-wide combat count. The senses push targets and alerts into it.
#pragma once
#include <string>
#include <vector>
#include "enemies/AiTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform { class NavAgent; }

namespace game {

class AbilityManager;
class AI_Animations;
class AI_SoundEffects;
class AI_Weapons;
class GlowEyesAnimations;
class HumanoidDamageSys;
class LifeSys;
class LimbsPartManager;
class WeaponType;

class AI_MainControl : public platform::Component {
  HC_COMPONENT(AI_MainControl, platform::Component)
  using AI_State = game::AI_State;
  using AI_IdleWork = game::AI_IdleWork;

  // Tuning (scene fields).
  float walkSpeed = 1;
  float runSpeed = 4;
  float sprintSpeed = 6;
  float stopDistance = 1;
  float visionMaxDistance = 20;
  float visionFieldOfViewDegrees = 85;
  float shootingDistance = 17;
  float meleeDistance = 1.5f;
  bool sprintRun = false;
  int mainStamina = 7;
  float pursuitDistanceLimit = 50;
  float patrolWaitTimeSec = 2;
  std::vector<platform::Ref<platform::Transform>> patrolPoints;
  bool weaponProcurement = true;
  bool ammoProcurement = true;
  float procurementRadius = 60;
  AI_State aiState = AI_State::Idle;
  AI_IdleWork aiIdleWork = AI_IdleWork::None;
  SoundAlert alertState = SoundAlert::None;
  int targetingLayers = 0;  // none: every sight and shot ray misses

  // References taken at start from the robot's root.
  platform::Ref<platform::NavAgent> navAgent;
  platform::Ref<HumanoidDamageSys> damageSys;
  platform::Ref<LifeSys> lifeSystem;
  platform::Ref<AI_Animations> aiAnimations;
  platform::Ref<AI_Weapons> aiWeapons;
  platform::Ref<GlowEyesAnimations> glowEyes;
  platform::Ref<AI_SoundEffects> soundEffects;
  platform::Ref<LimbsPartManager> limbsParts;
  platform::Ref<platform::Transform> headTransform;
  platform::Ref<platform::Transform> torsoCollider;

  // Brain state.
  platform::Ref<platform::Transform> currentTarget;
  std::string enemyTag = "Player";
  bool isAiming = false;
  bool isInCombat = false;
  bool isInCombatWithMainPlayer = false;
  bool patrolResume = false;
  bool detectionMinorVocalizationPlayed = false;
  bool detectionMajorVocalizationPlayed = false;
  bool setAimingDelayTrigger = false;
  float alertMoveTimer = 0;
  float alertMoveInterval = 0;  // the whole seconds drawn for the current move point
  platform::Vector3 randomAlertTargetPos;
  bool hasAlertMovePoint = false;
  float updateTimerTagSwitch = 0;
  float updateTimerPursuitRange = 0;
  float aimingHoldTimer = 0;
  float shootingHoldTimer = 0;
  bool isGunAmmoDepleted = false;

  // Combat pursuit and aiming.
  platform::Ref<LifeSys> targetLife;  // life record of the target's body, refreshed by the gun step
  float shootDistanceMargin = 0;      // fire hysteresis: +range/3 while firing, -range/3 otherwise
  float aimAngleLerp = 0;
  float aimMovementTimer = 0;
  float aimMovementUpdateTime = 1;
  platform::Vector3 randomAimMoveDirection;
  float aimMovementLerpX = 0, aimMovementLerpZ = 0;
  platform::Vector3 goToTargetWalkablePosition;
  float fistKickUpdateTimer = 0;
  float fistKickRandomTime = 2;

  // Weapon and ammunition fetching.
  platform::Ref<platform::Transform> foundWeapon;
  float findWeaponUpdateTimer = 0;
  float getAmmoTimer = 0;
  platform::Ref<platform::Transform> ammoSupply;
  bool isAmmoFoundIsClip = false;

  // Post, patrol, stamina and manual turn.
  platform::Vector3 idleStateOrigPosition;
  platform::Quaternion idleStateOriginRotation;
  bool isGoingBackToIdlePos = false;
  float updateTimerIdle = 0;
  int patrolIndex = 0;
  float patrolWaitTimer = 0;
  int currentStamina = 7;
  bool isSprinting = false;
  bool isStaminaDepleted = false;
  float updateTimerStamina = 0;
  bool isManualRotating = false;
  platform::Vector3 agentRotateTo;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

  // Called by the senses.
  void SetPursuitTarget(platform::Transform* target);
  void SetAlertTarget(platform::Transform* target, SoundAlert alert);
  bool IsCurrentTargetEnemy() const;
  float GetCurrentTargetDistance() const;
  platform::Transform* GetCurrentTarget() const { return currentTarget.get(); }
  platform::NavAgent* GetNavAgent() const;

  void ResetFlagsToIdle();
  void ResetFlagsToAlert();
  // The brain's combat bookkeeping; also run once by the body at death.
  void UpdatePlayerStates();
  void SetAsInCombat(bool inCombat);
  void SetAbilitiesReciever(int stamina);
  // The side a robot with this tag hunts; other tags keep `current`.
  static std::string EnemyTagFor(const std::string& ownTag, const std::string& current);

  // Movement over the navigation agent.
  bool GoToTarget(platform::Vector3 position, float speed, bool& hasReached);
  void StopAgent();
  float GetAgentVelocity() const;
  bool NavmeshCheckPath(platform::Vector3 position, float& pathDistance) const;
  void RotateToIdlePosition();
  void RotateAgentManually(platform::Vector3 rotation, float duration);
  void IdleUpdate();
  void PatrolUpdate();
  void StaminaUpdate();

  // Combat pursuit, run in the physics step.
  void GunPursuitUpdate();
  void FistPursuitUpdate();
  void LookToTargetLerp(platform::Vector3 target);
  void LookToTargetLerpFast(platform::Vector3 point);
  void LookToTargetLerpBasic(platform::Vector3 point);
  float GetYTargetAngle(const platform::Transform* origin, platform::Transform* target) const;
  bool IsTargetBodyGrounded(platform::Vector3 bodyPosition) const;
  // The point to aim at: the torso hit collider of a body, else the object itself.
  static platform::Transform* AimPointOf(platform::Transform* target);

  // Weapon and ammunition fetching, run in the physics step.
  void WeaponProcurementUpdate();
  void AmmoProcurementUpdate();
  platform::Transform* FindClosestFreeWeapon();
  platform::Transform* FindClosestAmmoSupply(bool clipOnly);
  bool IsObjectGrounded(const platform::Transform* objectTransform) const;

  // Vision.
  float GetExtendedVisionDist() const;
  bool IsOnFieldOfView(const platform::Transform* target) const;
  bool IsTargetVisible(platform::Transform* target, bool checkInsideVehicles) const;
  // The body a scene object belongs to: the nearest object up the hierarchy
  // with a life record, else the top of the hierarchy.
  static platform::Transform& BodyRoot(platform::Transform& t);
  // The wheeled vehicle or walker an object rides in or belongs to (the
  // nearest object up the hierarchy on their layers), or null.
  static platform::Transform* VehicleOf(platform::Transform& t);

  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<AI_MainControl>& t);

 private:
  bool limbsReady() const;
  void AlertUpdate();
  void SideRefresh();
  void PursuitRangeCheck();
  void CamouflageCheck();
  void LostTargetCheck();
  void DropTarget();
  void agentRelease();
  bool isInIdleWorkPose() const;
  bool judgeSightHit(platform::Transform* hitObject, platform::Transform& target, bool checkInsideVehicles) const;
  platform::Routine AlertResetDelay(float seconds);
  platform::Routine AimingDelay(float seconds);
  platform::Routine ManualRotateRoutine(platform::Vector3 rotation, float duration);
  void aimStrafe(platform::Vector3 around, platform::Vector3 direction, float step);
  void pickAimMove(bool fists);
  void agentHandBack(float stopping);
  void searchCandidate(platform::Transform& candidate, float& shortest, platform::Transform*& best);
  platform::Routine TakeWeaponDelayRoutine(float delay);
  platform::Routine TakeAmmoClipDelayRoutine(float delay);
  platform::Routine CheckForAmmoClipsDelayRoutine(float delay);
  platform::Routine ResetAmmoProcurementDelayRoutine(float delay);
  // Shortest path of the running weapon search, for the candidates whose
  // obstacle is carved off and are tested a second later.
  float weaponSearchShortest = 0;
  platform::RoutineHandle alertResetHandle;
  platform::RoutineHandle manualTurnHandle;
};

}  // namespace game
