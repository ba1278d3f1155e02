/*
 * Turns the day cycle's time and temperature into label text and a colour. WriteReadouts reads the
 * shared cycle and calls the other functions, which depend only on their argument.
 */
#include "world/map/MapReadouts.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/Graphics.h"
#include "world/DayNightCycle.h"

namespace game::map {

std::string ClockText(float timeOfDay) {
  if (!std::isfinite(timeOfDay)) timeOfDay = 0;
  // Whole minutes, as a time span counts them; the hours wrap at a day.
  const double minutes = std::floor(static_cast<double>(timeOfDay) * 60.0 + 1e-4);
  // The remainder is taken before the cast so that large times fit an int: 25.5 hours is 1530
  // minutes, which leaves 90, or 01:30.
  int total = static_cast<int>(std::fmod(minutes, 24.0 * 60.0));
  // fmod keeps the sign, so -0.5 hours arrives as -30 and becomes 1410, or 23:30.
  if (total < 0) total += 24 * 60;
  const int hours = total / 60 % 24, mins = total % 60;
  std::string text = "00:00";
  text[0] = static_cast<char>('0' + hours / 10);
  text[1] = static_cast<char>('0' + hours % 10);
  text[3] = static_cast<char>('0' + mins / 10);
  text[4] = static_cast<char>('0' + mins % 10);
  return text;
}

std::string TemperatureText(float celsius) {
  if (!std::isfinite(celsius)) celsius = 0;
  const double whole = std::round(static_cast<double>(celsius));
  char buf[32];
  // Rounding -0.4 gives negative zero, which would print as "-0C"; the comparison replaces it with
  // plain zero.
  std::snprintf(buf, sizeof buf, "%.0fC", whole == 0 ? 0.0 : whole);
  return buf;
}

platform::Color TemperatureColor(float celsius) {
  if (celsius > 90) return kHot;
  if (celsius > 40) return kWarm;
  if (celsius < 0) return kFreezing;
  return kMild;
}

void WriteReadouts(platform::Text* clock, platform::Text* temperature) {
  const DayNightCycle* cycle = DayNightCycle::instance.get();
  if (!cycle) return;
  if (clock) clock->text = ClockText(cycle->timeOfDay);
  if (temperature) {
    temperature->text = TemperatureText(cycle->ambientTemperature);
    temperature->color = TemperatureColor(cycle->ambientTemperature);
  }
}

}  // namespace game::map
