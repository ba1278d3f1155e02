// FullMapManager: the full-screen map. Its orthographic camera ("Full Map
// Camera") renders into a texture as wide as the screen's shape asks; while
// the panel is up the player zooms (pinch, or the move stick) and pans (the
// look pad, reversed and faster on a gamepad), and P2 glides the view home.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace platform {
class Camera;
class RawImage;
class Text;
class Texture;
}  // namespace platform

namespace game {

class OSD_toggleButtons;

class FullMapManager : public platform::Component {
  HC_COMPONENT(FullMapManager, platform::Component)
 public:
  static constexpr const char* kCameraName = "Full Map Camera";
  static constexpr float kMinSize = 40, kMaxSize = 150, kHomeSize = 73;
  static constexpr float kZoomStep = 6;
  static constexpr float kResetTime = 1;

  platform::Ref<platform::Text> statusText, currentTimeText, temperatureText;
  platform::Ref<platform::RawImage> fullMapRawImage;
  std::string viewPortTexture1080;  // the camera's target texture, by name
  platform::Ref<platform::Camera> fullMapCamera;
  platform::Ref<OSD_toggleButtons> screenButtons;
  std::string pinchZoom = "MapPinchZoom";
  std::string cameraH_Axis = "Mouse X", cameraV_Axis = "Mouse Y";
  std::string zoom_Axis = "Vertical";
  std::string pinMarker = "P1";
  std::string resetButton = "P2";

  void SetViewPort();
  void ResetCamera();
  void ResetCameraLerp();
  void PlacePin() {}

  // The texture width for a texture `height` high on a `screenW` x `screenH`
  // screen: height x long side / short side, kept within the int range.
  static int ViewPortWidth(int height, int screenW, int screenH);
  // The pan step per unit of input at an orthographic size.
  static float PanFactor(float size) { return (size - 10) / 40; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

 private:
  platform::Texture* texture() const;
  uint64_t resetTween_ = 0;
};

}  // namespace game
