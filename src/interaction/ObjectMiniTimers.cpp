// Countdown markers over electric stun effects near the player.
#include "interaction/ObjectMiniTimers.h"

#include <cmath>
#include <cstdio>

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

// Trigger enter events add a list entry holding a widget, a reference to the stun effect and an
// animation clock, and an exit event drops the first entry for that effect. Each frame LateUpdate
// walks the list, turns the effect's remaining time and the clock into text, and places the widget
// at the effect's position. An effect can disappear without an exit event, so LateUpdate also
// removes entries whose effect is gone or about to be destroyed.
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

void ObjectMiniTimers::OnTriggerEnter(Collider& other) {
  if (GameDataScript::isGamePaused) return;
  GameObject& go = other.gameObject();
  if (!go.CompareTag(tag::EffectStun) || go.layer() != layer::StunVolume) return;
  auto* stun = go.GetComponent<SpBulletElectroStun>();
  if (!stun) return;
  timerMarkerList.push_back({{Ref<GameObject>(NewWidget())}, Ref<SpBulletElectroStun>(stun), 0});
}

void ObjectMiniTimers::OnTriggerExit(Collider& other) {
  auto* stun = other.gameObject().GetComponent<SpBulletElectroStun>();
  if (!stun) return;
  DropFirst(timerMarkerList, [stun](const MiniTimerStunBullet& m) { return m.stunBullet.get() == stun; });
}

void ObjectMiniTimers::ClearAllMarkers() { DropAll(timerMarkerList); }

void ObjectMiniTimers::LateUpdate() {
  ClearWhenDue();
  markerCount = static_cast<int>(timerMarkerList.size());
  if (timerMarkerList.empty()) return;
  Camera* cam = ActiveCamera();
  for (auto it = timerMarkerList.begin(); it != timerMarkerList.end(); ++it) {
    SpBulletElectroStun* stun = it->stunBullet.get();
    if (!stun || stun->gameObject().destroyPending()) {
      it->Disable();
      // Erasing invalidates the loop's iterator, so the walk ends here and the entries behind it
      // get their next update in the following frame.
      timerMarkerList.erase(it);
      return;
    }
    // The text is built before the clock advances and wraps, so t stays below 1 here.
    std::string text = TimerText(stun->remainingTime, it->animTextTimer);
    it->animTextTimer += Time::deltaTime();
    if (it->animTextTimer >= 1) it->animTextTimer = 0;
    GameObject* widget = it->markerUI.get();
    if (!widget) continue;
    if (auto* display = widget->GetComponent<UIInfoDisplay>()) display->SetText(text);
    Place(*widget, stun->transform().position(), cam);
  }
}

void ObjectMiniTimers::Fields(FieldVisitor& v) { MiniMarkerSphere::Fields(v); }

}  // namespace game
