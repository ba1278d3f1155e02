// Where a robot's shot goes and whether it leaves the muzzle: aim error by
// accuracy and range, the target lead, rationed bursts, the firing window of
// the aiming animation, reloads from the carried ammunition and the posture.
#include <algorithm>
#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_Weapons.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

namespace {
// Turns a target into a ray from the muzzle and decides on each call whether the held gun fires.
// ShootGunRaycast checks the ammunition, works out the aim, casts the ray and passes the hit point
// to ShootGun, which picks the automatic or single-shot path. A shot the gun refuses leads to
// ReloadGun, whose routine keeps the firing window closed until it ends. oldTargetPosition carries
// the last aim into the next lead, and ShootReset releases the trigger, the charge and the attack
// animation.
Vector3 unitOrZero(Vector3 v) {
  const float m = v.magnitude();
  return m <= 0.00001f ? Vector3::zero() : v / m;
}
}  // namespace

bool AI_Weapons::AmmoConservation::IsReadyToShoot(float targetDistance, float frameTime) {
  if (targetDistance <= fullShotDistance) {
    conserveAmmoCounter = 0;
    return true;
  }
  // With shootTime 1 and pauseTime 2, the robot fires until the counter passes 1 and holds until
  // it passes 3. That step resets the counter but still returns false, so the next burst starts on
  // the following call.
  conserveAmmoCounter += frameTime;
  if (conserveAmmoCounter <= shootTime) return true;
  if (conserveAmmoCounter > shootTime + pauseTime) conserveAmmoCounter = 0;
  return false;
}

// The limit is a distance per call, not a speed per second, so calling this more or less often
// changes how fast a target may move.
bool AI_Weapons::AmmoConservation::ShootMovingTarget(const Transform* target) {
  if (!target) return false;
  const Vector3 now = target->position();
  // The first check has no earlier position: measuring from the origin would
  // refuse the first engagement of every robot.
  const float moved = hasTargetOldPos ? Vector3::Distance(now, targetOldPos) : 0.f;
  targetOldPos = now;
  hasTargetOldPos = true;
  if (moved > targetMinSpeed) {
    conserveAmmoCounter = 0;
    return false;
  }
  return true;
}

bool AI_Weapons::hasRecoilAbsorber() const {
  return limbs && limbs->abilityManager.comboAbilities.sp_RecoilAbsorb;
}

float AI_Weapons::GetExtVisionDistance() const {
  const WeaponType* w = currentWeaponType.get();
  if (!w) return 0;
  switch (w->scopeType) {
    case ScopeKind::Short: return 30;
    case ScopeKind::Long: return 50;
    default: return 0;
  }
}

float AI_Weapons::GetExtShootingDistance() const {
  const float base = aiAgent ? aiAgent->shootingDistance : 17.f;
  return base + GetExtVisionDistance();
}

float AI_Weapons::GetExtGunAccuracyFactor() const {
  const WeaponType* w = currentWeaponType.get();
  if (!w) return gunAccuracyFactor;
  float a = gunAccuracyFactor;
  if (w->scopeType == ScopeKind::Short) a += 0.2f;
  else if (w->scopeType == ScopeKind::Long) a += 0.3f;
  // The absorber sets a floor, not a bonus: 0.01 with a short scope is 0.21 and rises to 0.86,
  // while 0.7 with a long scope reaches 1.0 and is clamped to 0.98.
  if (hasRecoilAbsorber() && a < 0.86f) a = 0.86f;
  return std::clamp(a, 0.1f, 0.98f);
}

Vector3 AI_Weapons::SimpleAimAheadHitPoint(Vector3 targetPos) {
  const float d = Vector3::Distance(oldTargetPos, targetPos);
  // The lead is seven times the movement since the last call: a target that went from x 2 to x 3
  // is aimed at x 10. A target that stood still gets no lead.
  const Vector3 ahead = targetPos + unitOrZero(targetPos - oldTargetPos) * (7 * d);
  oldTargetPos = targetPos;
  return ahead;
}

// Returns false only when magazine and carry are both empty. True does not mean that a shot was
// fired.
bool AI_Weapons::ShootGunRaycast(Transform* target) {
  WeaponType* w = currentWeaponType.get();
  if (!w || !target) return true;
  const Vector3 muzzle = w->muzzlePoint ? w->muzzlePoint->position() : w->transform().position();
  if (w->remainingBullets + static_cast<float>(carryAmmo) <= 0) {
    if (anim) anim->ReloadAnimation(false);
    ShootReset();
    PlayDryGunSoundOnce();
    return false;
  }
  const float accuracy = GetExtGunAccuracyFactor();
  const float reach = GetExtShootingDistance();
  const Vector3 self = transform().position();
  const Vector3 t = target->position();
  Vector3 direction = w->transform().forward();
  const A_HitCollissions* ownHead = damageSys ? damageSys->colliderHead.get() : nullptr;
  const Collider* ownHeadCollider = ownHead ? ownHead->GetComponent<Collider>() : nullptr;
  // An active own head with its collider switched off means the robot aims blind: the shot follows
  // the weapon's forward axis, with no aim error and no lead.
  const bool blinded = ownHead && ownHead->gameObject().activeInHierarchy() && ownHeadCollider &&
                       !ownHeadCollider->enabled();
  if (!blinded) {
    Vector3 p = t;
    const LifeSys* targetLife = aiAgent ? aiAgent->targetLife.get() : nullptr;
    if (accuracy > 0.95f && targetLife && !targetLife->isProning) {
      // For a target at height 1.5 these offsets give 1.81, 1.5 or 0.79.
      static constexpr float kHeights[] = {0.31f, 0.f, -0.71f};
      p.y = t.y + kHeights[Random::Range(0, 3)];
    }
    const float shake = hasRecoilAbsorber() ? 0.f : w->camShakeValue;
    const float a = Random::Range(-0.6f, 0.6f);
    const float b = Random::Range(-shake, shake);
    const float c = Random::Range(-0.6f, 0.6f);
    const float e = Random::Range(-shake, shake);
    const float h = Vector3::Distance(self, t);
    // The error shrinks as the distance nears reach. At 10 of 40 units k is 0.75, so accuracy 0.2
    // scales a random sum of 0.5 to an offset of 0.3.
    const float k = reach != 0 ? (reach - h) / reach : 0.f;
    p.x += k * (1 - accuracy) * (a + b);
    p.y += k * (1 - accuracy) * (c + e);
    direction = p - muzzle;
    if (h < 200) {
      const float o = Vector3::Distance(oldTargetPosition, p);
      if (o < 3 && conserveAmmo.targetSpeedCompensation)
        direction = direction + unitOrZero(p - oldTargetPosition) * (h * o * 0.36f);
    }
    oldTargetPosition = p;
  }
  const int layers = aiAgent ? aiAgent->targetingLayers : 0;
  RaycastHit hit;
  const bool windowOpen = (!anim || anim->isReadyToFire) && !isReloading;
  // The ray has no length limit; reach only scales the aim error.
  if (!Physics::Raycast(muzzle, direction.normalized(), hit, INFINITY, layers)) {
    // The trigger stays held through a step whose ray finds nothing: a gun
    // that spins up keeps spinning, else with a wild aim it would only charge
    // on the rare steps that hit and never get its shot off.
    if (windowOpen) w->StartCharging();
    return true;
  }
  if (!windowOpen) {
    ShootReset();
    if (aiAgent) aiAgent->shootingHoldTimer = 0;
    conserveAmmo.conserveAmmoCounter = 0;
    // The plain target position replaces the aim point with its random error, so the next lead
    // starts from where the target really was.
    oldTargetPosition = target->position();
    return true;
  }
  // The burst counter advances only on steps that get this far, and the distance tested is to
  // whatever the ray struck.
  if (conserveAmmo.enableTimedShooting && !conserveAmmo.IsReadyToShoot(hit.distance, Time::deltaTime())) {
    ShootReset();
    oldTargetPosition = target->position();
    return true;
  }
  ShootGun(hit.point);
  return true;
}

void AI_Weapons::ShootGun(Vector3 point) {
  WeaponType* w = currentWeaponType.get();
  // A true result from StartCharging ends the step without a shot, and isShooting stays unset
  // until the charge is done.
  if (!w || w->StartCharging()) return;
  if (anim) anim->isShooting = true;
  if (w->weaponType == WeaponKind::Rifle && w->shotType == ShotKind::Automatic) ShootGunAuto(point);
  else if (w->weaponType == WeaponKind::Rifle || w->weaponType == WeaponKind::Pistol) ShootGunOnce(point);
}

void AI_Weapons::ShootGunOnce(Vector3 point) {
  WeaponType* w = currentWeaponType.get();
  if (w->GetShootOnceTrigger()) {
    if (anim) anim->AttackAnimation(false);
    return;
  }
  // The trigger stays latched until ShootReset, so one pull gives one attempt. Later calls in the
  // same pull only stop the attack animation.
  w->SetShootOnceTrigger(true);
  if (w->singleShotHold) return;
  if (w->ShootGun(point)) {
    if (anim) anim->AttackAnimation(true);
  } else {
    w->PlayDryGunSound();
    ReloadGun();
  }
}

void AI_Weapons::ShootGunAuto(Vector3 point) {
  WeaponType* w = currentWeaponType.get();
  if (w->ShootGunAuto(point)) {
    if (anim) anim->AttackAnimation(true);
    return;
  }
  PlayDryGunSoundOnce();
  if (anim) anim->AttackAnimation(false);
  ReloadGun();
}

void AI_Weapons::ShootReset() {
  if (anim) {
    anim->AttackAnimation(false);
    anim->isShooting = false;
  }
  if (WeaponType* w = currentWeaponType.get()) {
    w->SetShootOnceTrigger(false);
    w->ResetAutoShooting();
    w->ResetCharging();
  }
}

void AI_Weapons::PlayDryGunSoundOnce() {
  WeaponType* w = currentWeaponType.get();
  if (!w || w->GetShootOnceTrigger()) return;
  w->SetShootOnceTrigger(true);
  w->PlayDryGunSound();
}

void AI_Weapons::ReloadGun() {
  WeaponType* w = currentWeaponType.get();
  // Without this check a second call during the hold would take another magazine from the carry.
  if (isReloading || !w) return;
  const int c = carryAmmo;
  const int m = w->GetMagCapacity();
  w->ReloadGun(static_cast<float>(c < m ? c : m));
  // The rounds leave the carry at once: with a magazine of 30, a carry of 75 becomes 45, and a
  // carry of 20 loads 20 and becomes 0.
  carryAmmo = c < m ? 0 : c - m;
  if (anim) anim->ReloadAnimation(true);
  isReloading = true;
  StartRoutine(ReloadGunHoldRoutine(0.7f));
}

Routine AI_Weapons::ReloadGunHoldRoutine(float seconds) {
  co_await Wait(seconds);
  // The weapon is read again because it may have left the robot during the wait. isReloading is
  // cleared even then, or the firing window would stay shut.
  if (WeaponType* w = currentWeaponType.get()) w->ResetMagazine();
  if (anim) anim->ReloadAnimation(false);
  isReloading = false;
}

void AI_Weapons::WeaponPositionAdjustments(bool isAiming) {
  WeaponType* w = currentWeaponType.get();
  if (!w) return;
  const Quaternion goal = currentWeapon == WeaponKind::Heavy && !isAiming ? Quaternion::AngleAxis(-17, Vector3::right())
                                                                          : Quaternion::identity();
  // The cap keeps a long frame from overshooting the goal: 0.2 seconds would give 1.6.
  const float f = std::min(Time::deltaTime() * 8.f, 1.f);
  w->transform().setLocalRotation(Quaternion::Lerp(w->transform().localRotation(), goal, f));
}

}  // namespace game
