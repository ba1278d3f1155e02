/*
 * Small components that copy a position, heading, angle or visibility from what they reference
 * onto their own transform or sprite. The work is done in LateUpdate, with Start filling in
 * references where a component needs them. A missing reference skips just the step that depends on
 * it.
 */
#include "world/map/MapFollowers.h"

#include "enemies/AI_MainControl.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "player/ZK_PlayerControls.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(MiniMapFollow)
HC_REGISTER_COMPONENT(MirrorCamRotation)
HC_REGISTER_COMPONENT(MapMarkerLookTop)
HC_REGISTER_COMPONENT(LockLocalRotation)
HC_REGISTER_COMPONENT(HorizonCamUI)

void MiniMapFollow::Fields(FieldVisitor& v) { v("objectTofollow", objectTofollow); }

void MiniMapFollow::LateUpdate() {
  const Transform* target = objectTofollow.get();
  if (!target) return;
  const Vector3 t = target->position();
  // Only x and z follow the target; the object keeps its own height.
  transform().setPosition({t.x, transform().position().y, t.z});
}

void MirrorCamRotation::Fields(FieldVisitor& v) { v("followPos", followPos); }

void MirrorCamRotation::Start() {
  Transform& root = transform().root();
  playerControls = root.GetComponent<ZK_PlayerControls>();
  // Without this component on the root, both camera references stay as they were.
  if (const CameraPPManager* hub = root.GetComponent<CameraPPManager>()) {
    mainCamera = hub->mainCamera;
    vehicleCamera = hub->vehicleCamera;
  }
}

void MirrorCamRotation::LateUpdate() {
  const ZK_PlayerControls* pc = playerControls.get();
  // Missing player controls count as not driving, so the main camera is used.
  const Camera* cam = pc && pc->isDriving ? vehicleCamera.get() : mainCamera.get();
  // A pitch of 90 looks straight down. Taking only the yaw keeps the camera's tilt out of the map
  // view.
  if (cam) transform().setRotation(Quaternion::Euler(90, cam->transform().eulerAngles().y, 0));
  if (const Transform* f = followPos.get()) transform().setPosition(f->position());
}

void MapMarkerLookTop::Fields(FieldVisitor& v) {
  v("followPosition", followPosition);
  v("sprite", sprite);
  v("aiMainControl", aiMainControl);
  v("updateTimer", updateTimer);
}

void MapMarkerLookTop::Start() {
  // A reference that is already set wins; otherwise the search starts at the parent and goes up.
  if (!aiMainControl)
    if (Transform* parent = transform().parent()) aiMainControl = parent->GetComponentInParent<AI_MainControl>();
  if (!followPosition)
    if (SpriteRenderer* s = sprite.get()) s->setEnabled(false);
}

// The timer is never reset: after the warm-up the marker follows the brain
// every frame.
void MapMarkerLookTop::LateUpdate() {
  if (const Transform* f = followPosition.get()) transform().setPosition(f->position());
  updateTimer += Time::deltaTime();
  // The wait holds back only the sprite, since the position was already copied above. The timer is
  // a visited field, so it need not start from zero.
  if (updateTimer < kWarmUp) return;
  SpriteRenderer* s = sprite.get();
  const AI_MainControl* brain = aiMainControl.get();
  // The comparison relies on the order of the enum: states declared after Patroling show the
  // marker, so reordering them changes when it appears.
  if (s && brain) s->setEnabled(brain->aiState > AI_State::Patroling);
}

void LockLocalRotation::Fields(FieldVisitor& v) {
  v("lockRotation", lockRotation);
  v("lockX", lockX);
  v("lockY", lockY);
  v("lockZ", lockZ);
}

void LockLocalRotation::LateUpdate() {
  // Starting from the current angles leaves unlocked axes alone: with only lockY set and a lock of
  // 0, (10, 35, 5) becomes (10, 0, 5).
  Vector3 e = transform().localEulerAngles();
  if (lockX) e.x = lockRotation.x;
  if (lockY) e.y = lockRotation.y;
  if (lockZ) e.z = lockRotation.z;
  transform().setLocalEulerAngles(e);
}

}  // namespace game
