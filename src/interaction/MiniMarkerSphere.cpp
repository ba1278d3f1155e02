/*
 * Shared base of the marker spheres: it finds the neighbours at start, makes and places widgets,
 * and decides when markers are cleared. Clearing works together with the trigger sphere, whose
 * radius drops to zero and later returns so that objects inside enter again. Start must run before
 * the first reset, since it records the radius to return to.
 */
#include "interaction/MiniMarkerSphere.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(MiniMarkerSphere)

void MiniMarkerSphere::MarkerWidget::Disable() {
  if (GameObject* widget = markerUI.get()) {
    // Hidden first, so it disappears whenever the destruction takes effect.
    widget->SetActive(false);
    Destroy(widget);
  }
  markerUI = nullptr;
}

void MiniMarkerSphere::Start() {
  Transform* parent = transform().parent();
  // References that are already set are kept; only empty ones are looked up.
  if (parent && !playerControl) playerControl = parent->gameObject().GetComponent<ZK_PlayerControls>();
  if (!screenUI && OSD_toggleButtons::thisObject)
    screenUI = OSD_toggleButtons::thisObject->GetComponent<OSD_toggleButtons>();
  if (!sCollider) sCollider = GetComponent<SphereCollider>();
  if (sCollider) colliderRadius = sCollider->radius();
}

void MiniMarkerSphere::Fields(FieldVisitor& v) { v("sCollider", sCollider); }

void MiniMarkerSphere::ResetColliderRoutine(float delay) {
  SphereCollider* sphere = sCollider.get();
  if (!sphere) return;
  sphere->setRadius(0);
  // A second reset restarts the delay, as the earlier tween would otherwise restore the radius too
  // soon.
  if (recollectTween) Tween::Cancel(recollectTween);
  Ref<SphereCollider> ref(sphere);
  // Taken from the value recorded at start, because the sphere's own radius may still be zero from
  // an earlier reset.
  float radius = colliderRadius;
  recollectTween = Tween::Value(gameObject(), 0.0f, 1.0f, delay).setOnComplete([ref, radius] {
                       if (SphereCollider* s = ref.get()) s->setRadius(radius);
                     }).id();
}

GameObject* MiniMarkerSphere::NewWidget() const {
  OSD_toggleButtons* hud = screenUI.get();
  return hud ? hud->GetMiniMarker() : nullptr;
}

void MiniMarkerSphere::ClearWhenDue() {
  const ZK_PlayerControls* pc = playerControl.get();
  if (!pc) return;
  bool clear = false;
  // drivingReset makes each change of state clear once. For driving frames no, yes, yes, no it
  // clears on the second and the fourth.
  if (pc->isDriving && !drivingReset) {
    drivingReset = true;
    clear = true;
  } else if (!pc->isDriving && drivingReset) {
    drivingReset = false;
    clear = true;
  }
  if (clear || pc->isScope) ClearAllMarkers();
}

Camera* MiniMarkerSphere::ActiveCamera() const {
  const ZK_PlayerControls* pc = playerControl.get();
  const OSD_toggleButtons* hud = screenUI.get();
  // Without a vehicle camera a driver falls through to the HUD's main camera, and without that to
  // the platform's.
  if (pc && pc->isDriving && hud && hud->vehicleCamera) return hud->vehicleCamera.get();
  if (hud && hud->mainCamera) return hud->mainCamera.get();
  return Camera::main();
}

void MiniMarkerSphere::Place(GameObject& widget, Vector3 world, const Camera* cam) const {
  const OSD_toggleButtons* hud = screenUI.get();
  if (!cam || !hud) return;
  // The dot product is the depth along the view direction. For a camera at the origin looking
  // along +z, a point at z = 5 gives 5 and shows, z = -5 hides, and a point exactly beside it
  // gives 0 and shows.
  bool inFront = Vector3::Dot(world - cam->transform().position(), cam->transform().forward()) >= 0;
  if (!inFront) {
    widget.SetActive(false);
    return;
  }
  // Needed on each placement, since an earlier one may have hidden the widget behind the camera.
  widget.SetActive(true);
  widget.transform().setPosition(hud->WorldToUISpace(cam, world));
}

}  // namespace game
