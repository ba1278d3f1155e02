// XrayCamViewport: sizes the x-ray camera's render target to the screen's
// landscape aspect and shows it in the interface image of the x-ray view.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class RawImage;
}  // namespace platform

namespace game {

class XrayCamViewport : public platform::Component {
  HC_COMPONENT(XrayCamViewport, platform::Component)
  platform::Ref<platform::RawImage> rawImage;
  std::string viewPortTexture;  // render texture by name
  platform::Ref<platform::Camera> xrayCam;

  void Awake() override { SetViewPort(); }
  void Fields(platform::FieldVisitor& v) override;
  void SetViewPort();
};

}  // namespace game
