// The frame-rate label: the smoothed real frame time shown as whole frames per
// second, blank while the game is paused or the application has no focus.
#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Graphics.h"

namespace game {

class FPSdisplay : public platform::Component {
  HC_COMPONENT(FPSdisplay, platform::Component)
 public:
  static constexpr float kSmoothing = 0.1f;  // each frame keeps nine tenths of the old value

  platform::Ref<platform::Text> fpsText;  // on this object, found at start
  float deltaTime = 0;

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
