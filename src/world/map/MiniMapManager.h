// MiniMapManager: the HUD's minimap panel with the clock and the temperature,
// and the swap to the full-screen map that the on-screen controls' map button
// asks for.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace platform {
class Camera;
class GameObject;
class Text;
class TouchButton;
}  // namespace platform

namespace game {

class MiniMapManager : public platform::Component {
  HC_COMPONENT(MiniMapManager, platform::Component)
 public:
  static constexpr const char* kCameraName = "Main MiniMapCamera";

  platform::Ref<platform::GameObject> fullMapPanel;
  platform::Ref<platform::TouchButton> miniMapButton;
  platform::Ref<platform::Text> statusText, currentTimeText, temperatureText;
  bool isFullMapOn = false;
  platform::Ref<platform::Camera> mainMiniMap;

  // The map button's press: the full map up, or back to the minimap with the
  // button returning after `buttonEnableDelay` seconds (scaled time).
  void ShowFullMap(bool show, float buttonEnableDelay);
  void SetMinimapStatus(const std::string& message);

  void Awake() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  uint64_t buttonTween_ = 0;
};

// Scales a panel up from a flat line, as both maps open.
void GrowPanel(platform::GameObject& panel);

}  // namespace game
