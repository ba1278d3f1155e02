#include "player/hud/DoubleTapChecker.h"

#include "platform/tween/Tween.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game {

bool DoubleTapChecker::CheckDoubleTap() {
  platform::GameObject* owner = OSD_toggleButtons::thisObject.get();
  if (!owner) return false;
  if (doubleTapCounter++ == 0) {
    // The timer outlives nothing it touches: the checker lives in the HUD
    // component, whose object owns the tween.
    platform::Tween::Value(*owner, 1.0f, 0.0f, timeout)
        .setIgnoreTimeScale(true)
        .setOnComplete([this] { doubleTapCounter = 0; });
  }
  if (doubleTapCounter == 2) {
    doubleTapCounter = 0;
    return true;
  }
  return false;
}

}  // namespace game
