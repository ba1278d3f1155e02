/*
 * Turns reported targets into aimed bursts of fire. A target enters through SetInitialTarget,
 * which either relays it to the object's other components or, for a vehicle, passes it after a
 * delay to SetShootingTarget. FixedUpdate then works on targetToShoot: it unfolds the guns on
 * first sight, aims, steps through the laser pause and the burst with shootUpdateTimer, and folds
 * the guns once the target has been gone for a while. Update handles holding fire and a vehicle's
 * search for its next target. Sight is decided by IsTargetVisible, whose hit point is also what
 * the guns shoot at.
 */
#include "enemies/machines/AI_MountedWeaponControl.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "enemies/machines/MachineTargets.h"
#include "enemies/machines/MultiEnemyDetector.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "weapons/LaserTargetPointer.h"
#include "weapons/MountedWeapon.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsCollection.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(AI_MountedWeaponControl)

namespace {
constexpr float kLaserStartDelay = 4;
constexpr float kAutoActivateDelay = 6;
constexpr float kVehicleTargetDelay = 1;
constexpr float kFoldAfter = 3;
constexpr float kTooCloseToAim = 0.5f;
constexpr float kSightRadius = 0.3f;
constexpr float kLeadLimit = 10;
constexpr float kLeadFactor = 4;
}  // namespace

void AI_MountedWeaponControl::Register(TypeBuilder<AI_MountedWeaponControl>& t) {
  t.handler("SetInitialTarget", &AI_MountedWeaponControl::SetInitialTarget);
}

void AI_MountedWeaponControl::Awake() {
  mountedWeapon = GetComponent<MountedWeapon>();
  // A vehicle's detector waits for a driver.
  if (vehicleAIuse && enemyDetector) enemyDetector->gameObject().SetActive(false);
}

void AI_MountedWeaponControl::Start() {
  if (mountedWeapon) StartRoutine(MakeLaserPointers(kLaserStartDelay));
  if (autoActivateForEnemyUse) StartRoutine(AutoActivate(kAutoActivateDelay));
}

Routine AI_MountedWeaponControl::MakeLaserPointers(float seconds) {
  co_await Wait(seconds);
  // Checked after the wait, since the mount may have changed or gone in the meantime.
  if (!mountedWeapon || laserPointerTemplate.empty() || !TemplateExists(laserPointerTemplate)) co_return;
  WeaponStorage* rack = mountedWeapon->weaponMountStorage.get();
  if (!rack) co_return;
  for (auto& pos : rack->positions) {
    Transform* p = pos.get();
    if (!p) continue;
    GameObject* go = InstantiateTemplate(laserPointerTemplate, p->parent());
    if (!go) continue;
    // The pointer first copies the gun position's local pose as its sibling, then becomes its
    // child, so it starts in line with the gun position and turns with it.
    go->transform().setLocalPosition(p->localPosition());
    go->transform().setLocalRotation(p->localRotation());
    go->transform().SetParent(p, true);
    if (auto* laser = go->GetComponent<LaserTargetPointer>()) {
      laser->ResetPointer();
      laserPointers.emplace_back(laser);
    }
  }
}

// Hunts the player's side, unless the player's ownership was restored first.
Routine AI_MountedWeaponControl::AutoActivate(float seconds) {
  co_await Wait(seconds);
  // Read after the wait, so a SwitchToPlayerUser call during those six seconds still prevents the
  // activation.
  if (disableStartActivation) co_return;
  if (enemyDetector) enemyDetector->detectInsideVehicles = true;
  EnableAutoTargeting(true, "EnemyBot");
}

// The tag names the side that owns the mount, and the detector hunts the other one: "Player" hunts
// "EnemyBot", and every other tag hunts "Player". Old detections are dropped because they were
// made for the previous side.
void AI_MountedWeaponControl::EnableAutoTargeting(bool enable, const std::string& userTag) {
  MultiEnemyDetector* d = enemyDetector.get();
  if (!d) return;
  d->targetTag = userTag == "Player" ? "EnemyBot" : "Player";
  d->ResetDetections();
  d->gameObject().SetActive(enable);
}

void AI_MountedWeaponControl::SwitchToPlayerUser() {
  disableStartActivation = true;
  if (enemyDetector) enemyDetector->detectInsideVehicles = false;
  EnableAutoTargeting(true, "Player");
}

void AI_MountedWeaponControl::SetInitialTarget(Transform* initTarget) {
  // A mount that isn't a vehicle's doesn't set its own target here; whoever handles the relay must
  // call SetShootingTarget for the guns to act.
  if (!vehicleAIuse) {
    gameObject().SendMessage("SetInitialTargetRelay", Value(initTarget), SendMessageOptions::DontRequireReceiver);
    return;
  }
  // The mount's own transform means the detector has nothing left.
  Ref<Transform> next(initTarget == &transform() ? nullptr : initTarget);
  // A newer report replaces one still waiting, so only the last target reported within the delay
  // is taken up.
  if (targetTween_) Tween::Cancel(targetTween_);
  Ref<AI_MountedWeaponControl> self(this);
  targetTween_ = Tween::Value(gameObject(), 0.0f, 1.0f, kVehicleTargetDelay)
                     .setIgnoreTimeScale(true)
                     .setOnComplete([self, next] {
                       if (!self) return;
                       // Clearing the id keeps a later report from cancelling a tween that has
                       // already finished.
                       self->targetTween_ = 0;
                       self->SetShootingTarget(next.get());
                     })
                     .id();
}

// A null target only clears the field; FixedUpdate then stops the fire and folds the guns after
// its delay. A new target restarts the burst cycle, so it gets the full laser pause before the
// first shot.
void AI_MountedWeaponControl::SetShootingTarget(Transform* newTarget) {
  if (!newTarget) {
    targetToShoot = nullptr;
    return;
  }
  // A humanoid is aimed at by its torso collider, and that transform, not the body's, becomes the
  // one the sight test compares hits with.
  Transform* aim = newTarget;
  if (auto* hds = newTarget->GetComponent<HumanoidDamageSys>(); hds && hds->colliderTorso)
    aim = &hds->colliderTorso->transform();
  targetToShoot = aim;
  if (mountedWeapon) mountedWeapon->ShootResetSingleFire();
  shootUpdateTimer = 0;
  // The lasers are given their target only when switched on, so they must go off here to be
  // pointed at the new one.
  hideLasers();
  Vector3 p;
  float d = 0;
  if (IsTargetVisible(*aim, p, d, true)) ActivateAIWeaponsControl(true);
}

void AI_MountedWeaponControl::ActivateAIWeaponsControl(bool activate) {
  // Repeated calls do nothing, so the guns get one activate or deactivate call per change of
  // state.
  if (activate == isAIWeaponsControlActive) return;
  if (MountedWeapon* m = mountedWeapon.get()) {
    if (activate) {
      m->ActivateWeapons();
    } else {
      m->DeActivateWeapons();
      hideLasers();
    }
  }
  isAIWeaponsControlActive = activate;
}

// Either way the burst cycle starts again at its pause; the flag chooses between the mount's full
// reset and its single-fire reset.
void AI_MountedWeaponControl::ResetShooting(bool resetAutoWeaponCharging) {
  if (MountedWeapon* m = mountedWeapon.get()) {
    if (resetAutoWeaponCharging) m->ShootReset();
    else m->ShootResetSingleFire();
  }
  shootUpdateTimer = 0;
}

void AI_MountedWeaponControl::InstantiateNewWeapon(const std::string& weaponName) {
  MountedWeapon* m = mountedWeapon.get();
  WeaponsCollection* catalogue = WeaponsCollection::collection;
  if (!m || !catalogue) return;
  if (WeaponStorage* rack = m->weaponMountStorage.get()) {
    // Requests one gun for each rack position and stops at the first the catalogue can't supply.
    // The mount is updated once, after the whole rack has been handled.
    for (size_t i = 0; i < rack->positions.size(); ++i) {
      GameObject* gun = catalogue->GetRifle(weaponName);
      if (!gun) break;
      rack->PlaceWeapon(gun->GetComponent<WeaponType>());
    }
  }
  m->UpdateWeaponsReciever();
}

void AI_MountedWeaponControl::DisableWeapons() {
  // Lasers go off first, because disabling this component ends the updates that would otherwise
  // hide them.
  hideLasers();
  if (mountedWeapon) mountedWeapon->setEnabled(false);
  setEnabled(false);
}

bool AI_MountedWeaponControl::HasWeapon() const { return mountedWeapon && mountedWeapon->hasWeapon; }

void AI_MountedWeaponControl::ResetDetections() {
  if (enemyDetector) enemyDetector->ResetDetections();
}

void AI_MountedWeaponControl::showLasers() {
  // The flag makes this cheap to call on every physics step of the pause.
  if (isLasersOn) return;
  for (auto& l : laserPointers)
    if (l) l->ShowLaser(targetToShoot.get(), 0.5f);
  isLasersOn = true;
}

void AI_MountedWeaponControl::hideLasers() {
  if (!isLasersOn) return;
  for (auto& l : laserPointers)
    if (l) l->HideLaser();
  isLasersOn = false;
}

void AI_MountedWeaponControl::Update() {
  if (holdAttacking) {
    hideLasers();
    return;
  }
  if (!HasWeapon()) hideLasers();
  if (!vehicleAIuse) return;
  // A vehicle checks about once a second whether its target still lives, and otherwise asks the
  // detector for another; a null answer clears the target.
  updateTimer += Time::deltaTime();
  if (updateTimer < 1) return;
  updateTimer = 0;
  if (!machines::IsTargetAlive(targetToShoot.get()) && enemyDetector)
    SetShootingTarget(enemyDetector->GetNewTarget());
}

void AI_MountedWeaponControl::FixedUpdate() {
  MountedWeapon* m = mountedWeapon.get();
  if (!m || holdAttacking) return;
  Transform* target = targetToShoot.get();
  float dt = Time::deltaTime();
  // One of three cases runs per step: engage the target, unfold for a target not yet engaged, or
  // wind down without one. A target with the control active but the guns missing or inactive
  // matches none, and the step does nothing.
  if (target && m->hasWeapon && m->isWeaponsActive && isAIWeaponsControlActive) {
    // Very near the rack the direction to the target is unreliable, so aiming and the burst timer
    // both wait.
    if (Vector3::Distance(target->position(), storageTransform().position()) > kTooCloseToAim) {
      m->WeaponLookAtAI(target->position());
      Vector3 hitPoint;
      float hitDistance = 0;
      // Out of sight the timer stands still, so the cycle resumes where it stopped once the target
      // shows again.
      if (!IsTargetVisible(*target, hitPoint, hitDistance, true)) {
        hideLasers();
      } else {
        shootUpdateTimer += dt;
        // With a pause of 2, a duration of 4 and a charge time of 1, the lasers show until 2
        // seconds, the guns fire until 7, and then the cycle restarts. The charge time is added so
        // that slow weapons keep their full firing time.
        float burstEnd = shootPause + shootDuration + m->longestChargeTime;
        if (shootUpdateTimer < shootPause) {
          showLasers();
        } else if (shootUpdateTimer > shootPause && shootUpdateTimer < burstEnd) {
          // A vehicle fires at the point it sees; other mounts aim ahead of the target's movement.
          m->ShootGun(vehicleAIuse ? hitPoint : LeadAim(hitPoint), hitDistance);
          hideLasers();
        } else if (shootUpdateTimer >= burstEnd) {
          m->ShootResetSingleFire();
          shootUpdateTimer = 0;
        }
      }
    }
    // Engaging a target clears the folding delay, so each loss of target counts its three seconds
    // from zero.
    resetWeaponsTimer = 0;
  } else if (target && !isAIWeaponsControlActive) {
    Vector3 p;
    float d = 0;
    if (IsTargetVisible(*target, p, d, true)) ActivateAIWeaponsControl(true);
  } else if (!target && isAIWeaponsControlActive) {
    // Fire stops at once but the guns stay unfolded for kFoldAfter seconds, so a target found in
    // that time is engaged without unfolding again.
    hideLasers();
    m->ShootResetSingleFire();
    shootUpdateTimer = 0;
    resetWeaponsTimer += dt;
    if (resetWeaponsTimer >= kFoldAfter) {
      ActivateAIWeaponsControl(false);
      m->ShootReset();
      shootUpdateTimer = 0;
      resetWeaponsTimer = 0;
    }
  }
}

// Without a rack, distance and sight are measured from the mount's own transform.
const Transform& AI_MountedWeaponControl::storageTransform() const {
  if (mountedWeapon)
    if (WeaponStorage* rack = mountedWeapon->weaponMountStorage.get()) return rack->transform();
  return transform();
}

// The rack's own position plus the offset in the rack's frame; the rack's local
// position is part of its world position already and is not added again.
Vector3 AI_MountedWeaponControl::SightOrigin() const { return storageTransform().TransformPoint(targetCasterAdj); }

// Apart from the exact target, a hit counts when the root of the object struck carries the hunted
// tag. This lets a vehicle around the target count, but also another body of the same side.
bool AI_MountedWeaponControl::countsAsHit(const Transform& hitObject, const Transform& target,
                                          bool checkInsideVehicles) const {
  if (&hitObject == &target) return true;
  if (!checkInsideVehicles || !enemyDetector) return false;
  return const_cast<Transform&>(hitObject).root().CompareTag(enemyDetector->targetTag);
}

bool AI_MountedWeaponControl::IsTargetVisible(const Transform& target, Vector3& hitPoint, float& hitDistance,
                                              bool checkInsideVehicles) const {
  // On failure the outputs hold the mount's own position and zero distance, so use them only when
  // the result is true.
  hitPoint = transform().position();
  hitDistance = 0;
  Vector3 origin = SightOrigin();
  RaycastHit hit;
  Vector3 toTarget = (target.position() - origin).normalized();
  // The first thing struck within shootingRange on targetingLayers decides, so an obstacle on
  // those layers blocks the view.
  if (Physics::SphereCast(origin, kSightRadius, toTarget, hit, shootingRange, targetingLayers,
                          QueryTriggerInteraction::Ignore)) {
    if (Transform* t = hit.transform(); t && countsAsHit(*t, target, checkInsideVehicles)) {
      hitPoint = hit.point;
      hitDistance = hit.distance;
      return true;
    }
  }
  // A second try with a thin ray at the box's centre helps when the target's origin is hidden or
  // lies away from its body.
  if (auto* box = target.GetComponent<BoxCollider>()) {
    Vector3 centre = target.TransformPoint(box->center());
    if (Physics::Raycast(origin, (centre - origin).normalized(), hit, shootingRange, targetingLayers,
                         QueryTriggerInteraction::Ignore)) {
      if (Transform* t = hit.transform(); t && countsAsHit(*t, target, checkInsideVehicles)) {
        hitPoint = hit.point;
        hitDistance = hit.distance;
        return true;
      }
    }
  }
  return false;
}

// The lead is four times the move since the last call: a move of 0.1 aims 0.4 ahead. A move above
// 2.5 would lead by more than kLeadLimit, so the plain point is used, which also covers the jump
// to a distant new target. Calls come only while firing, so the first of a burst measures from the
// previous burst.
Vector3 AI_MountedWeaponControl::LeadAim(Vector3 p) {
  Vector3 v = p - oldTargetPos;
  oldTargetPos = p;
  float len = v.magnitude();
  if (len > kLeadLimit) return p;
  // A target standing still has no direction, and the check avoids dividing by zero.
  Vector3 dir = len < 0.00001f ? Vector3::zero() : v / len;
  Vector3 aim = p + dir * kLeadFactor * len;
  return Vector3::Distance(aim, p) > kLeadLimit ? p : aim;
}

void AI_MountedWeaponControl::Fields(FieldVisitor& v) {
  v("shootingRange", shootingRange);
  v("chaseRage", chaseRage);
  v("shootDuration", shootDuration);
  v("shootPause", shootPause);
  v("targetCasterAdj", targetCasterAdj);
  v("targetingLayers", targetingLayers);
  v("enemyDetector", enemyDetector);
  v("laserPointerTemplate", laserPointerTemplate);
  v("vehicleAIuse", vehicleAIuse);
  v("autoActivateForEnemyUse", autoActivateForEnemyUse);
  v("holdAttacking", holdAttacking);
}

void AI_MountedWeaponControl::RuntimeState(FieldVisitor& v) const {
  // The visitor gets copies, so nothing it writes reaches the running component.
  Ref<Transform> t = targetToShoot;
  v("targetToShoot", t);
  bool active = isAIWeaponsControlActive, lasers = isLasersOn, noStart = disableStartActivation;
  v("isAIWeaponsControlActive", active);
  v("isLasersOn", lasers);
  v("disableStartActivation", noStart);
  float shoot = shootUpdateTimer, reset = resetWeaponsTimer;
  v("shootUpdateTimer", shoot);
  v("resetWeaponsTimer", reset);
}

}  // namespace game
