// Colour interpolation.
#include "platform/math/Color.h"

#include "platform/math/Mathf.h"

namespace platform {

// Alpha blends like the other channels; t is clamped, so nothing overshoots either colour.
Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace platform
