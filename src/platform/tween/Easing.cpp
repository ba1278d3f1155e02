// The standard polynomial, trigonometric, exponential, back, elastic and bounce curves.
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, each later one shorter and raised so that neighbours meet at
// 1. At t = 1/d the first gives n/(d*d) = 1, and the second gives 0.25 + 0.75 = 1.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out from an in curve: the first half speeds up, the second mirrors it.
template <class In>
float inOut(float t, In in) {
  // Both halves reach 0.5 in the middle because in(1) is 1. With a square, t = 0.25 gives 0.125
  // and t = 0.75 gives 0.875.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
float power(float t, int n) { return std::pow(t, static_cast<float>(n)); }
}  // namespace

float EaseValue(Ease ease, float t) {
  // The finite test comes first because clamp lets NaN through; positive infinity also becomes 0,
  // not 1.
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  if (t == 0 || t == 1) return t;  // every curve passes exactly through its ends
  // Runs an in curve backwards and upside down: for a square, t = 0.25 gives 1 - 0.75 * 0.75 =
  // 0.4375.
  auto out = [t](auto in) { return 1 - in(1 - t); };
  auto sine = [](float x) { return 1 - std::cos(x * kPi / 2); };
  auto expo = [](float x) { return x == 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); };
  auto circ = [](float x) { return 1 - std::sqrt(1 - x * x); };
  // Negative until x = kBack / (kBack + 1), about 0.63, which is the pull back before the rise.
  auto back = [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; };
  auto elastic = [](float x) {
    if (x == 0 || x == 1) return x;
    // At x = 1 the sine is sin(-pi/2) = -1 and the power is 1, so the swings, which grow with x,
    // end at 1.
    return -std::pow(2.0f, 10 * x - 10) * std::sin((10 * x - 10.75f) * (2 * kPi / 3));
  };
  auto bounce = [](float x) { return 1 - outBounce(1 - x); };
  auto poly = [](int n) { return [n](float x) { return power(x, n); }; };
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return out(sine);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return poly(2)(t);
    case Ease::OutQuad: return out(poly(2));
    case Ease::InOutQuad: return inOut(t, poly(2));
    case Ease::InCubic: return poly(3)(t);
    case Ease::OutCubic: return out(poly(3));
    case Ease::InOutCubic: return inOut(t, poly(3));
    case Ease::InQuart: return poly(4)(t);
    case Ease::OutQuart: return out(poly(4));
    case Ease::InOutQuart: return inOut(t, poly(4));
    case Ease::InQuint: return poly(5)(t);
    case Ease::OutQuint: return out(poly(5));
    case Ease::InOutQuint: return inOut(t, poly(5));
    case Ease::InExpo: return expo(t);
    case Ease::OutExpo: return out(expo);
    case Ease::InOutExpo: return inOut(t, expo);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return out(circ);
    case Ease::InOutCirc: return inOut(t, circ);
    case Ease::InBack: return back(t);
    case Ease::OutBack: return out(back);
    case Ease::InOutBack: {
      // The in-out back curve uses a stronger overshoot than the one-sided ones.
      const float c = kBack * 1.525f;
      auto strong = [c](float x) { return (c + 1) * x * x * x - c * x * x; };
      return inOut(t, strong);
    }
    case Ease::InElastic: return elastic(t);
    case Ease::OutElastic: return out(elastic);
    case Ease::InOutElastic: {
      const float c = 2 * kPi / 4.5f;
      // The halves meet at t = 0.5: the power is 1 and the sine -1 there, so this line gives 0.5
      // and the next -0.5 + 1 = 0.5.
      if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
      return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case Ease::InBounce: return bounce(t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return inOut(t, bounce);
  }
  // Reached only by a value outside the enumerators, which then eases linearly.
  return t;
}

}  // namespace platform
