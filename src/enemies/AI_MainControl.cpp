// The brain's state machine: targets and alerts from the senses, the alert
// step, the side refresh, the end of a pursuit and the combat count.
#include "enemies/AI_MainControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "body/HumanoidDamageSys.h"
#include "body/A_HitCollissions.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_SoundEffects.h"
#include "enemies/AI_Weapons.h"
#include "enemies/GlowEyesAnimations.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgent.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponType.h"

namespace game {

// Runs a robot's state machine over idle, patrol, alert and pursuit. The senses write a target and
// state through SetPursuitTarget and SetAlertTarget; Update then runs the behaviour steps,
// followed by the checks that may end a pursuit, and UpdatePlayerStates brings the combat count in
// line with the result. Fighting and fetching run in FixedUpdate. The states share currentTarget,
// isAiming and the navigation agent, so leaving a pursuit goes through a reset method that stops
// the agent and clears the aiming state.
HC_REGISTER_COMPONENT(AI_MainControl)

namespace {
constexpr float kCheckInterval = 2;  // side refresh and pursuit range check
constexpr float kAimingDelay = 2;
constexpr const char* kSpecialName = " SP-";

bool NameHas(const platform::GameObject& go, const char* part) {
  return go.name().find(part) != std::string::npos;
}

// Seconds a robot lingers after an alert loses its target: 6 for a heavy sound, 8 for a major
// alert, 4 for the rest.
float AlertResetSeconds(SoundAlert level) {
  switch (level) {
    case SoundAlert::HeavySound: return 6;
    case SoundAlert::MajorAlert: return 8;
    default: return 4;
  }
}
}  // namespace

void AI_MainControl::Register(platform::TypeBuilder<AI_MainControl>& t) {
  t.handler(message::SetAbilities, &AI_MainControl::SetAbilitiesReciever);
  t.handler("ResetFlagsToIdle", &AI_MainControl::ResetFlagsToIdle);
  t.handler("ResetFlagsToAlert", &AI_MainControl::ResetFlagsToAlert);
}

std::string AI_MainControl::EnemyTagFor(const std::string& ownTag, const std::string& current) {
  if (ownTag == tag::EnemyBot) return tag::Player;
  if (ownTag == tag::Player) return tag::EnemyBot;
  // A robot with another tag, such as a neutral one, keeps the side it hunted before.
  return current;
}

void AI_MainControl::Awake() {
  enemyTag = EnemyTagFor(gameObject().tag(), enemyTag);
  navAgent = GetComponent<platform::NavAgent>();
  damageSys = GetComponent<HumanoidDamageSys>();
  lifeSystem = GetComponent<LifeSys>();
  aiAnimations = GetComponent<AI_Animations>();
  aiWeapons = GetComponent<AI_Weapons>();
  glowEyes = GetComponent<GlowEyesAnimations>();
  soundEffects = GetComponent<AI_SoundEffects>();
  limbsParts = GetComponent<LimbsPartManager>();
}

void AI_MainControl::Start() {
  if (damageSys) {
    if (A_HitCollissions* head = damageSys->colliderHead.get()) {
      // For the box head type the collider's parent stands for the head; a collider without a
      // parent is used itself.
      platform::Transform* parent = head->transform().parent();
      headTransform = damageSys->boxHeadType && parent ? parent : &head->transform();
    }
    if (A_HitCollissions* torso = damageSys->colliderTorso.get()) torsoCollider = &torso->transform();
  }
  if (!headTransform) headTransform = &transform();
  if (navAgent) {
    navAgent->speed = walkSpeed;
    navAgent->stoppingDistance = stopDistance;
  }
  if (aiState == AI_State::Patroling && patrolPoints.empty()) {
    platform::Log::Warning(gameObject().name() + ": patrols without patrol points and stays at its post");
    aiState = AI_State::Idle;
  }
  // A patrol point can be the current target, so a set target does not mean an enemy;
  // IsCurrentTargetEnemy compares the tag for that.
  currentTarget = nullptr;
  if (!patrolPoints.empty()) currentTarget = patrolPoints[0].get();
  // Read after the check above, so a robot turned to Idle for lack of points is not sent back to
  // patrolling by ResetFlagsToIdle.
  patrolResume = aiState == AI_State::Patroling;
  // A patrolling robot's post is its first patrol point; without one it keeps its own place.
  idleStateOrigPosition = transform().position();
  if (patrolResume && !patrolPoints.empty() && patrolPoints[0]) idleStateOrigPosition = patrolPoints[0]->position();
  idleStateOriginRotation = transform().rotation();
  currentStamina = mainStamina;
}

void AI_MainControl::OnEnable() {
  if (aiWeapons) aiWeapons->ShootReset();
  shootingHoldTimer = 0;
  shootDistanceMargin = 0;
}

// A robot destroyed in mid-fight must leave the shared count, or the game would go on counting it.
void AI_MainControl::OnDestroy() { SetAsInCombat(false); }

// A robot without a limb manager counts as ready; one that has it waits until the limbs are
// initialized.
bool AI_MainControl::limbsReady() const { return !limbsParts || limbsParts->isInitialized; }

void AI_MainControl::Update() {
  if (!limbsReady()) return;
  // A body that is dead already (one loaded dead) rests as the body leaves a
  // robot that dies: out of combat, idle, its brain off.
  if (lifeSystem && lifeSystem->isDead) {
    // Must come before the brain goes off: once disabled, Update no longer runs to take the robot
    // out of the combat count.
    UpdatePlayerStates();
    setEnabled(false);
    return;
  }
  IdleUpdate();
  PatrolUpdate();
  AlertUpdate();
  SideRefresh();
  PursuitRangeCheck();
  StaminaUpdate();
  LostTargetCheck();
  CamouflageCheck();
  // Runs after the checks above, so a pursuit they ended is taken out of the count in the same
  // frame.
  UpdatePlayerStates();
  if (aiWeapons) aiWeapons->WeaponPositionAdjustments(isAiming);
}

// A neutral robot never fights or fetches.
void AI_MainControl::FixedUpdate() {
  if (!limbsReady() || gameObject().CompareTag(tag::NeutralTag)) return;
  if (lifeSystem && lifeSystem->isDead) return;
  const WeaponKind held = aiWeapons ? aiWeapons->currentWeapon : WeaponKind::Unarmed;
  // Relies on the order of WeaponKind: kinds after Blade run the gun step. A robot with an empty
  // gun skips this and, not being unarmed, the fist step as well, which leaves it to the fetching
  // below.
  if (!isGunAmmoDepleted && held > WeaponKind::Blade) GunPursuitUpdate();
  else if (held == WeaponKind::Unarmed && !foundWeapon) FistPursuitUpdate();
  const bool immobile = damageSys && damageSys->isImmobilized;
  // Without a damage system the arm counts as present. Only picking up a weapon needs it; fetching
  // ammunition does not test it.
  const bool rightArm = !damageSys || !damageSys->isArmRDetached;
  if (weaponProcurement && !immobile && rightArm) WeaponProcurementUpdate();
  if (ammoProcurement && isGunAmmoDepleted && !immobile && aiWeapons && aiWeapons->currentWeaponType)
    AmmoProcurementUpdate();
}

// --- targets and resets ---------------------------------------------------------

void AI_MainControl::SetPursuitTarget(platform::Transform* target) {
  // Overrides an alert at once. The combat count is not touched here; UpdatePlayerStates picks the
  // change up on the next Update.
  currentTarget = target;
  aiState = AI_State::InPursuit;
}

void AI_MainControl::SetAlertTarget(platform::Transform* target, SoundAlert alert) {
  // A pursuit outranks noises, so a sound cannot pull the robot off its enemy. A null target below
  // keeps the current one and changes only the alert level.
  if (aiState == AI_State::InPursuit) return;
  if (target) currentTarget = target;
  aiState = AI_State::Alert;
  alertState = alert;
}

bool AI_MainControl::IsCurrentTargetEnemy() const {
  return currentTarget && currentTarget->gameObject().CompareTag(enemyTag);
}

float AI_MainControl::GetCurrentTargetDistance() const {
  // Infinity makes a test for "close enough" fail when there is no target.
  if (!currentTarget) return std::numeric_limits<float>::infinity();
  return platform::Vector3::Distance(transform().position(), currentTarget->position());
}

void AI_MainControl::agentRelease() {
  if (!navAgent || !navAgent->enabled()) return;
  navAgent->setStopped(true);
  navAgent->ResetPath();
  // Pursuit code may have taken over turning; the agent gets its rotation back for the next path.
  navAgent->updateRotation = true;
}

void AI_MainControl::ResetFlagsToIdle() {
  platform::Log::Info("Agent ResetFlagsToIdle");
  aiState = AI_State::Idle;
  alertState = SoundAlert::None;
  SetAsInCombat(false);
  agentRelease();
  // A patroller goes back to its round instead of standing idle. The target is left alone here, so
  // callers that want it gone clear it themselves.
  if (patrolResume) aiState = AI_State::Patroling;
  isAiming = false;
  aimingHoldTimer = shootingHoldTimer = 0;
  detectionMinorVocalizationPlayed = detectionMajorVocalizationPlayed = false;
}

// Unlike the idle reset, this does not leave the combat count. LostTargetCheck does so itself,
// while CamouflageCheck leaves it to UpdatePlayerStates.
void AI_MainControl::ResetFlagsToAlert() {
  platform::Log::Info("Agent ResetFlagsToAlert");
  aiState = AI_State::Alert;
  alertState = SoundAlert::MajorAlert;
  agentRelease();
  isAiming = false;
  aimingHoldTimer = shootingHoldTimer = 0;
  detectionMinorVocalizationPlayed = detectionMajorVocalizationPlayed = false;
}

void AI_MainControl::SetAbilitiesReciever(int stamina) {
  // Both values are set because Start fills currentStamina from mainStamina; a message that comes
  // before Start is therefore not lost.
  mainStamina = stamina;
  currentStamina = stamina;
}

// --- alert step -------------------------------------------------------------------

void AI_MainControl::AlertUpdate() {
  if (aiState != AI_State::Alert) return;
  if (!currentTarget) {
    if (aiAnimations) aiAnimations->enableAimForwardMove = true;
    aiState = AI_State::Idle;
    // Stops a reset still pending, so only the newest delay runs. The robot is Idle meanwhile, and
    // a patroller resumes its round only when the delay ends.
    if (alertResetHandle) StopRoutine(alertResetHandle);
    alertResetHandle = StartRoutine(AlertResetDelay(AlertResetSeconds(alertState)));
    return;
  }
  float speed = walkSpeed;
  switch (alertState) {
    case SoundAlert::MajorAlert:
      speed = sprintRun ? sprintSpeed : runSpeed;
      // Aims only when nearly at a standstill. While the robot runs, isAiming is false and
      // AI_Animations plays the normal gait instead of the aiming pose.
      isAiming = GetAgentVelocity() < 0.5f;
      if (!detectionMajorVocalizationPlayed) {
        detectionMajorVocalizationPlayed = true;
        if (soundEffects) soundEffects->PlayDetectionVocalization(2);
      }
      break;
    case SoundAlert::HeavySound:
      // The trigger stays set for the 2 s wait; without it every frame in between would start
      // another AimingDelay.
      if (!isAiming && !setAimingDelayTrigger) {
        setAimingDelayTrigger = true;
        StartRoutine(AimingDelay(kAimingDelay));
      }
      // Heavy and minor sounds share this flag, so a robot that has reacted to a minor sound does
      // not speak again for a heavy one until a reset clears it. A major alert has its own flag
      // and is still voiced.
      if (!detectionMinorVocalizationPlayed) {
        detectionMinorVocalizationPlayed = true;
        if (soundEffects) soundEffects->PlayDetectionVocalization(1);
      }
      break;
    case SoundAlert::MinorSound:
      isAiming = false;
      if (!detectionMinorVocalizationPlayed) {
        detectionMinorVocalizationPlayed = true;
        if (soundEffects) soundEffects->PlayDetectionVocalization(0);
      }
      break;
    case SoundAlert::None: break;
  }
  // The move point is drawn before the first move of every robot, so a first
  // alert never heads for the world origin. Both ranges are whole numbers with
  // both ends included.
  alertMoveTimer += platform::Time::deltaTime();
  // Keeps one point for the drawn time instead of picking a new one each frame, which would make
  // the robot jitter. With an interval of 3, the next point is drawn once the timer passes 3 s,
  // around where the target is by then.
  if (!hasAlertMovePoint || alertMoveTimer > alertMoveInterval) {
    hasAlertMovePoint = true;
    alertMoveTimer = 0;
    alertMoveInterval = static_cast<float>(platform::Random::Range(2, 6));
    platform::Vector3 p = currentTarget->position();
    p.x += static_cast<float>(platform::Random::Range(-2, 3));
    p.z += static_cast<float>(platform::Random::Range(-2, 3));
    randomAlertTargetPos = p;
  }
  bool reached = false;
  if (GoToTarget(randomAlertTargetPos, speed, reached)) {
    if (alertState == SoundAlert::HeavySound && aiAnimations) aiAnimations->enableAimForwardMove = true;
    if (reached && glowEyes) glowEyes->SetFocusing(patrolWaitTimeSec);
  }
}

platform::Routine AI_MainControl::AlertResetDelay(float seconds) {
  co_await platform::Wait(seconds);
  // Cleared first, as the routine is ending and AlertUpdate must not try to stop it later. A
  // pursuit begun during the wait is left running.
  alertResetHandle = {};
  if (aiState != AI_State::InPursuit) ResetFlagsToIdle();
}

platform::Routine AI_MainControl::AimingDelay(float seconds) {
  co_await platform::Wait(seconds);
  setAimingDelayTrigger = false;
  isAiming = true;
  platform::Log::Info("AI SetAimingDelay");
}

// --- frame checks -----------------------------------------------------------------

void AI_MainControl::SideRefresh() {
  // A robot's tag can change in play, as when AI_Animations marks a hit robot EnemyBot. The hunted
  // side follows at the next refresh, about 2 s later at most while Update runs.
  updateTimerTagSwitch += platform::Time::deltaTime();
  if (updateTimerTagSwitch < kCheckInterval) return;
  updateTimerTagSwitch = 0;
  enemyTag = EnemyTagFor(gameObject().tag(), enemyTag);
}

void AI_MainControl::DropTarget() {
  currentTarget = nullptr;
  if (glowEyes) glowEyes->SetNormal();
  // Lowers the firing animation too, since the resets clear only the brain's own aiming state.
  if (aiAnimations) aiAnimations->AttackAnimation(false);
}

void AI_MainControl::PursuitRangeCheck() {
  if (!currentTarget) return;
  updateTimerPursuitRange += platform::Time::deltaTime();
  if (updateTimerPursuitRange < kCheckInterval) return;
  updateTimerPursuitRange = 0;
  if (aiState != AI_State::InPursuit) return;
  platform::Vector3 target = currentTarget->position();
  float scope = aiWeapons ? aiWeapons->GetExtVisionDistance() : 0.f;
  // Both distances must be exceeded. With a limit of 50 and no scope, a target 60 from the post
  // and 30 from the robot is dropped. With a scope of 15 the second limit is 35, so the same
  // target is still chased.
  if (platform::Vector3::Distance(target, idleStateOrigPosition) > pursuitDistanceLimit &&
      platform::Vector3::Distance(target, transform().position()) > 20 + scope) {
    currentTarget = nullptr;
    ResetFlagsToIdle();
    DropTarget();
  }
}

// A pursuit whose target is gone (destroyed, or never given) would last for
// ever and keep the robot counted in combat: the robot goes on alert instead,
// which ends in idle, and leaves the count.
void AI_MainControl::LostTargetCheck() {
  if (aiState != AI_State::InPursuit || currentTarget) return;
  // The alert has no target, so the next AlertUpdate turns it to Idle and, unless the senses step
  // in, ResetFlagsToIdle follows 8 s later.
  ResetFlagsToAlert();
  SetAsInCombat(false);
  isInCombatWithMainPlayer = false;
  DropTarget();
}

void AI_MainControl::CamouflageCheck() {
  if (!currentTarget || aiState != AI_State::InPursuit) return;
  // A target whose tag turns neutral during a pursuit is let go, and the robot falls back to a
  // major alert without a target.
  if (!currentTarget->gameObject().CompareTag(tag::NeutralTag)) return;
  currentTarget = nullptr;
  ResetFlagsToAlert();
  DropTarget();
}

// --- combat count -----------------------------------------------------------------

void AI_MainControl::UpdatePlayerStates() {
  const platform::GameObject& self = gameObject();
  const bool neutral = self.CompareTag(tag::NeutralTag);
  if (lifeSystem && lifeSystem->isDead && aiState != AI_State::Idle) ResetFlagsToIdle();
  if (aiState == AI_State::InPursuit) {
    // Robots with the special name part give up a pursuit as soon as the target is out of view,
    // and the test below keeps them out of the combat count. This may change the state, so the
    // following lines test it again.
    if (NameHas(self, kSpecialName) && !IsOnFieldOfView(currentTarget.get())) ResetFlagsToIdle();
    // Chasing anything but the main player does not count as combat; the return also skips the
    // ragdoll step below.
    if (aiState == AI_State::InPursuit && currentTarget && !NameHas(currentTarget->gameObject(), kMainPlayerName))
      return;
    // Joins once: the first frame of a pursuit sets both flags and adds 1, later frames find the
    // flag set. When the state is no longer InPursuit, the branch below takes the 1 off.
    if (aiState == AI_State::InPursuit && !isInCombatWithMainPlayer && !NameHas(self, kSpecialName) && !neutral) {
      SetAsInCombat(true);
      isInCombatWithMainPlayer = true;
      return;
    }
  } else if (isInCombatWithMainPlayer && !neutral) {
    SetAsInCombat(false);
    isInCombatWithMainPlayer = false;
    return;
  }
  if (lifeSystem && lifeSystem->isRagdollPose) {
    ResetFlagsToIdle();
    SetAsInCombat(false);
    isInCombatWithMainPlayer = false;
  }
}

// The count is zeroed by a reload or a new game while counted robots still
// live; they leave it as the old scene is dropped, so it never goes below 0.
void AI_MainControl::SetAsInCombat(bool inCombat) {
  // Each robot counts at most once, and repeated calls change nothing. The ragdoll step relies on
  // this: ResetFlagsToIdle has already left the count when it calls again with false.
  if (inCombat == isInCombat) return;
  isInCombat = inCombat;
  if (inCombat) ++GameDataScript::inCombatCount;
  else GameDataScript::inCombatCount = std::max(0, GameDataScript::inCombatCount - 1);
}

// --- data -------------------------------------------------------------------------

void AI_MainControl::Fields(platform::FieldVisitor& v) {
  v("walkSpeed", walkSpeed);
  v("runSpeed", runSpeed);
  v("sprintSpeed", sprintSpeed);
  v("stopDistance", stopDistance);
  v("visionMaxDistance", visionMaxDistance);
  v("visionFieldOfViewDegrees", visionFieldOfViewDegrees);
  v("shootingDistance", shootingDistance);
  v("meleeDistance", meleeDistance);
  v("sprintRun", sprintRun);
  v("mainStamina", mainStamina);
  v("pursuitDistanceLimit", pursuitDistanceLimit);
  v("patrolWaitTimeSec", patrolWaitTimeSec);
  v("patrolPoints", patrolPoints);
  v("weaponProcurement", weaponProcurement);
  v("ammoProcurement", ammoProcurement);
  v("procurementRadius", procurementRadius);
  // With the state among the fields, a robot can be set up as patrolling from the outset; Start
  // reads this value to set patrolResume.
  v("aiState", aiState);
  v("aiIdleWork", aiIdleWork);
  v("alertState", alertState);
  v("targetingLayers", targetingLayers);
  v("isAiming", isAiming);
}

void AI_MainControl::RuntimeState(platform::FieldVisitor& v) const {
  // The method is const, so the visitor gets local copies, and a write through it would not reach
  // the brain. A missing target shows as an empty name.
  std::string target = currentTarget ? currentTarget->gameObject().name() : std::string();
  bool combat = isInCombat;
  std::string hunts = enemyTag;
  int index = patrolIndex;
  v("currentTarget", target);
  v("enemyTag", hunts);
  v("isInCombat", combat);
  v("patrolIndex", index);
}

}  // namespace game
