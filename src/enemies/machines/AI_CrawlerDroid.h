// AI_CrawlerDroid: the brain of the crawler droid, a legged machine with a gun
// mount on its back. Dormant at its post until its detector reports a body of
// the other side; then it unburrows, walks after the target, lets its mount
// fire, slams the ground when the target is at its legs, burrows to rearm when
// the mount runs empty, and walks home to burrow when no target is left. Its
// life is a part damage model whose destroyed parts call it back.
#pragma once
#include <array>
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace platform {
class Animator;
class AudioSource;
class NavAgent;
class ParticleEmitter;
}  // namespace platform

namespace game {

class AI_MountedWeaponControl;
class GroundSlamTrigger;
class MultiEnemyDetector;
class VehicleDamageSys;

class AI_CrawlerDroid : public platform::Component {
  HC_COMPONENT(AI_CrawlerDroid, platform::Component)

  static constexpr float kStartupSeconds = 8;
  static constexpr float kWakeFromBurrow = 2, kWakeStanding = 0.3f;
  static constexpr float kBurrowAtHome = 3;

  float enemyDetectionRange = 50;
  float walkSpeed = 1;
  float groundSlamRate = 3;
  std::string backUpWeapon = "W_Rifle_Heavy_CannonNV";

  std::string legMotorSound, footStepSound, burrowUpSound, burrowDownSound, shutdownSound;
  platform::Ref<platform::ParticleEmitter> sandDustEffect;
  std::string deadExplosionEffect;  // template
  std::string groundSlamEffect;     // the shockwave template
  platform::Ref<MultiEnemyDetector> enemyDetector;
  platform::Ref<GroundSlamTrigger> jumpUpTrigger, jumpBackFlipTrigger, jumpLeftTrigger, jumpRightTrigger,
      jumpForwardTrigger;
  platform::Ref<platform::GameObject> mainBodyDeadMesh;

  platform::Ref<platform::NavAgent> agent;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<AI_MountedWeaponControl> weaponControl;
  platform::Ref<VehicleDamageSys> damageSys;

  platform::Ref<platform::Transform> target;
  bool isburrowed = false;
  bool isReadyToMove = true;
  bool isImmobile = false;
  bool isDead = false;
  bool initialized = false;
  bool isGettingNewWeapon = false;
  bool isBurrowingSoon = false;
  bool hasJumped = false;
  bool isInCombat = false;
  float forwardMoveLerp = 0, angularMoveLerp = 0, updateTimer = 0;
  platform::Vector3 oldForward{0, 0, 1};
  platform::Vector3 startPosition;

  static void Register(platform::TypeBuilder<AI_CrawlerDroid>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  // Messages.
  void SetInitialTargetRelay(platform::Transform* newTarget);
  void TriggerGroundSlam(const std::string& animationString);
  void SetReadyToMove(bool ready);
  void SetMainBodyAsDead();
  void SetAsImmobile();
  void DisableWeaponSystem();

  // Animation events.
  void SetJumpingStart();
  void SetJumpingMechNoise();
  void SetJumpingEnd();
  void GroundSlamEffect();
  void PlayLegMotor();
  void PlayFootstepSound();
  void PlayTurningFootstepSound();
  void PlayBurrowUpSound();
  void PlayBurrowDownSound();
  void PlaySandDustEffects();
  void ShootWeapon() {}

  bool GoToTarget(platform::Vector3 position, float speed, bool& hasReached);
  void GetNewWeapon();
  bool HasBackUpWeapon() const;
  void SetBurrowDownDelay(float delay);
  void SetBurrowMode(bool burrow);
  void SetAsInCombat(bool inCombat);
  std::array<GroundSlamTrigger*, 5> SlamTriggers() const;
  std::string TargetSide() const;

  platform::Routine InitializationDelay(float seconds);
  platform::Routine BurrowDownRoutine(float seconds);
  platform::Routine WeaponsOnRoutine(float seconds);
  platform::Routine SlamRearmRoutine(float seconds);
  platform::Routine NewWeaponRoutine();
  platform::Routine ShutdownRoutine(float seconds);

 private:
  void enableSlamTriggers(bool enable);
  void oneShot(const std::string& clip, float volume);
  float agentSpeed() const;
  void updateAnimationValues();
  platform::RoutineHandle burrowDelay_, weaponsOnDelay_;
};

}  // namespace game
