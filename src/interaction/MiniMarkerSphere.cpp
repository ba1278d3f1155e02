#include "interaction/MiniMarkerSphere.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game::minimarker {

using namespace platform;

void Neighbours::Find(Component& sphereOwner) {
  Transform* parent = sphereOwner.transform().parent();
  if (parent && !playerControl) playerControl = parent->gameObject().GetComponent<ZK_PlayerControls>();
  if (!screenUI && OSD_toggleButtons::thisObject)
    screenUI = OSD_toggleButtons::thisObject->GetComponent<OSD_toggleButtons>();
  if (!sCollider) sCollider = sphereOwner.GetComponent<SphereCollider>();
  if (sCollider) colliderRadius = sCollider->radius();
}

void Neighbours::Recollect(GameObject& owner, float delay) {
  SphereCollider* sphere = sCollider.get();
  if (!sphere) return;
  sphere->setRadius(0);
  if (recollectTween) Tween::Cancel(recollectTween);
  Ref<SphereCollider> ref(sphere);
  float radius = colliderRadius;
  recollectTween = Tween::Value(owner, 0.0f, 1.0f, delay).setOnComplete([ref, radius] {
                       if (SphereCollider* s = ref.get()) s->setRadius(radius);
                     }).id();
}

Camera* ActiveCamera(const ZK_PlayerControls* pc, const OSD_toggleButtons* hud) {
  if (pc && pc->isDriving && hud && hud->vehicleCamera) return hud->vehicleCamera.get();
  if (hud && hud->mainCamera) return hud->mainCamera.get();
  return Camera::main();
}

void Place(GameObject& widget, Vector3 world, const Camera* cam, const OSD_toggleButtons* hud) {
  if (!cam || !hud) return;
  bool inFront = Vector3::Dot(world - cam->transform().position(), cam->transform().forward()) >= 0;
  if (!inFront) {
    widget.SetActive(false);
    return;
  }
  widget.SetActive(true);
  widget.transform().setPosition(hud->WorldToUISpace(cam, world));
}

bool ClearThisFrame(const ZK_PlayerControls* pc, bool& drivingReset) {
  if (!pc) return false;
  bool clear = false;
  if (pc->isDriving && !drivingReset) {
    drivingReset = true;
    clear = true;
  } else if (!pc->isDriving && drivingReset) {
    drivingReset = false;
    clear = true;
  }
  return clear || pc->isScope;
}

void Drop(GameObject* widget) {
  if (!widget) return;
  widget->SetActive(false);
  Destroy(widget);
}

}  // namespace game::minimarker
