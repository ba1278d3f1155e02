// Countdown markers over electric stun effects near the player.
#include "interaction/ObjectMiniTimers.h"

#include <cmath>
#include <cstdio>

#include "interaction/MiniMarkerSphere.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/hud/UIInfoDisplay.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "weapons/SpBulletElectroStun.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(ObjectMiniTimers)

void ObjectMiniTimers::Register(TypeBuilder<ObjectMiniTimers>&) {}

std::string ObjectMiniTimers::Spinner(float t) {
  if (t <= 0.25f) return " | ";
  if (t <= 0.5f) return " / ";
  if (t <= 0.75f) return "---";
  if (t <= 1.0f) return " \\ ";
  return " | ";
}

std::string ObjectMiniTimers::SleepingFace(float t) { return t > 0.5f && t <= 1.0f ? "(-Z-)" : "(-_-)"; }

std::string ObjectMiniTimers::WakingFace(float t) { return t > 0.5f && t <= 1.0f ? "(0_0)" : "(-_-)"; }

std::string ObjectMiniTimers::TimerText(float remaining, float t) {
  std::string text;
  if (remaining < 1000) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03ld", std::lround(remaining));
    text = std::string("[") + digits + "]";
  } else {
    text = "\n[" + Spinner(t) + "]";
  }
  return text + "\n" + (remaining > 5 ? SleepingFace(t) : WakingFace(t));
}

void ObjectMiniTimers::MiniTimerStunBullet::Disable() {
  minimarker::Drop(markerUI.get());
  markerUI = nullptr;
}

void ObjectMiniTimers::Start() { found.Find(*this); }

void ObjectMiniTimers::OnTriggerEnter(Collider& other) {
  if (GameDataScript::isGamePaused) return;
  GameObject& go = other.gameObject();
  if (!go.CompareTag(tag::EffectStun) || go.layer() != layer::StunVolume) return;
  auto* stun = go.GetComponent<SpBulletElectroStun>();
  if (!stun) return;
  OSD_toggleButtons* hud = found.screenUI.get();
  GameObject* widget = hud ? hud->GetMiniMarker() : nullptr;
  timerMarkerList.push_back({Ref<SpBulletElectroStun>(stun), Ref<GameObject>(widget), 0});
}

void ObjectMiniTimers::OnTriggerExit(Collider& other) {
  auto* stun = other.gameObject().GetComponent<SpBulletElectroStun>();
  if (!stun) return;
  for (auto it = timerMarkerList.begin(); it != timerMarkerList.end(); ++it)
    if (it->stunBullet.get() == stun) {
      it->Disable();
      timerMarkerList.erase(it);
      return;
    }
}

void ObjectMiniTimers::ClearAllMarkers() {
  if (timerMarkerList.empty()) return;
  ResetColliderRoutine(2);
  for (MiniTimerStunBullet& m : timerMarkerList) m.Disable();
  timerMarkerList.clear();
}

void ObjectMiniTimers::ResetColliderRoutine(float delay) { found.Recollect(gameObject(), delay); }

void ObjectMiniTimers::LateUpdate() {
  ZK_PlayerControls* pc = found.playerControl.get();
  OSD_toggleButtons* hud = found.screenUI.get();
  if (minimarker::ClearThisFrame(pc, found.drivingReset)) ClearAllMarkers();
  markerCount = static_cast<int>(timerMarkerList.size());
  if (timerMarkerList.empty()) return;
  Camera* cam = minimarker::ActiveCamera(pc, hud);
  for (auto it = timerMarkerList.begin(); it != timerMarkerList.end(); ++it) {
    SpBulletElectroStun* stun = it->stunBullet.get();
    if (!stun || stun->gameObject().destroyPending()) {
      it->Disable();
      timerMarkerList.erase(it);
      return;
    }
    std::string text = TimerText(stun->remainingTime, it->animTextTimer);
    it->animTextTimer += Time::deltaTime();
    if (it->animTextTimer >= 1) it->animTextTimer = 0;
    GameObject* widget = it->markerUI.get();
    if (!widget) continue;
    if (auto* display = widget->GetComponent<UIInfoDisplay>()) display->SetText(text);
    minimarker::Place(*widget, stun->transform().position(), cam, hud);
  }
}

void ObjectMiniTimers::Fields(FieldVisitor& v) { v("sCollider", found.sCollider); }

}  // namespace game
