/*
 * Draws numbers, points and rotations from one shared Mersenne Twister, so an extra draw anywhere
 * shifts the results that follow it.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace platform {

namespace {
std::mt19937& gen() {
  static std::mt19937 g(static_cast<uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return g;
}
}  // namespace

void Random::InitState(uint32_t seed) { gen().seed(seed); }

void Random::SeedFromClock() {
  gen().seed(static_cast<uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

float Random::value() {
  // 24 bits of mantissa, both ends reachable.
  return static_cast<float>(gen()() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

int Random::Range(int a, int b) {
  // An empty range returns without a draw; the distribution below needs its lower bound not to
  // exceed its upper.
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(gen());
}

Vector3 Random::onUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float t = Range(0.0f, 6.2831853f);
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(t), r * std::sin(t), z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 Random::insideUnitCircle() {
  float t = Range(0.0f, 6.2831853f);
  // Area grows with the square of the radius, so the root spreads points evenly: a draw of 0.25
  // gives radius 0.5, which encloses a quarter of the disc.
  float r = std::sqrt(value());
  return {r * std::cos(t), r * std::sin(t)};
}

Quaternion Random::rotation() {
  return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace platform
