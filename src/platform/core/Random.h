// The engine's one random generator: seeded from the clock unless a seed is set.
#pragma once
#include <cstdint>
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {

class Random {
 public:
  static void InitState(uint32_t seed);
  static void SeedFromClock();
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
  static float value();                                  // [0, 1]
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  static Quaternion rotation();
};

}  // namespace platform
