// Easing curves for tweens: maps progress 0..1 to eased progress (back and
// elastic curves overshoot 0..1 on the way; every curve starts at 0, ends at 1).
#pragma once

namespace platform {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

float EaseValue(Ease ease, float t);  // t is clamped to 0..1

}  // namespace platform
