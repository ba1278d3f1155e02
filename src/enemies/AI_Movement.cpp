// The brain's movement over its navigation agent: going to a point with the
// sprint and stamina rules, path checks, the post with its idle work, the
// patrol route and the manual turn in place.
#include <cmath>

#include "body/LimbsPartManager.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "enemies/GlowEyesAnimations.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/tween/Tween.h"
#include "weapons/WeaponType.h"

namespace game {

namespace {
constexpr float kIdleCheckInterval = 2;
constexpr float kPatrolRunPath = 20;  // beyond this much path a patrol runs
constexpr float kStaminaInterval = 1;
constexpr float kPostTurnSeconds = 0.6f;
constexpr float kPostTurnTolerance = 6;  // degrees
}  // namespace

platform::NavAgent* AI_MainControl::GetNavAgent() const { return navAgent.get(); }

// The return value says whether the agent accepted the order; arrival is reported separately
// through hasReached, which stays false on every early exit.
bool AI_MainControl::GoToTarget(platform::Vector3 position, float speed, bool& hasReached) {
  hasReached = false;
  platform::NavAgent* agent = navAgent.get();
  if (!agent || !agent->enabled()) return false;
  // A hit reaction holds the robot in place unless it is aiming.
  if (aiAnimations && aiAnimations->isHit && !isAiming) {
    agent->setStopped(true);
    return false;
  }
  if (!agent->isOnNavMesh()) return false;
  agent->setStopped(false);
  if (!agent->SetDestination(position)) {
    isSprinting = false;
    return false;
  }
  // The exact float comparison works only if the caller passes sprintSpeed itself, unscaled. The
  // sprinter factor is applied afterwards to both animation and agent, so the feet keep pace with
  // the ground.
  if (speed == sprintSpeed && !isStaminaDepleted) {
    isSprinting = true;
    float factor = 1;
    if (limbsParts) {
      const AbilityManager& abilities = limbsParts->abilityManager;
      if (abilities.comboAbilities.sp_Sprinter) factor = abilities.comboAbilities.sp_Sprinter_Speed;
    }
    if (aiAnimations) aiAnimations->SetMovementAnimSpeed(factor);
    speed *= factor;
  } else {
    if (aiAnimations) aiAnimations->SetMovementAnimSpeed(1);
    isSprinting = false;
    // An exhausted robot asked to sprint runs instead.
    if (speed == sprintSpeed) speed = runSpeed;
  }
  if (aiState == AI_State::Patroling && agent->remainingDistance() > kPatrolRunPath) speed = runSpeed;
  agent->speed = speed;
  // Requiring near standstill keeps a robot that merely passes the point from counting as arrived.
  // With a stopping distance of 2, as on patrol, arrival means within 4 units.
  hasReached = agent->velocity().magnitude() < 0.1f &&
               platform::Vector3::Distance(transform().position(), position) <= agent->stoppingDistance + 2;
  return true;
}

void AI_MainControl::StopAgent() {
  if (navAgent && navAgent->enabled() && navAgent->isOnNavMesh()) navAgent->setStopped(true);
}

// Vertical motion is left out, so slopes do not raise the reported speed.
float AI_MainControl::GetAgentVelocity() const {
  float v = 0;
  if (navAgent && navAgent->enabled()) {
    platform::Vector3 vel = navAgent->velocity();
    v = std::sqrt(vel.x * vel.x + vel.z * vel.z);
  }
  // A robot turning in place shows a walking step.
  if (v < 0.005f && isManualRotating) return 0.3f;
  return v;
}

bool AI_MainControl::NavmeshCheckPath(platform::Vector3 position, float& pathDistance) const {
  pathDistance = 0;
  platform::NavMeshPath path;
  if (!platform::NavMesh::CalculatePath(transform().position(), position, path)) return false;
  // A partial path is accepted if its last corner lies within 2 units of the goal, which covers
  // points slightly off the mesh. On failure pathDistance remains 0, so callers must test the
  // result before comparing lengths.
  if (path.status == platform::NavMeshPathStatus::PathPartial) {
    if (path.corners.empty() || platform::Vector3::Distance(path.corners.back(), position) > 2) return false;
  } else if (path.status != platform::NavMeshPathStatus::PathComplete) {
    return false;
  }
  pathDistance = path.length();
  return true;
}

// Moves stamina by one point per step, down after a sprint order and up otherwise.
void AI_MainControl::StaminaUpdate() {
  updateTimerStamina += platform::Time::deltaTime();
  if (updateTimerStamina < kStaminaInterval) return;
  updateTimerStamina = 0;
  if (isSprinting) {
    if (currentStamina > 0) --currentStamina;
  } else if (currentStamina < mainStamina) {
    ++currentStamina;
  }
  // The flag is set at zero and cleared only at full stamina; values between leave it alone. With
  // a maximum of 10, a robot drained to 0 needs about 10 seconds of recovery before it may sprint
  // again.
  if (currentStamina <= 0) isStaminaDepleted = true;
  else if (currentStamina >= mainStamina) isStaminaDepleted = false;
}

bool AI_MainControl::isInIdleWorkPose() const {
  platform::Quaternion now = transform().rotation();
  // A quaternion and its negative describe the same rotation, hence the absolute value. A dot of
  // 0.999 gives about 5.1 degrees, inside the tolerance of 6; near 1 the angle is taken as zero.
  float dot = std::fabs(platform::Quaternion::Dot(now, idleStateOriginRotation));
  float angle = dot > 0.999999f ? 0.f : 2.f * std::acos(std::fmin(dot, 1.f)) * 57.2957795f;
  return angle < kPostTurnTolerance;
}

void AI_MainControl::IdleUpdate() {
  if (aiState != AI_State::Idle) {
    // Set while away from the idle state, so the robot turns back to its post direction once it
    // returns.
    isGoingBackToIdlePos = true;
    if (aiAnimations) aiAnimations->SetIdleWork(0);
    return;
  }
  if (isAiming) return;
  if (aiAnimations && aiAnimations->animationLock) {
    StopAgent();
    isGoingBackToIdlePos = true;
    // Restarting the timer gives a full interval after the animation lock ends before the post is
    // checked again.
    updateTimerIdle = 0;
    return;
  }
  updateTimerIdle += platform::Time::deltaTime();
  if (updateTimerIdle < kIdleCheckInterval) return;
  updateTimerIdle = 0;
  // Idle work needs the robot almost exactly on its spot; without work, standing within 1.3 units
  // is enough.
  const float r = aiIdleWork != AI_IdleWork::None ? 0.1f : 1.3f;
  const float d = platform::Vector3::Distance(transform().position(), idleStateOrigPosition);
  // Fetching a gun or ammunition also steers through GoToTarget, so the walk back waits until
  // neither is wanted.
  if (d >= r && !foundWeapon && !ammoSupply) {
    if (aiAnimations) aiAnimations->SetIdleWork(0);
    isGoingBackToIdlePos = true;
    if (navAgent) navAgent->stoppingDistance = r;
    bool reached = false;
    GoToTarget(idleStateOrigPosition, runSpeed, reached);
  } else if (isGoingBackToIdlePos) {
    RotateToIdlePosition();
  }
  if (d <= r && aiIdleWork != AI_IdleWork::None) {
    // The work animation starts only once the robot faces the right way; until then each check
    // asks for the turn.
    if (isInIdleWorkPose()) {
      if (aiAnimations) aiAnimations->SetIdleWork(static_cast<int>(aiIdleWork));
    } else {
      RotateToIdlePosition();
    }
  }
}

void AI_MainControl::PatrolUpdate() {
  if (aiState != AI_State::Patroling || foundWeapon || ammoSupply) return;
  // A route without points (or with a lost one) leaves the robot at its post.
  if (patrolPoints.empty()) return;
  // The index is checked on every call, so one that no longer fits the list restarts the route.
  if (patrolIndex < 0 || patrolIndex >= static_cast<int>(patrolPoints.size())) patrolIndex = 0;
  platform::Transform* point = patrolPoints[patrolIndex].get();
  if (!point) {
    // A lost point is skipped one per call, wrapping at the end: with three points, index 2 goes
    // to 0.
    patrolIndex = (patrolIndex + 1) % static_cast<int>(patrolPoints.size());
    return;
  }
  currentTarget = point;
  if (navAgent) navAgent->stoppingDistance = 2;
  bool reached = false;
  // The wait timer advances only in calls where the robot stands at the point, so travel time does
  // not shorten the stop.
  if (!GoToTarget(point->position(), walkSpeed, reached) || !reached) return;
  patrolWaitTimer += platform::Time::deltaTime();
  if (patrolWaitTimer > patrolWaitTimeSec) {
    patrolIndex = (patrolIndex + 1) % static_cast<int>(patrolPoints.size());
    patrolWaitTimer = 0;
  }
  if (glowEyes) glowEyes->SetFocusing(patrolWaitTimeSec);
}

void AI_MainControl::RotateToIdlePosition() {
  RotateAgentManually(idleStateOriginRotation.eulerAngles(), kPostTurnSeconds);
  isGoingBackToIdlePos = false;
}

void AI_MainControl::RotateAgentManually(platform::Vector3 rotation, float duration) {
  // A turn under way is never interrupted; the new request is dropped.
  if (isManualRotating) return;
  if (manualTurnHandle) StopRoutine(manualTurnHandle);
  agentRotateTo = rotation;
  manualTurnHandle = StartRoutine(ManualRotateRoutine(rotation, duration));
}

// The tween does the turning, while this routine only times the flag that makes GetAgentVelocity
// report a walking step. Clearing the handle at the end keeps the next turn from stopping a
// finished routine.
platform::Routine AI_MainControl::ManualRotateRoutine(platform::Vector3 rotation, float duration) {
  platform::Tween::Rotate(gameObject(), rotation, duration);
  isManualRotating = true;
  co_await platform::Wait(duration);
  isManualRotating = false;
  manualTurnHandle = {};
}

}  // namespace game
