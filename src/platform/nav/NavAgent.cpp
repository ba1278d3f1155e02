// Navigation agent over a Detour crowd slot. Paths are planned at once (so the
// status is known when SetDestination returns) and handed to the crowd's
// corridor; the crowd does steering, corner anticipation and avoidance.
#include "platform/nav/NavAgent.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavWorld.h"

namespace platform {

HC_REGISTER_COMPONENT(NavAgent)

namespace {
constexpr float kMovedTolerance = 1e-3f;      // external transform moves beyond this re-place
constexpr float kSlideLimit = 1.0f;         // larger external moves re-place the agent
constexpr float kSameTarget = 1e-3f;
constexpr float kTurnSpeedThreshold = 0.05f;  // m/s below which the agent keeps its heading

Vector3 vec(const float* p) { return Vector3(p[0], p[1], p[2]); }

dtCrowdAgentParams baseParams(const NavAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                  DT_CROWD_OPTIMIZE_TOPO;
  return p;
}
}  // namespace

void NavAgent::Fields(FieldVisitor& v) {
  v("speed", speed);
  v("angularSpeed", angularSpeed);
  v("acceleration", acceleration);
  v("stoppingDistance", stoppingDistance);
  v("radius", radius);
  v("height", height);
  v("updateRotation", updateRotation);
}

void NavAgent::OnEnable() {
  if (NavWorld* w = NavWorld::current()) w->addAgent(*this);
}

void NavAgent::OnDisable() {
  if (NavWorld* w = NavWorld::current()) w->removeAgent(*this);
  wantsPath_ = false;
}

void NavAgent::place() {
  NavWorld* w = NavWorld::current();
  if (!w || !w->crowd()) return;
  leave();
  const Vector3 p = transform().position();
  const float pos[3] = {p.x, p.y, p.z};
  const dtCrowdAgentParams params = baseParams(*this);
  slot_ = w->crowd()->addAgent(pos, &params);
  lastWritten_ = p;
  if (slot_ < 0) return;
  // The crowd snaps to the mesh; an agent too far from it stays off the mesh.
  if (isOnNavMesh()) {
    lastWritten_ = vec(w->crowd()->getAgent(slot_)->npos);
    transform().setPosition(lastWritten_);
  }
}

void NavAgent::leave() {
  NavWorld* w = NavWorld::current();
  if (slot_ >= 0 && w && w->crowd()) w->crowd()->removeAgent(slot_);
  slot_ = -1;
  remaining_ = 0;
}

bool NavAgent::isOnNavMesh() const {
  NavWorld* w = NavWorld::current();
  if (slot_ < 0 || !w || !w->crowd()) return false;
  const dtCrowdAgent* ag = w->crowd()->getAgent(slot_);
  return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavAgent::hasPath() const {
  NavWorld* w = NavWorld::current();
  if (!wantsPath_ || !isOnNavMesh()) return false;
  return w->crowd()->getAgent(slot_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

Vector3 NavAgent::velocity() const {
  if (!isOnNavMesh()) return Vector3::zero();
  return vec(NavWorld::current()->crowd()->getAgent(slot_)->vel);
}

bool NavAgent::SetDestination(Vector3 target) {
  if (!isActiveAndEnabled() || !isOnNavMesh()) return false;
  // Game code asks every frame; an unchanged destination keeps its path.
  if (wantsPath_ && hasPath() && Vector3::Distance(target, destination_) <= kSameTarget) return true;
  return requestPath(target, false);
}

bool NavAgent::requestPath(Vector3 target, bool force) {
  NavWorld* w = NavWorld::current();
  if (!isOnNavMesh()) return false;
  dtCrowdAgent* ag = w->crowd()->getEditableAgent(slot_);
  std::vector<unsigned int> polys;
  Vector3 start, end;
  const NavMeshPathStatus status = w->findPolyPath(vec(ag->npos), target, polys, start, end);
  if (status == NavMeshPathStatus::PathInvalid) {
    if (force) ResetPath();  // a replan that finds nothing leaves the agent without a path
    return false;
  }
  // The path starts on the polygon under the agent, as the corridor expects.
  const float e[3] = {end.x, end.y, end.z};
  ag->corridor.setCorridor(e, polys.data(), static_cast<int>(polys.size()));
  ag->boundary.reset();
  ag->partial = status == NavMeshPathStatus::PathPartial;
  ag->targetRef = polys.back();
  std::copy(e, e + 3, ag->targetPos);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->ncorners = 0;
  destination_ = target;
  wantsPath_ = true;
  pathStatus_ = status;
  NavMeshPath path;
  remaining_ = w->corners(vec(ag->npos), end, polys, path.corners) ? path.length()
                                                                    : Vector3::Distance(vec(ag->npos), end);
  return true;
}

void NavAgent::ResetPath() {
  wantsPath_ = false;
  remaining_ = 0;
  if (isOnNavMesh()) NavWorld::current()->crowd()->resetMoveTarget(slot_);
}

bool NavAgent::Warp(Vector3 position) {
  NavWorld* w = NavWorld::current();
  if (!w || !w->crowd() || !isActiveAndEnabled()) return false;
  Vector3 onMesh;
  if (!w->nearestPoly(position, onMesh)) return false;
  wantsPath_ = false;
  transform().setPosition(onMesh);
  place();
  return isOnNavMesh();
}

void NavAgent::Move(Vector3 offset) {
  NavWorld* w = NavWorld::current();
  if (!isOnNavMesh()) return;
  dtCrowdAgent* ag = w->crowd()->getEditableAgent(slot_);
  const float target[3] = {ag->npos[0] + offset.x, ag->npos[1] + offset.y, ag->npos[2] + offset.z};
  if (ag->corridor.movePosition(target, w->query(), &w->filter())) {
    std::copy(ag->corridor.getPos(), ag->corridor.getPos() + 3, ag->npos);
    lastWritten_ = vec(ag->npos);
    transform().setPosition(lastWritten_);
  }
}

void NavAgent::updateRemaining() {
  const dtCrowdAgent* ag = NavWorld::current()->crowd()->getAgent(slot_);
  if (!wantsPath_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
    remaining_ = 0;
    return;
  }
  if (ag->ncorners == 0) {
    remaining_ = Vector3::Distance(vec(ag->npos), vec(ag->targetPos));
    return;
  }
  float d = 0;
  Vector3 prev = vec(ag->npos);
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vector3 c = vec(&ag->cornerVerts[i * 3]);
    d += Vector3::Distance(prev, c);
    prev = c;
  }
  // Only the next few corners are known; the rest is at least a straight line.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    d += Vector3::Distance(prev, vec(ag->targetPos));
  remaining_ = d;
}

void NavAgent::preStep() {
  if (slot_ < 0) return;
  // Something else moved the object: continue from where it was put. Small
  // moves slide along the mesh keeping the path; jumps re-place and replan.
  const Vector3 now = transform().position();
  const float moved = Vector3::Distance(now, lastWritten_);
  if (moved > kMovedTolerance) {
    if (moved <= kSlideLimit && isOnNavMesh()) {
      Move(now - lastWritten_);
    } else {
      const bool hadPath = wantsPath_;
      const Vector3 dest = destination_;
      place();
      if (hadPath) requestPath(dest, true);
    }
  }
  if (!isOnNavMesh()) return;
  dtCrowd* crowd = NavWorld::current()->crowd();
  dtCrowdAgentParams p = baseParams(*this);
  // Arrival: never faster than what still allows braking to rest at the stopping distance.
  const float brakeRoom = std::max(0.0f, remaining_ - stoppingDistance);
  if (wantsPath_) p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * brakeRoom));
  if (stopped_) p.maxSpeed = 0;
  crowd->updateAgentParameters(slot_, &p);
}

void NavAgent::postStep(float dt) {
  if (!isOnNavMesh()) return;
  const dtCrowdAgent* ag = NavWorld::current()->crowd()->getAgent(slot_);
  lastWritten_ = vec(ag->npos);
  Transform& t = transform();
  t.setPosition(lastWritten_);
  updateRemaining();
  const Vector3 v = vec(ag->vel);
  if (updateRotation && std::hypot(v.x, v.z) > kTurnSpeedThreshold) {
    const float want = std::atan2(v.x, v.z) * Mathf::Rad2Deg;
    const float yaw = Mathf::MoveTowardsAngle(t.eulerAngles().y, want, angularSpeed * dt);
    t.setRotation(Quaternion::Euler(0, yaw, 0));
  }
}

}  // namespace platform
