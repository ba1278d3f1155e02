// Mini markers over loose objects near the player.
#include "interaction/ObjectMiniMarkers.h"

#include "interaction/MiniMarkerSphere.h"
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

void ObjectMiniMarkers::MiniMarkerSub::Disable() {
  minimarker::Drop(markerUI.get());
  markerUI = nullptr;
}

void ObjectMiniMarkers::Start() { found.Find(*this); }

void ObjectMiniMarkers::OnTriggerEnter(Collider& other) {
  if (GameDataScript::isGamePaused) return;
  GameObject& go = other.gameObject();
  // Carried or racked objects hang under another object: no marker for them.
  if (!go.GetComponent<ObjectTypeScript>() || go.transform().parent() || go.layer() == layer::IgnorePlayer) return;
  OSD_toggleButtons* hud = found.screenUI.get();
  GameObject* widget = hud ? hud->GetMiniMarker() : nullptr;
  markerList.push_back({Ref<GameObject>(&go), Ref<GameObject>(widget)});
  timeOutCounter = 0;
}

void ObjectMiniMarkers::OnTriggerExit(Collider& other) {
  GameObject* go = &other.gameObject();
  for (auto it = markerList.begin(); it != markerList.end(); ++it)
    if (it->obj.get() == go) {
      it->Disable();
      markerList.erase(it);
      return;
    }
}

void ObjectMiniMarkers::ClearAllMarkers() {
  if (markerList.empty()) return;
  ResetColliderRoutine(2);
  for (MiniMarkerSub& m : markerList) m.Disable();
  markerList.clear();
}

void ObjectMiniMarkers::ResetColliderRoutine(float delay) { found.Recollect(gameObject(), delay); }

void ObjectMiniMarkers::LateUpdate() {
  ZK_PlayerControls* pc = found.playerControl.get();
  OSD_toggleButtons* hud = found.screenUI.get();
  if (hud && pc && hud->GetP1ButtonPressForMarkers() && !pc->isPButtonActive && !pc->isAiming)
    ResetColliderRoutine(0.2f);
  if (minimarker::ClearThisFrame(pc, found.drivingReset)) ClearAllMarkers();
  if (markerList.empty()) return;
  timeOutCounter += Time::deltaTime();
  if (timeOutCounter >= timeOutSec) {
    markerList.front().Disable();
    markerList.erase(markerList.begin());
  }
  Camera* cam = minimarker::ActiveCamera(pc, hud);
  for (auto it = markerList.begin(); it != markerList.end(); ++it) {
    GameObject* obj = it->obj.get();
    if (!obj || obj->destroyPending()) {
      it->Disable();
      markerList.erase(it);
      return;
    }
    GameObject* widget = it->markerUI.get();
    if (!widget) continue;
    Vector3 at = obj->transform().position();
    if (auto* r = obj->GetComponent<Renderer>()) at = obj->transform().TransformPoint(r->boundsCenter);
    if (auto* display = widget->GetComponent<UIInfoDisplay>()) display->SetText("");
    minimarker::Place(*widget, at, cam, hud);
  }
}

void ObjectMiniMarkers::Fields(FieldVisitor& v) {
  v("timeOutSec", timeOutSec);
  v("sCollider", found.sCollider);
}

void ObjectMiniMarkers::RuntimeState(FieldVisitor& v) const {
  int count = static_cast<int>(markerList.size());
  float counter = timeOutCounter;
  v("markerCount", count);
  v("timeOutCounter", counter);
}

}  // namespace game
