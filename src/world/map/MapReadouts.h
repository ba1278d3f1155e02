// The clock and temperature readouts that the minimap and the full map share.
#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace platform {
class Text;
}

namespace game::map {

inline constexpr platform::Color kHot{1, 0, 0, 1};
inline constexpr platform::Color kWarm{1, 0.92156863f, 0.015686275f, 1};
inline constexpr platform::Color kFreezing{0, 1, 1, 1};
inline constexpr platform::Color kMild{1, 1, 1, 1};

// Hours of the day as "hh:mm" (06:00).
std::string ClockText(float timeOfDay);
// The temperature as a whole number followed by "C" (-1C).
std::string TemperatureText(float celsius);
// Red above 90, yellow above 40, cyan below 0, otherwise white.
platform::Color TemperatureColor(float celsius);

// Writes the cycle's clock and temperature into the labels (each optional);
// nothing without a day and night cycle.
void WriteReadouts(platform::Text* clock, platform::Text* temperature);

}  // namespace game::map
