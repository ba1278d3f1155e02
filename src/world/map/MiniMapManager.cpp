/*
 * Swaps the minimap panel and the full map panel, growing whichever one appears, and controls when
 * the map button returns. The component sits on the minimap's own object, so showing the full map
 * deactivates that object. One tween handle tracks the pending return of the button.
 */
#include "world/map/MiniMapManager.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchControls.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "world/map/MapReadouts.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(MiniMapManager)

void GrowPanel(GameObject& panel) {
  // The panel starts at half width and no height, and the tween brings it to full scale in 0.3 s.
  panel.transform().setLocalScale({0.5f, 0, 1});
  Tween::Scale(panel, Vector3::one(), 0.3f).setEase(Ease::InOutExpo);
}

void MiniMapManager::Fields(FieldVisitor& v) {
  v("fullMapPanel", fullMapPanel);
  v("miniMapButton", miniMapButton);
  v("statusText", statusText);
  v("currentTimeText", currentTimeText);
  v("temperatureText", temperatureText);
  v("isFullMapOn", isFullMapOn);
}

void MiniMapManager::Awake() {
  if (GameObject* cam = GameObject::Find(kCameraName)) mainMiniMap = cam->GetComponent<Camera>();
}

void MiniMapManager::LateUpdate() { map::WriteReadouts(currentTimeText.get(), temperatureText.get()); }

void MiniMapManager::SetMinimapStatus(const std::string& message) {
  if (Text* t = statusText.get()) t->text = message;
}

void MiniMapManager::ShowFullMap(bool show, float buttonEnableDelay) {
  // The button is hidden in both directions; only the way back to the minimap schedules its
  // return.
  if (TouchButton* b = miniMapButton.get()) b->Hide();
  gameObject().SetActive(!show);
  if (GameObject* full = fullMapPanel.get()) full->SetActive(show);
  isFullMapOn = show;
  GameObject* shown = show ? fullMapPanel.get() : &gameObject();
  if (shown) GrowPanel(*shown);
  // Drops a return still pending from an earlier close, which would otherwise bring the button up
  // over a full map opened during the delay.
  Tween::Cancel(buttonTween_);
  buttonTween_ = 0;
  if (show) return;
  Ref<TouchButton> button = miniMapButton;
  // The tween serves as a timer: its value from 0 to 1 goes unused and only completion matters.
  // The callback holds its own copy of the button reference and tests it, as the button may be
  // gone by then.
  buttonTween_ = Tween::Value(gameObject(), 0.f, 1.f, buttonEnableDelay)
                     .setOnComplete([button] {
                       if (TouchButton* b = button.get()) b->Show();
                     })
                     .id();
}

}  // namespace game
