/*
 * Places the camera's look target in LateUpdate through a chain of cases where the first match
 * ends the frame: torso following, scope, info display, then head room. Uprightness and height
 * damping run before that chain, so a later case can overwrite the position they wrote. Start
 * looks up the controls and stats manager on the root; without them the scope and info display
 * cases do not apply. The head-room case also hands a field of view to the camera hub, which eases
 * the orbit camera towards it.
 */
#include "world/camera/CamGuideControl.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "state/GameVocabulary.h"
#include "terminal/PlayerStatsManager.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(CamGuideControl)

namespace {
constexpr float kTorsoGroundedDistance = 0.6f;
constexpr float kCastRadius = 0.1f, kCastLength = 5;
const Vector3 kScopeLocalPos{0, -0.28f, 0};

// The clamp makes a long frame land on the target instead of passing it: a step of 0.2 s at rate 8
// gives 1.6, which becomes 1.
Vector3 towards(Vector3 from, Vector3 to, float t) { return from + (to - from) * Mathf::Clamp01(t); }
}  // namespace

void CamGuideControl::Fields(FieldVisitor& v) {
  v("torsoBone", torsoBone);
  v("keepUpright", keepUpright);
  v("heightDamping", heightDamping);
  v("heightDampingMltp", heightDampingMltp);
  v("raycastHeadRoom", raycastHeadRoom);
  v("followTorso", followTorso);
  v("torsoBoneHeight", torsoBoneHeight);
  v("defaultLocalPos", defaultLocalPos);
  v("lowRoofLocalPos", lowRoofLocalPos);
  v("yPosDammped", yPosDammped);
}

void CamGuideControl::Start() {
  Transform& root = transform().root();
  rootTransform = &root;
  playerControls = root.GetComponent<ZK_PlayerControls>();
  playerStatsMan = root.GetComponent<PlayerStatsManager>();
  // Measured from the starting pose, so a value loaded through Fields is replaced when a torso is
  // set. LateUpdate subtracts it to keep the guide this far below the torso.
  if (const Transform* torso = torsoBone.get())
    torsoBoneHeight = std::fabs(transform().position().y - torso->position().y);
  const Transform* parent = transform().parent();
  // Starts the damped height at the parent's height, so the first frames do not glide in from a
  // stale value.
  yPosDammped = parent ? parent->position().y : transform().position().y;
}

CameraPPManager* CamGuideControl::hub() const {
  if (const ZK_PlayerControls* pc = playerControls.get())
    if (CameraPPManager* h = pc->cppmManager.get()) return h;
  return CameraPPManager::OnPlayer(gameObject());
}

void CamGuideControl::SmoothMoveFrom(Vector3 fromPosition) {
  transform().setPosition(fromPosition);
  // The damped height must move too, or the next LateUpdate would ease on from the old height and
  // drop the requested one.
  yPosDammped = fromPosition.y;
}

bool CamGuideControl::IsTorsoGrounded() const {
  const Transform* torso = torsoBone.get();
  return torso && Vector3::Distance(transform().position(), torso->position()) < kTorsoGroundedDistance;
}

// The stats manager's info display is open while its counter is under the
// time-out; a body without the stats manager has no display.
bool CamGuideControl::IsInfoDisplayOn() const {
  const PlayerStatsManager* stats = playerStatsMan.get();
  if (!stats) return false;
  const GameObject& go = stats->gameObject();
  const float timeout = neighbour::GetFloat(go, "PlayerStatsManager", "showStatTimeOutSec", -1);
  const float counter = neighbour::GetFloat(go, "PlayerStatsManager", "showPlayerInfoTimerCounter", -1);
  // Both values must be zero or more, so a -1 in either reads as closed. With a time-out of 5, a
  // counter of 3 is open and a counter of 5 is closed.
  return timeout >= 0 && counter >= 0 && counter < timeout;
}

bool CamGuideControl::RaycastCheckHeadRoomTooLow() const {
  const ZK_PlayerControls* pc = playerControls.get();
  if (pc && pc->isDriving) return false;
  const Transform& root = rootTransform ? *rootTransform.get() : transform().root();
  int mask = pc ? pc->crosshairRaycastLayers : Physics::DefaultRaycastLayers;
  // Robot bodies and loose objects are taken out of the mask so that they do not count as a roof.
  mask &= ~(layer::Bit(layer::RobotBody) | layer::Bit(layer::LooseObject));
  RaycastHit hit;
  const Vector3 origin = root.position() + Vector3::up() * kHeadRoom;
  if (!Physics::SphereCast(origin, kCastRadius, root.up(), hit, kCastLength, mask)) return false;
  // The cast starts 1.5 above the root and reaches 5, but only a near hit counts: a distance of
  // 1.2 is low, 2 is not.
  return hit.distance < kHeadRoom;
}

void CamGuideControl::LateUpdate() {
  const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
  const Transform* parent = transform().parent();
  if (keepUpright && parent) transform().setRotation(Quaternion::Euler(0, parent->eulerAngles().y, 0));
  if (heightDamping && !followTorso && parent) {
    // Unscaled time keeps the damping at its usual pace in slow motion. At the default rate of 8,
    // a frame of 0.016 s closes about 13 percent of the gap; x and z follow the parent without
    // delay.
    yPosDammped = Mathf::Lerp(yPosDammped, parent->position().y, Mathf::Clamp01(udt * heightDampingMltp));
    const Vector3 p = parent->position();
    transform().setPosition({p.x, yPosDammped, p.z});
  }
  if (followTorso) {
    if (const Transform* torso = torsoBone.get()) transform().setPosition(torso->position() - Vector3{0, torsoBoneHeight, 0});
    return;
  }
  const ZK_PlayerControls* pc = playerControls.get();
  if (pc && pc->isScope) {
    transform().setLocalPosition(kScopeLocalPos);
    return;
  }
  if (IsInfoDisplayOn()) {
    const CameraPPManager* h = hub();
    const Camera* cam = h ? h->mainCamera.get() : nullptr;
    if (cam) {
      // The goal lies 0.8 to the camera's left and 0.5 below, so it is rebuilt each frame as the
      // camera turns.
      const Vector3 world = cam->transform().right() * -0.8f - cam->transform().up() * 0.5f;
      const Vector3 local = transform().InverseTransformDirection(world);
      transform().setLocalPosition(towards(transform().localPosition(), local, udt * 8));
    }
    return;
  }
  if (!raycastHeadRoom) return;
  const bool lowRoof = RaycastCheckHeadRoomTooLow();
  const Vector3 target = lowRoof ? lowRoofLocalPos : defaultLocalPos;
  transform().setLocalPosition(towards(transform().localPosition(), target, 4 * dt));
  // The hub reads this value as its roof signal as well as a field of view, so the low-roof number
  // must stay above the hub's aiming value of 40.
  if (CameraPPManager* h = hub()) h->fovLerp = lowRoof ? kLowRoofFov : kOpenFov;
}

}  // namespace game
