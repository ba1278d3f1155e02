/*
 * Gives game code read access to the current engine's clock, and lets it set the fixed step and
 * the time scale. Times are kept as doubles and narrowed to float only on return.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include "platform/core/Engine.h"

namespace platform {

namespace {
TimeState& t() { return Engine::current().time(); }
}  // namespace

float Time::deltaTime() { return t().deltaTime; }
float Time::unscaledDeltaTime() { return t().unscaledDeltaTime; }
// Inside a fixed step this is the time the fixed steps have reached, so physics code sees its own
// clock.
float Time::time() {
  return static_cast<float>(t().inFixedTimeStep ? t().fixedTime : t().time);
}
float Time::unscaledTime() { return static_cast<float>(t().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(t().realtimeSinceStartup); }
float Time::timeSinceLevelLoad() { return static_cast<float>(t().time - t().levelLoadTime); }
float Time::fixedDeltaTime() { return t().fixedDeltaTime; }
// The floor keeps the step above zero; 0 or a negative value becomes 0.0001.
void Time::setFixedDeltaTime(float v) { t().fixedDeltaTime = std::max(0.0001f, v); }
float Time::fixedTime() { return static_cast<float>(t().fixedTime); }
int Time::frameCount() { return t().frameCount; }
float Time::timeScale() { return t().timeScale; }
// Zero is allowed and freezes scaled time.
void Time::setTimeScale(float v) { t().timeScale = std::max(0.0f, v); }
bool Time::inFixedTimeStep() { return t().inFixedTimeStep; }

}  // namespace platform
