#include "terminal/FPSdisplay.h"

#include <cmath>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "state/GameDataScript.h"

namespace game {

HC_REGISTER_COMPONENT(FPSdisplay)

void FPSdisplay::Fields(platform::FieldVisitor& v) { v("deltaTime", deltaTime); }

void FPSdisplay::Start() { fpsText = GetComponent<platform::Text>(); }

void FPSdisplay::LateUpdate() {
  if (!fpsText) return;
  if (GameDataScript::isGamePaused || !platform::Application::isFocused()) {
    fpsText->text.clear();
    return;
  }
  deltaTime += (platform::Time::unscaledDeltaTime() - deltaTime) * kSmoothing;
  // A zero frame time (a frame that took no real time) has no rate to show.
  if (!(deltaTime > 0)) {
    fpsText->text.clear();
    return;
  }
  fpsText->text = std::to_string(static_cast<long long>(std::ceil(1.0 / deltaTime)));
}

}  // namespace game
