/*
 * Drives a walking droid that sleeps until a target is relayed to it. The relay wakes the
 * animator, stores the target and starts a delay before the guns come up; Update then chases the
 * target, asks the detector for another when it is dead, or walks home and burrows when there is
 * none. Burrowing, rearming, slams and shutdown run as routines beside Update, and flags such as
 * isReadyToMove, isGettingNewWeapon and hasJumped keep them from getting in each other's way.
 * Death is final and also takes the droid out of the shared combat count.
 */
#include "enemies/machines/AI_CrawlerDroid.h"

#include <algorithm>

#include "enemies/machines/AI_MountedWeaponControl.h"
#include "enemies/machines/GroundSlamTrigger.h"
#include "enemies/machines/MultiEnemyDetector.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/SceneData.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleDamageSys.h"
#include "vehicles/VehicleSaveState.h"
#include "weapons/WeaponsCollection.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(AI_CrawlerDroid)

namespace {
constexpr float kNewWeaponStep = 2, kNewWeaponSettle = 3;
constexpr float kChaseCycle = 10, kChaseHalf = 5;
constexpr float kShutdownDelay = 2;
}  // namespace

// Names by which the methods are called from outside or through StartRoutine; a changed string
// must change at its callers too.
void AI_CrawlerDroid::Register(TypeBuilder<AI_CrawlerDroid>& t) {
  t.handler("SetInitialTargetRelay", &AI_CrawlerDroid::SetInitialTargetRelay);
  t.handler("TriggerGroundSlam", &AI_CrawlerDroid::TriggerGroundSlam);
  t.handler("SetReadyToMove", &AI_CrawlerDroid::SetReadyToMove);
  t.handler("SetMainBodyAsDead", &AI_CrawlerDroid::SetMainBodyAsDead);
  t.handler("SetAsImmobile", &AI_CrawlerDroid::SetAsImmobile);
  t.handler("DisableWeaponSystem", &AI_CrawlerDroid::DisableWeaponSystem);
  t.handler("SetJumpingStart", &AI_CrawlerDroid::SetJumpingStart);
  t.handler("SetJumpingMechNoise", &AI_CrawlerDroid::SetJumpingMechNoise);
  t.handler("SetJumpingEnd", &AI_CrawlerDroid::SetJumpingEnd);
  t.handler("GroundSlamEffect", &AI_CrawlerDroid::GroundSlamEffect);
  t.handler("PlayLegMotor", &AI_CrawlerDroid::PlayLegMotor);
  t.handler("PlayFootstepSound", &AI_CrawlerDroid::PlayFootstepSound);
  t.handler("PlayTurningFootstepSound", &AI_CrawlerDroid::PlayTurningFootstepSound);
  t.handler("PlayBurrowUpSound", &AI_CrawlerDroid::PlayBurrowUpSound);
  t.handler("PlayBurrowDownSound", &AI_CrawlerDroid::PlayBurrowDownSound);
  t.handler("PlaySandDustEffects", &AI_CrawlerDroid::PlaySandDustEffects);
  t.handler("ShootWeapon", &AI_CrawlerDroid::ShootWeapon);
  t.routine("InitializationDelay", &AI_CrawlerDroid::InitializationDelay);
}

// An EnemyBot hunts the Player, and a droid with another tag hunts EnemyBots. Awake reads this
// once, so a later change of tag does not reach the detector or the slam triggers.
std::string AI_CrawlerDroid::TargetSide() const {
  return CompareTag(tag::EnemyBot) ? tag::Player : tag::EnemyBot;
}

// Entries may be null when the scene assigns no trigger, so each loop over them tests first.
std::array<GroundSlamTrigger*, 5> AI_CrawlerDroid::SlamTriggers() const {
  return {jumpUpTrigger.get(), jumpBackFlipTrigger.get(), jumpLeftTrigger.get(), jumpRightTrigger.get(),
          jumpForwardTrigger.get()};
}

void AI_CrawlerDroid::Awake() {
  agent = GetComponent<NavAgent>();
  anim = GetComponent<Animator>();
  audioSource = GetComponent<AudioSource>();
  weaponControl = GetComponent<AI_MountedWeaponControl>();
  damageSys = GetComponent<VehicleDamageSys>();
  // The agent halts at the weapon's chase distance; Update changes this value later, for the walk
  // home and during the chase.
  if (agent && weaponControl) agent->stoppingDistance = weaponControl->chaseRage;
  startPosition = transform().position();
  // Seeds the turn measurement, so the first animated frame does not read as a sudden turn.
  oldForward = transform().forward();
  std::string side = TargetSide();
  if (MultiEnemyDetector* d = enemyDetector.get()) {
    d->targetTag = side;
    if (auto* sphere = d->GetComponent<SphereCollider>()) sphere->setRadius(enemyDetectionRange);
  }
  for (GroundSlamTrigger* t : SlamTriggers())
    if (t) t->targetTag = side;
}

void AI_CrawlerDroid::Start() {
  initialized = false;
  StartRoutine("InitializationDelay", static_cast<float>(static_cast<int>(kStartupSeconds)));
}

// Dormant from here on, in the pose the scene gives it, until a target arrives.
Routine AI_CrawlerDroid::InitializationDelay(float seconds) {
  co_await Wait(seconds);
  initialized = true;
  if (anim) anim->setEnabled(false);
}

void AI_CrawlerDroid::SetInitialTargetRelay(Transform* newTarget) {
  // Reports during startup are dropped and not kept for later; a dead droid takes none.
  if (!initialized || isDead) return;
  AI_MountedWeaponControl* mount = weaponControl.get();
  // An empty target or the droid itself means "no target". The guns are told at once, while the
  // combat count stays until the droid burrows at home.
  if (!newTarget || newTarget == &transform()) {
    target = nullptr;
    if (mount) mount->SetShootingTarget(nullptr);
    return;
  }
  // Chooses the wait before the guns come up: one value for rising from the ground, another for a
  // droid already standing.
  bool wasBurrowed = isburrowed;
  // InitializationDelay left the animator off, so it must run again before the burrow flag can
  // have an effect.
  if (anim) anim->setEnabled(true);
  SetBurrowMode(false);
  target = newTarget;
  // A newer report restarts the wait before the guns come up.
  if (weaponsOnDelay_) StopRoutine(weaponsOnDelay_);
  weaponsOnDelay_ = StartRoutine(WeaponsOnRoutine(wasBurrowed ? kWakeFromBurrow : kWakeStanding));
  // Only a real target counts the droid into combat.
  if (CompareTag(tag::EnemyBot)) SetAsInCombat(true);
}

Routine AI_CrawlerDroid::WeaponsOnRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  // Cleared first, so that a later report does not try to stop a routine that has already done its
  // waiting.
  weaponsOnDelay_ = {};
  PlayFootstepSound();
  if (AI_MountedWeaponControl* mount = weaponControl.get()) {
    mount->ActivateAIWeaponsControl(true);
    // Reads the target now and not at the start of the wait, as Update may have replaced or
    // cleared it meanwhile.
    mount->SetShootingTarget(target.get());
  }
}

// Uses agent without a test; Update has checked it before the call.
void AI_CrawlerDroid::updateAnimationValues() {
  float dt = Time::deltaTime();
  Vector3 local = transform().InverseTransformDirection(agent->velocity());
  // The clamp keeps a long frame from overshooting: at 0.02 s the value moves 8 percent of the
  // way, at 0.5 s the factor of 2 is cut to 1.
  forwardMoveLerp = Mathf::Lerp(forwardMoveLerp, local.z, Mathf::Clamp01(dt * 4));
  Vector3 f = transform().forward();
  // The vertical part of the cross product of the old and new forward. For level directions it is
  // the sine of the turn in this frame, positive to the right: 2 degrees give about 0.035, which
  // times 30 settles near 1.05.
  float turn = oldForward.z * f.x - oldForward.x * f.z;
  angularMoveLerp = Mathf::Lerp(angularMoveLerp, turn, Mathf::Clamp01(dt * 8));
  oldForward = f;
  if (anim) {
    anim->SetFloat("ForwardMove", forwardMoveLerp);
    anim->SetFloat("AngularMove", angularMoveLerp * 30);
  }
}

void AI_CrawlerDroid::Update() {
  NavAgent* a = agent.get();
  if (isDead || isImmobile || !a || !a->enabled()) return;
  // Stopped anew in each frame until SetReadyToMove allows walking; GoToTarget then releases the
  // agent.
  if (!isReadyToMove) {
    a->setStopped(true);
    return;
  }
  // Leaves before any GoToTarget call, which would set the agent moving again in the middle of a
  // rearm.
  if (isGettingNewWeapon) return;
  updateAnimationValues();
  bool reached = false;
  if (!target) {
    a->stoppingDistance = 1;
    GoToTarget(startPosition, walkSpeed, reached);
    // Reached again in each frame spent standing at home; isBurrowingSoon lets only the first call
    // start a countdown.
    if (reached) SetBurrowDownDelay(kBurrowAtHome);
    return;
  }
  // A target cancels only the pending burrow; the slam re-arm and a rearm run on.
  if (burrowDelay_) StopRoutine(burrowDelay_);
  burrowDelay_ = {};
  isBurrowingSoon = false;
  if (target->CompareTag(tag::DeadTag)) {
    Transform* next = enemyDetector ? enemyDetector->GetNewTarget() : nullptr;
    // The detector may offer the droid itself, which counts as none. With no target left, the guns
    // get null and the next frame starts the walk home.
    target = next == &transform() ? nullptr : next;
    if (weaponControl) weaponControl->SetShootingTarget(target.get());
  }
  if (target) {
    updateTimer += Time::deltaTime();
    float chase = weaponControl ? weaponControl->chaseRage : a->stoppingDistance;
    // Alternates standing off and closing in. With a chaseRage of 12 it halts at 12 units for 5 s,
    // then at 4 units until the timer reaches 10 s and starts over. The timer advances only while
    // there is a target.
    a->stoppingDistance = updateTimer <= kChaseHalf ? chase : chase / 3;
    if (updateTimer >= kChaseCycle) updateTimer = 0;
    GoToTarget(target->position(), walkSpeed, reached);
  }
  if (weaponControl && !weaponControl->HasWeapon() && initialized) GetNewWeapon();
}

bool AI_CrawlerDroid::GoToTarget(Vector3 position, float speed, bool& hasReached) {
  hasReached = false;
  NavAgent* a = agent.get();
  if (!isReadyToMove || !a || !a->SetDestination(position)) return false;
  a->setStopped(false);
  a->speed = speed;
  Vector3 v = a->velocity();
  // True only when almost still, below 0.1 units per second, and within the stopping distance, so
  // a droid that has just been sent off in passing does not count as arrived.
  hasReached = v.sqrMagnitude() < 0.01f && a->stoppingDistance >= Vector3::Distance(transform().position(), position);
  return true;
}

void AI_CrawlerDroid::GetNewWeapon() {
  // Update asks in each frame without a weapon; the flag keeps a second routine from starting
  // during the first.
  if (isGettingNewWeapon || !HasBackUpWeapon()) return;
  isGettingNewWeapon = true;
  // Attacks stay on hold until NewWeaponRoutine releases them at its end.
  if (weaponControl) weaponControl->holdAttacking = true;
  // It stands while it rearms; the next chase resumes the agent.
  if (agent) agent->setStopped(true);
  StartRoutine(NewWeaponRoutine());
}

// Without its spare rifle in the catalogue the mount would stay empty and the
// droid burrow for it again every 9 s: it fights on unarmed instead.
bool AI_CrawlerDroid::HasBackUpWeapon() const {
  const WeaponsCollection* catalogue = WeaponsCollection::collection;
  if (!catalogue || !TemplateExists(backUpWeapon)) return false;
  const auto& rifles = catalogue->riflePrefabs;
  return std::find(rifles.begin(), rifles.end(), backUpWeapon) != rifles.end();
}

// Burrow, rearm below ground, come back up: 9 s in all, in scaled time.
Routine AI_CrawlerDroid::NewWeaponRoutine() {
  co_await Wait(kNewWeaponStep);
  SetBurrowMode(true);
  co_await Wait(kNewWeaponStep);
  if (weaponControl) weaponControl->InstantiateNewWeapon(backUpWeapon);
  co_await Wait(kNewWeaponStep);
  SetBurrowMode(false);
  co_await Wait(kNewWeaponSettle);
  isGettingNewWeapon = false;
  if (AI_MountedWeaponControl* mount = weaponControl.get()) {
    mount->holdAttacking = false;
    // A droid that shut down during the rearm has disabled itself, and its guns are not activated
    // again.
    if (enabled()) mount->ActivateAIWeaponsControl(true);
  }
  Log::Info("... Burrow to get weapon Complete! ");
}

void AI_CrawlerDroid::SetBurrowDownDelay(float delay) {
  if (isBurrowingSoon) return;
  isBurrowingSoon = true;
  burrowDelay_ = StartRoutine(BurrowDownRoutine(delay));
}

Routine AI_CrawlerDroid::BurrowDownRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  // Must come before SetBurrowMode, which stops whatever burrowDelay_ holds and would otherwise
  // stop the routine it is called from.
  burrowDelay_ = {};
  SetBurrowMode(true);
}

// Rising only sets the animator's flag. Going down also drops a pending countdown, turns the guns
// off and leaves combat; isburrowed is not written here.
void AI_CrawlerDroid::SetBurrowMode(bool burrow) {
  if (anim) anim->SetBool("IsBurrowDown", burrow);
  if (!burrow) return;
  if (burrowDelay_) StopRoutine(burrowDelay_);
  burrowDelay_ = {};
  isBurrowingSoon = false;
  if (weaponControl) weaponControl->ActivateAIWeaponsControl(false);
  // Burrowing for a new weapon is part of the fight, so the droid stays in the combat count during
  // a rearm.
  if (!isGettingNewWeapon && CompareTag(tag::EnemyBot)) SetAsInCombat(false);
}

void AI_CrawlerDroid::TriggerGroundSlam(const std::string& animationString) {
  // One slam at a time, and none from below ground. All five triggers go off together, so a second
  // one cannot fire before the re-arm.
  if (isburrowed || hasJumped || isDead) return;
  if (anim) anim->SetTrigger(animationString);
  hasJumped = true;
  enableSlamTriggers(false);
  StartRoutine(SlamRearmRoutine(groundSlamRate));
}

// Waits in real time, so a changed time scale does not alter the pause. Death during the wait
// leaves the triggers off.
Routine AI_CrawlerDroid::SlamRearmRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  hasJumped = false;
  if (!isDead) enableSlamTriggers(true);
}

void AI_CrawlerDroid::enableSlamTriggers(bool enable) {
  for (GroundSlamTrigger* t : SlamTriggers())
    if (t) t->EnableCollider(enable);
}

void AI_CrawlerDroid::SetReadyToMove(bool ready) {
  isReadyToMove = ready;
  // Being ready to move implies being above ground; a false value leaves isburrowed as it is.
  if (ready) isburrowed = false;
}

// Nothing here undoes this. The guns are not touched, so an immobile droid can still fight, though
// Update no longer looks for a new target.
void AI_CrawlerDroid::SetAsImmobile() {
  isImmobile = true;
  if (agent) agent->setEnabled(false);
  if (anim) anim->SetBool("IsImmobile", true);
}

void AI_CrawlerDroid::DisableWeaponSystem() {
  if (weaponControl) weaponControl->DisableWeapons();
}

void AI_CrawlerDroid::SetMainBodyAsDead() {
  if (isDead) return;
  // Has to run before the tag becomes DeadTag below, or the test would fail and the droid would
  // stay in the combat count.
  if (CompareTag(tag::EnemyBot)) SetAsInCombat(false);
  for (RigBuilder* rig : GetComponentsInChildren<RigBuilder>(true)) rig->setEnabled(false);
  enableSlamTriggers(false);
  if (anim) anim->SetBool("IsDead", true);
  if (agent) agent->setEnabled(false);
  if (weaponControl) weaponControl->DisableWeapons();
  if (mainBodyDeadMesh) mainBodyDeadMesh->SetActive(true);
  // A droid already a wreck when the scene loads skips the explosion and shutdown.
  if (initialized) {
    Vector3 at = mainBodyDeadMesh ? mainBodyDeadMesh->transform().position() : transform().position();
    if (!deadExplosionEffect.empty() && TemplateExists(deadExplosionEffect))
      InstantiateTemplate(deadExplosionEffect, at, Quaternion::identity());
    StartRoutine(ShutdownRoutine(kShutdownDelay));
  }
  if (auto* saver = GetComponent<VehicleSaveState>()) saver->SaveTransform();
  gameObject().setTag(tag::DeadTag);
  isDead = true;
}

// Runs 2 s of real time after the death, which leaves the animator time to act on "IsDead" before
// it is frozen; disabling the component then ends its updates.
Routine AI_CrawlerDroid::ShutdownRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  if (anim) anim->setEnabled(false);
  oneShot(shutdownSound, 1);
  setEnabled(false);
}

void AI_CrawlerDroid::SetAsInCombat(bool inCombat) {
  // Counts changes and not calls: three reports in a row raise the shared count by one, and a
  // droid not in combat takes nothing away.
  if (inCombat == isInCombat) return;
  isInCombat = inCombat;
  if (inCombat) ++GameDataScript::inCombatCount;
  else GameDataScript::inCombatCount = std::max(0, GameDataScript::inCombatCount - 1);
}

// A droid removed in the middle of a fight must leave the shared count, or the game would go on
// counting it.
void AI_CrawlerDroid::OnDestroy() { SetAsInCombat(false); }

void AI_CrawlerDroid::Fields(FieldVisitor& v) {
  v("enemyDetectionRange", enemyDetectionRange);
  v("walkSpeed", walkSpeed);
  v("groundSlamRate", groundSlamRate);
  v("backUpWeapon", backUpWeapon);
  v("legMotorSound", legMotorSound);
  v("footStepSound", footStepSound);
  v("burrowUpSound", burrowUpSound);
  v("burrowDownSound", burrowDownSound);
  v("shutdownSound", shutdownSound);
  v("sandDustEffect", sandDustEffect);
  v("deadExplosionEffect", deadExplosionEffect);
  v("groundSlamEffect", groundSlamEffect);
  v("enemyDetector", enemyDetector);
  v("jumpUpTrigger", jumpUpTrigger);
  v("jumpBackFlipTrigger", jumpBackFlipTrigger);
  v("jumpLeftTrigger", jumpLeftTrigger);
  v("jumpRightTrigger", jumpRightTrigger);
  v("jumpForwardTrigger", jumpForwardTrigger);
  v("mainBodyDeadMesh", mainBodyDeadMesh);
}

void AI_CrawlerDroid::RuntimeState(FieldVisitor& v) const {
  Ref<Transform> t = target;
  v("target", t);
  // Flags and names are paired by index, so a new flag needs its name at the same place in the
  // second array.
  bool flags[] = {isburrowed, isReadyToMove, isImmobile, isDead, initialized, isGettingNewWeapon, isBurrowingSoon,
                  hasJumped, isInCombat};
  const char* names[] = {"isburrowed", "isReadyToMove", "isImmobile", "isDead", "initialized",
                         "isGettingNewWeapon", "isBurrowingSoon", "hasJumped", "isInCombat"};
  for (size_t i = 0; i < std::size(flags); ++i) v(names[i], flags[i]);
}

}  // namespace game
