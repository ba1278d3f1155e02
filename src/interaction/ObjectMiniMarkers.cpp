// Mini markers over loose objects near the player.
#include "interaction/ObjectMiniMarkers.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/hud/UIInfoDisplay.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(ObjectMiniMarkers)

void ObjectMiniMarkers::Register(TypeBuilder<ObjectMiniMarkers>&) {}

void ObjectMiniMarkers::OnTriggerEnter(Collider& other) {
  if (GameDataScript::isGamePaused) return;
  GameObject& go = other.gameObject();
  // Carried or racked objects hang under another object: no marker for them.
  if (!go.GetComponent<ObjectTypeScript>() || go.transform().parent() || go.layer() == layer::IgnorePlayer) return;
  markerList.push_back({{Ref<GameObject>(NewWidget())}, Ref<GameObject>(&go)});
  // A new marker restarts the timeout for the whole list, not just for itself.
  timeOutCounter = 0;
}

void ObjectMiniMarkers::OnTriggerExit(Collider& other) {
  GameObject* go = &other.gameObject();
  // Matches by object address, so the marker dropped belongs to the object that left.
  DropFirst(markerList, [go](const MiniMarkerSub& m) { return m.obj.get() == go; });
}

void ObjectMiniMarkers::ClearAllMarkers() { DropAll(markerList); }

void ObjectMiniMarkers::LateUpdate() {
  ZK_PlayerControls* pc = playerControl.get();
  OSD_toggleButtons* hud = screenUI.get();
  if (hud && pc && hud->GetP1ButtonPressForMarkers() && !pc->isPButtonActive && !pc->isAiming)
    ResetColliderRoutine(0.2f);
  ClearWhenDue();
  // The timeout does not run while there are no markers.
  if (markerList.empty()) return;
  timeOutCounter += Time::deltaTime();
  // The oldest marker goes first. The counter is not set back here, so once the limit is reached
  // the remaining ones follow one per frame, three markers in three frames, unless a new object
  // enters and restarts it.
  if (timeOutCounter >= timeOutSec) {
    markerList.front().Disable();
    markerList.erase(markerList.begin());
  }
  Camera* cam = ActiveCamera();
  for (auto it = markerList.begin(); it != markerList.end(); ++it) {
    GameObject* obj = it->obj.get();
    // An object about to be destroyed counts as gone, so its marker does not outlast it.
    if (!obj || obj->destroyPending()) {
      it->Disable();
      markerList.erase(it);
      // Erasing invalidates the iterator, so the loop has to stop; the markers after it are placed
      // on the next frame.
      return;
    }
    GameObject* widget = it->markerUI.get();
    if (!widget) continue;
    Vector3 at = obj->transform().position();
    // The bounds centre is taken in the object's local space and transformed, so the marker
    // follows a turned or tipped object's middle instead of its pivot.
    if (auto* r = obj->GetComponent<Renderer>()) at = obj->transform().TransformPoint(r->boundsCenter);
    if (auto* display = widget->GetComponent<UIInfoDisplay>()) display->SetText("");
    Place(*widget, at, cam);
  }
}

void ObjectMiniMarkers::Fields(FieldVisitor& v) {
  MiniMarkerSphere::Fields(v);
  v("timeOutSec", timeOutSec);
}

void ObjectMiniMarkers::RuntimeState(FieldVisitor& v) const {
  int count = static_cast<int>(markerList.size());
  float counter = timeOutCounter;
  v("markerCount", count);
  v("timeOutCounter", counter);
}

}  // namespace game
