// Scalar helpers. Conversions to int saturate (NaN gives 0) so odd input never hits undefined behaviour.
#include "platform/math/Mathf.h"

#include <algorithm>
#include <climits>

namespace platform::Mathf {

namespace {
// The limits are tested before the cast, because casting an out-of-range float to int is
// undefined.
int SaturatingInt(float v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<float>(INT_MIN)) return INT_MIN;
  if (v >= static_cast<float>(INT_MAX)) return INT_MAX;  // INT_MAX rounds up to 2^31 as a float
  return static_cast<int>(v);
}
}  // namespace

// NaN fails both comparisons and is returned unchanged.
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

int Clamp(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Also works for a falling range: from 10 to 0, the value 2.5 gives 0.75. The equality test avoids
// dividing by zero.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

float Repeat(float t, float length) {
  if (!(length > 0)) return 0.0f;  // no period to wrap into
  // Floor makes negative input wrap upwards: -30 with length 360 gives -30 + 360 = 330.
  float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
  // Float rounding can land exactly on length for tiny negative t; keep the half-open range.
  return r >= length ? 0.0f : r;
}

float PingPong(float t, float length) {
  // Folds a period of twice the length: with length 3, t 4 gives 3 - |4 - 3| = 2.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10, Repeat(-340) gives 20; from 10 to 350 it gives 340, which becomes -20. Exactly
  // half a turn stays 180.
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

// The result is not wrapped: going from 350 to 10 ends at 370.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself avoids overshoot and rounding drift.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Aims at the unwrapped angle, so 350 towards 10 by 5 gives 355.
  return MoveTowards(current, current + delta, maxDelta);
}

// The caller keeps velocity between calls, as each step reads and updates it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Critically damped spring; the cubic approximates exp(-omega * dt).
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Speed is limited by shortening the gap the spring sees. The target is moved to match, so the
  // real one is saved first for the overshoot test.
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never pass the target: stop on it instead.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // Eases both ends: t 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

float Round(float v) {
  float r = std::round(v);  // half away from zero
  // Exact halves are rounded at half scale and doubled, giving an even result: 2.5 gives 2 *
  // round(1.25) = 2.
  if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v * 0.5f);
  return r;
}

int RoundToInt(float v) { return SaturatingInt(Round(v)); }
int FloorToInt(float v) { return SaturatingInt(std::floor(v)); }
int CeilToInt(float v) { return SaturatingInt(std::ceil(v)); }

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude. The tiny floor lets two zeros pass the strict
  // comparison.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// If either argument is NaN the comparison fails and b is returned, so argument order matters; Min
// does the same.
float Max(float a, float b) { return a > b ? a : b; }
float Min(float a, float b) { return a < b ? a : b; }

}  // namespace platform::Mathf
