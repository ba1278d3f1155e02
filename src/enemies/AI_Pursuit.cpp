// The brain's combat pursuit, run in the physics step: the gun step closes in,
// kicks at melee distance, aims and fires from range with a hysteresis on the
// range and strafes while aiming; the fist step closes in to punch and kick.
// Also the turning operations that fetching uses too.
#include <algorithm>
#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_Weapons.h"
#include "enemies/GlowEyesAnimations.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/WeaponType.h"

namespace game {

using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

namespace {
// Two per-step routines drive combat, one for a gun and one for bare hands, and both act only
// while the brain is in pursuit with a target. Each first drops a dead target, then compares the
// distance with its attack range and either attacks or chases. That choice is kept in isAiming,
// which survives between steps and decides at the end of the step whether the robot strafes or
// lets the agent steer. The strafe direction and its timer are shared by both routines. The
// turning operations ease towards a point by a fraction per step, so they must be called
// repeatedly.
constexpr float kHoldSeconds = 1;  // aiming before the first shot, and lost sight before the chase
constexpr float kStunnedRange = 10;

// Turns a rate into the share of the remaining turn made in this step. With a step of 0.02 s and
// time scale 1, rate 35 gives 0.7. The clamp to 1 keeps a long step from overshooting the goal.
float stepFraction(float rate) {
  return std::clamp(rate * platform::Time::deltaTime() * platform::Time::timeScale(), 0.f, 1.f);
}

// Life is looked up on the body root, not on the target itself. The result may be null, which
// callers treat as neither dead nor stunned.
LifeSys* lifeOf(Transform& target) { return AI_MainControl::BodyRoot(target).GetComponent<LifeSys>(); }

// Dropping the height keeps the turn about the vertical axis. The result is not normalized and is
// near zero when the point is straight above or below, so callers test its length before
// LookRotation.
Vector3 flatTowards(const Transform& self, Vector3 point) {
  Vector3 d = point - self.position();
  d.y = 0;
  return d;
}
}  // namespace

// Returns null only for a null target: without a torso collider the target itself is the aim
// point. Callers that have checked their target therefore use the result directly.
Transform* AI_MainControl::AimPointOf(Transform* target) {
  if (!target) return nullptr;
  if (auto* body = target->GetComponent<HumanoidDamageSys>())
    if (A_HitCollissions* torso = body->colliderTorso.get()) return &torso->transform();
  return target;
}

// --- turning ------------------------------------------------------------------------

void AI_MainControl::LookToTargetLerpFast(Vector3 point) {
  auto* body = GetComponent<platform::Rigidbody>();
  // Without a rigidbody, or with a kinematic one, the transform is turned directly and stays
  // upright. A simulated body is turned through MoveRotation instead, so the physics step applies
  // the rotation.
  if (!body || body->isKinematic()) {
    const Vector3 d = flatTowards(transform(), point);
    if (d.sqrMagnitude() < 1e-8f) return;
    // Any time scale other than 1 selects the much lower rate. With a 0.02 s step the fraction is
    // 0.7 at scale 1 but 4 * 0.02 * 0.5 = 0.04 at scale 0.5.
    const float rate = platform::Time::timeScale() == 1 ? 35.f : 4.f;
    transform().setRotation(Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(d), stepFraction(rate)));
    return;
  }
  // The height difference is kept here, so a simulated body may also pitch towards the point.
  const Vector3 d = point - transform().position();
  if (d.sqrMagnitude() < 1e-8f) return;
  body->MoveRotation(Quaternion::Slerp(body->rotation(), Quaternion::LookRotation(d), stepFraction(0.4f)));
}

void AI_MainControl::LookToTargetLerp(Vector3 target) {
  // An immobilized robot turns only its aim joint and leaves its root as it lies. Without a
  // ragdoll or that joint it does not turn at all.
  if (damageSys && damageSys->isImmobilized) {
    auto* ragdoll = GetComponent<BasicRagdoll>();
    Transform* joint = ragdoll ? ragdoll->aimJointBypass.get() : nullptr;
    if (!joint) return;
    const Vector3 d = target - joint->position();
    if (d.sqrMagnitude() < 1e-8f) return;
    Vector3 e = Quaternion::LookRotation(d).eulerAngles();
    // Fixed offsets are taken from the look angles before the joint turns: (0, 90, 0) becomes
    // (-10, 33, -100).
    e = Vector3(e.x - 10, e.y - 57, e.z - 100);
    joint->setRotation(Quaternion::Slerp(joint->rotation(), Quaternion::Euler(e), stepFraction(10)));
    return;
  }
  float rate = 31;
  // A robot whose head sensor is gone turns slowly and misjudges where it looks.
  const A_HitCollissions* head = damageSys ? damageSys->colliderHead.get() : nullptr;
  const platform::Collider* headCollider = head ? head->GetComponent<platform::Collider>() : nullptr;
  // The penalty needs a head object that is still active while its collider is disabled. A missing
  // head reference or an inactive head object leaves the normal rate.
  if (head && head->gameObject().activeInHierarchy() && headCollider && !headCollider->enabled()) {
    rate = 11;
    // The upper bound is exclusive, so the error is a whole number from -3 to 3 on each axis. It
    // is drawn anew on each call, which makes the aim wander, and it changes only the local copy
    // of the point.
    target.x += static_cast<float>(platform::Random::Range(-3, 4));
    target.z += static_cast<float>(platform::Random::Range(-3, 4));
  }
  const Vector3 d = flatTowards(transform(), target);
  if (d.sqrMagnitude() < 1e-8f) return;
  transform().setRotation(Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(d), stepFraction(rate)));
}

// Ignores head damage and the rigidbody. Rate 50 with a 0.02 s step gives a fraction of 1, a
// complete turn in one step.
void AI_MainControl::LookToTargetLerpBasic(Vector3 point) {
  const Vector3 d = flatTowards(transform(), point);
  if (d.sqrMagnitude() < 1e-8f) return;
  transform().setRotation(Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(d), stepFraction(50)));
}

// Gives the elevation of the aim point in radians, from the arcsine of height over distance. A
// point 1 unit higher at distance 2 gives asin(0.5), about 0.52. The zero distance test prevents a
// division by zero, and the clamp keeps rounding from pushing the ratio outside the range of asin.
float AI_MainControl::GetYTargetAngle(const Transform* origin, Transform* target) const {
  auto* body = GetComponent<platform::Rigidbody>();
  if ((body && !body->isKinematic()) || !origin || !target) return 0;
  const Vector3 point = AimPointOf(target)->position();
  const float distance = Vector3::Distance(origin->position(), point);
  if (distance <= 0) return 0;
  return std::asin(std::clamp((point.y - origin->position().y) / distance, -1.f, 1.f));
}

// Compares heights only, relative to this robot's own origin. A torso 0.5 above it counts as
// grounded, and so does one below it.
bool AI_MainControl::IsTargetBodyGrounded(Vector3 bodyPosition) const {
  return bodyPosition.y - transform().position().y < 0.9f;
}

// --- strafing -----------------------------------------------------------------------

void AI_MainControl::pickAimMove(bool fists) {
  // The current direction is held until the timer passes the drawn time, so calls in between
  // change nothing but the timer.
  aimMovementTimer += platform::Time::deltaTime();
  if (aimMovementTimer <= aimMovementUpdateTime) return;
  aimMovementTimer = 0;
  if (fists) {
    const int roll = platform::Random::Range(0, 4);
    // Rolls 2 and 3 both give zero, so half of the draws have no sideways offset and the others go
    // diagonally forward.
    randomAimMoveDirection = roll == 0 ? Vector3(1, 0, 1) : roll == 1 ? Vector3(-1, 0, 1) : Vector3::zero();
    aimMovementUpdateTime = static_cast<float>(platform::Random::Range(1, 3));
    return;
  }
  static const Vector3 kDirections[] = {Vector3(-1, 0, 0), Vector3(1, 0, 0),  Vector3(0, 0, 1),
                                        Vector3(0, 0, -1), Vector3(1, 0, 1),  Vector3(-1, 0, 1),
                                        Vector3(1, 0, -1), Vector3(-1, 0, -1), Vector3::zero()};
  // The exclusive bound 9 must match the number of entries in the table. The last entry is zero, a
  // pause in the strafing.
  randomAimMoveDirection = kDirections[platform::Random::Range(0, 9)];
  aimMovementUpdateTime = static_cast<float>(platform::Random::Range(2, 5));
}

// Walks toward `around` plus the strafe direction in the robot's frame and
// feeds the aim-move blend.
void AI_MainControl::aimStrafe(Vector3 around, Vector3 direction, float step) {
  bool reached = false;
  // The offset is rotated into the robot's frame, so x means sideways and z forward wherever it
  // faces. With a zero direction the goal is `around` itself.
  GoToTarget(around + transform().rotation() * direction, walkSpeed, reached);
  platform::NavAgent* agent = navAgent.get();
  // A squared speed of 0.1 is about 0.32 units per second. At or below it the blend eases back to
  // zero, so a blocked robot does not keep stepping in place.
  const bool still = !agent || !agent->enabled() || agent->velocity().sqrMagnitude() <= 0.1f;
  const float f = std::clamp(8 * step * platform::Time::timeScale(), 0.f, 1.f);
  aimMovementLerpX += ((still ? 0 : direction.x) - aimMovementLerpX) * f;
  aimMovementLerpZ += ((still ? 0 : direction.z) - aimMovementLerpZ) * f;
  if (aiAnimations) aiAnimations->SetAimingMoveXZ(aimMovementLerpX, aimMovementLerpZ);
}

// --- gun pursuit --------------------------------------------------------------------

void AI_MainControl::GunPursuitUpdate() {
  if (aiState != AI_State::InPursuit || !currentTarget) return;
  Transform* target = currentTarget.get();
  const float step = platform::Time::deltaTime();
  targetLife = lifeOf(*target);
  LifeSys* life = targetLife.get();
  // A dead target ends the pursuit before any distance or ammo logic runs, and the flags, eyes and
  // attack animation are put back with it.
  if (life && life->isDead) {
    currentTarget = nullptr;
    ResetFlagsToIdle();
    if (glowEyes) glowEyes->SetNormal();
    if (aiAnimations) aiAnimations->AttackAnimation(false);
    return;
  }
  const bool stunned = life && life->isStunned;
  WeaponType* gun = aiWeapons ? aiWeapons->currentWeaponType.get() : nullptr;
  // A stun weapon has done its work once the target is stunned. It is dropped and the rest of this
  // step is skipped, so later steps choose their action without it.
  if (stunned && gun && gun->isStunType) {
    aiWeapons->DropGunHandWeapon();
    return;
  }
  const float distance = GetCurrentTargetDistance();
  // Zero in effect rules out kicking a stunned target, which leaves the shooting branch to deal
  // with it.
  const float kickDistance = stunned ? 0.f : meleeDistance;
  if (distance <= kickDistance && (!damageSys || !damageSys->isLegRDetached)) {
    isAiming = true;
    LookToTargetLerpFast(target->position());
    if (aiAnimations) aiAnimations->SetKickMeleeAttack();
    if (aiWeapons) aiWeapons->ShootReset();
    // A kick cancels the aiming time built up so far, so the robot must aim for the full hold
    // again before it shoots.
    shootingHoldTimer = 0;
    if (glowEyes) glowEyes->SetPursuit();
  } else {
    const bool visible = IsTargetVisible(target, true);
    const bool still = aiWeapons ? aiWeapons->conserveAmmo.ShootMovingTarget(target) : true;
    const float range = stunned ? kStunnedRange : (aiWeapons ? aiWeapons->GetExtShootingDistance() : shootingDistance);
    // The margin left by the previous step makes the hysteresis. With range 12, a robot that was
    // not shooting starts at 8 or nearer, and one that was shooting goes on up to 16.
    if (distance <= range + shootDistanceMargin && visible && !isGunAmmoDepleted && still) {
      if (glowEyes) glowEyes->SetPursuit();
      aimingHoldTimer = 0;
      isAiming = true;
      shootDistanceMargin = range / 3;
      const float goal = torsoCollider ? GetYTargetAngle(torsoCollider.get(), target) : 0.f;
      aimAngleLerp += (goal - aimAngleLerp) * stepFraction(4);
      if (aiAnimations) aiAnimations->SetAimingAngle(aimAngleLerp);
      Transform* aim = AimPointOf(target);
      LookToTargetLerp(aim->position());
      shootingHoldTimer += step;
      // Shots begin only after the hold time. A false result marks the gun as depleted, which
      // closes both this branch and the chase below.
      if (shootingHoldTimer > kHoldSeconds && aiWeapons && !aiWeapons->ShootGunRaycast(aim)) isGunAmmoDepleted = true;
    } else {
      if (aiWeapons) aiWeapons->ShootReset();
      shootingHoldTimer = 0;
      shootDistanceMargin = -range / 3;
      aimingHoldTimer += step;
      // For the first second after losing the shot isAiming keeps its value, so an aiming robot
      // goes on strafing instead of running off at once.
      if (aimingHoldTimer > kHoldSeconds) {
        isAiming = false;
        if (glowEyes) glowEyes->SetNormal();
        if (!isGunAmmoDepleted) {
          // With range 12 the robot sprints beyond 8 units even when sprintRun is off.
          const float speed = sprintRun || distance > range / 1.5f ? sprintSpeed : runSpeed;
          platform::NavMeshHit hit;
          // The goal moves only while the target is within 1 unit of the nav mesh. Otherwise the
          // robot heads for the last walkable position it stored.
          if (platform::NavMesh::SamplePosition(target->position(), hit, 1)) goToTargetWalkablePosition = target->position();
          bool reached = false;
          GoToTarget(goToTargetWalkablePosition, speed, reached);
        }
      }
    }
  }
  platform::NavAgent* agent = navAgent.get();
  if (isAiming && !(aiAnimations && aiAnimations->isMeleeAnimating)) {
    if (agent) {
      // The look operations own the rotation while aiming. If the agent turned too, it would pull
      // the robot towards its strafe path.
      agent->updateRotation = false;
      agent->stoppingDistance = 1;
    }
    pickAimMove(false);
    aimStrafe(transform().position(), randomAimMoveDirection, step);
  } else if (agent) {
    agent->updateRotation = true;
  }
}

// --- fist pursuit -------------------------------------------------------------------

void AI_MainControl::FistPursuitUpdate() {
  if (aiState != AI_State::InPursuit) return;
  platform::NavAgent* agent = navAgent.get();
  // Set on each step because the gun step uses 1 while aiming, which would stop a fist fighter
  // further out.
  if (agent) agent->stoppingDistance = 0.3f;
  Transform* target = currentTarget.get();
  if (!target) return;
  const float step = platform::Time::deltaTime();
  if (LifeSys* life = lifeOf(*target); life && life->isDead) {
    currentTarget = nullptr;
    ResetFlagsToIdle();
    if (glowEyes) glowEyes->SetNormal();
    if (aiAnimations) aiAnimations->AttackAnimation(false);
    return;
  }
  const float distance = GetCurrentTargetDistance();
  const Vector3 torso = AimPointOf(target)->position();
  if (distance <= meleeDistance) {
    // A low torso, such as that of a fallen target, is kicked. The timer and the loss of both arms
    // below can also force a kick.
    bool kick = IsTargetBodyGrounded(torso);
    fistKickUpdateTimer += step;
    if (fistKickUpdateTimer >= fistKickRandomTime) {
      // Gives a whole number from 2 to 5, the seconds of punching until the next forced kick.
      fistKickRandomTime = static_cast<float>(platform::Random::Range(2, 6));
      fistKickUpdateTimer = 0;
      kick = true;
    }
    if (damageSys && damageSys->isArmLDetached && damageSys->isArmRDetached) kick = true;
    isAiming = true;
    if (agent && agent->enabled()) agent->setStopped(true);
    if (kick) {
      LookToTargetLerpFast(torso);
      if (aiAnimations) aiAnimations->SetKickMeleeAttack();
      // A kick for any of the reasons restarts the countdown, so a forced kick does not follow
      // right behind another one.
      fistKickUpdateTimer = 0;
    } else {
      if (aiAnimations) aiAnimations->isMeleeAnimating = false;
      LookToTargetLerpFast(torso);
      if (aiAnimations) aiAnimations->AttackAnimation(true);
    }
    if (glowEyes) glowEyes->SetPursuit();
  } else {
    aimingHoldTimer += step;
    if (aimingHoldTimer > kHoldSeconds) {
      isAiming = false;
      if (aiAnimations) aiAnimations->AttackAnimation(false);
      if (glowEyes) glowEyes->SetNormal();
      bool reached = false;
      // Arriving draws a new kick time, so the first forced kick of each approach is hard to
      // predict.
      if (GoToTarget(torso, sprintRun ? sprintSpeed : runSpeed, reached) && reached)
        fistKickRandomTime = static_cast<float>(platform::Random::Range(2, 6));
    }
  }
  if (isAiming) {
    if (agent) agent->updateRotation = false;
    pickAimMove(true);
    // The strafe is centred on the target's torso, not on the robot as in the gun step, so the
    // robot keeps pressing in while it sidesteps.
    aimStrafe(torso, randomAimMoveDirection, step);
  } else if (agent) {
    agent->updateRotation = true;
  }
}

}  // namespace game
