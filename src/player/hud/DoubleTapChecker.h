// Two taps within `timeout` seconds of real time of the first one. Every first
// tap starts its own timer on the HUD object, and any timer's end resets the
// count, so a tap just after an earlier pair's timer ran out starts afresh.
#pragma once
#include "platform/core/Fields.h"

namespace game {

class DoubleTapChecker {
 public:
  int doubleTapCounter = 0;
  float timeout = 0.3f;

  // Counts one tap; true on the one that completes a double tap. Without the
  // HUD object to own the timer nothing ever completes.
  bool CheckDoubleTap();
  void Reset() { doubleTapCounter = 0; }

  void Fields(platform::FieldVisitor& v) { v("timeout", timeout); }
};

}  // namespace game
