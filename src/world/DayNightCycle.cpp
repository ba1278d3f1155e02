/*
 * Runs a 24-hour clock and derives from it the sun's angle, ambient light, fog, bloom, vignette
 * and temperature of the current area. Start loads the saved area and hour, snaps the look to them
 * and sets isInitialized, without which LateUpdate does nothing. Each frame the clock advances
 * first, because the lighting steps read the night flag and day fraction it produces. Control then
 * takes one of three paths: indoor lighting, the start of a relight tween after leaving a
 * building, or outdoor lighting. Building volumes choose the path by setting isIndoors and
 * isPitchBlack through the shared instance.
 */
#include "world/DayNightCycle.h"

#include <cmath>

#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"

namespace game {

HC_REGISTER_COMPONENT(DayNightCycle)

using platform::Color;
using platform::Mathf::Clamp01;

namespace {
constexpr float kNightFogDensity = 0.01f;
constexpr float kDayFogDensity = 0.003f;
constexpr float kIndoorTemperature = 20;

// Moves x toward y by the fraction f: 0 keeps x, 1 lands on y. Callers clamp f to 0..1, so a long
// frame reaches the target instead of overshooting it.
float Approach(float x, float y, float f) { return x + (y - x) * f; }
Color Approach(Color x, Color y, float f) {
  return {Approach(x.r, y.r, f), Approach(x.g, y.g, f), Approach(x.b, y.b, f), Approach(x.a, y.a, f)};
}
platform::RenderSettingsState& Render() { return platform::RenderSettings::current(); }

// The stored "<area>,<hours>"; false when it does not read as a whole number and
// a finite number.
bool ParseEnvironment(const std::string& text, int& area, float& hours) {
  std::vector<std::string> items = platform::base::Split(text, ',');
  if (items.size() < 2) return false;
  // The area may already be written when the hours fail to parse, so a caller must not use either
  // output after false. Items past the second are ignored.
  return platform::base::TryParseInt(items[0], area) && platform::base::TryParseFloat(items[1], hours) &&
         std::isfinite(hours);
}
}  // namespace

// --- area records -----------------------------------------------------------

float DayNightCycle::AreaWeatherSettings::CalculateSimTemperature(float p, float sun) const {
  // p runs from 0 at midnight to 1 at noon, and the usual result is a straight blend: night 5, day
  // 25 and p 0.75 give 20. Two cases hold flat instead: a night temperature of -0.5 or more while
  // the sun is dim, and a day temperature of 0.5 or less while it is bright.
  if (sun < 0.2f && temperatureNight >= -0.5f) return temperatureNight;
  if (sun >= 0.9f && temperatureDay <= 0.5f) return temperatureDay;
  return temperatureNight + p * (temperatureDay - temperatureNight);
}

void DayNightCycle::AreaWeatherSettings::PlayParticles() {
  // Called every frame for the current area, so the isPlaying test keeps a running system from
  // being started again.
  if (environmentParticles && !environmentParticles->isPlaying()) environmentParticles->Play();
}

void DayNightCycle::AreaWeatherSettings::StopParticles() {
  if (environmentParticles && environmentParticles->isPlaying()) environmentParticles->Stop();
}

void DayNightCycle::AreaWeatherSettings::Fields(platform::FieldVisitor& v) {
  v("name", name);
  v("temperatureDay", temperatureDay);
  v("temperatureNight", temperatureNight);
  v("sunlightColor", sunlightColor);
  v("ambientDaySkyColor", ambientDaySkyColor);
  v("ambientNightSkyColor", ambientNightSkyColor);
  v("ambientDayColor", ambientDayColor);
  v("ambientNightColor", ambientNightColor);
  v("fogDayColor", fogDayColor);
  v("fogNightColor", fogNightColor);
  v("bloomMaxValue", bloomMaxValue);
  v("environmentParticles", environmentParticles);
}

// --- lifecycle ----------------------------------------------------------------

void DayNightCycle::Fields(platform::FieldVisitor& v) {
  v("mainPPVolume", mainPPVolume);
  v("timeScale", timeScale);
  v("sunLight", sunLight);
  v("moonLight", moonLight);
  v("timeOfDay", timeOfDay);
  v("ambientTemperature", ambientTemperature);
  v("isNightTime", isNightTime);
  v("isPitchBlack", isPitchBlack);
  v("isIndoors", isIndoors);
  v("isShortFarCamera", isShortFarCamera);
  v("currentArea", currentArea);
  v("areaSettings", areaSettings);
  v("vignetteIntensity", vignetteIntensity);
  v("bloomIntensityOutdoors", bloomIntensityOutdoors);
  v("bloomIntensityIndoors", bloomIntensityIndoors);
  v("ambientColor", ambientColor);
  v("ambientSkyColor", ambientSkyColor);
  v("fogColor", fogColor);
  v("sunIntensity", sunIntensity);
  v("dayTime", dayTime);
  v("timePercentage", timePercentage);
  v("isInitialized", isInitialized);
  v("resetFromIndoorLights", resetFromIndoorLights);
  v("currentSavedAreaTemp", currentSavedAreaTemp);
  v("areaTempOverride", areaTempOverride);
}

void DayNightCycle::Awake() { instance = this; }

void DayNightCycle::OnDestroy() {
  // Only the registered cycle clears the pointer; a later one that has taken over stays
  // registered.
  if (instance.get() == this) instance = nullptr;
}

void DayNightCycle::Start() {
  // Written as !(timeScale > 0) so that NaN, which fails every comparison, is caught together with
  // zero and negatives. The finite test catches infinity.
  if (!(timeScale > 0) || !std::isfinite(timeScale)) {
    // The clock would run to NaN and that would be saved: the default hour instead.
    platform::Log::Error(transform().path() + ": DayNightCycle timeScale must be above 0, using 2");
    timeScale = 2;
  }
  // Must follow the timeScale check, because loading runs UpdateTimers, which divides by it.
  LoadSavedState();
}

// Null stands for an area without a record, and callers test for it. The pointer goes into
// areaSettings, so it must not be kept across a change of that vector.
const DayNightCycle::AreaWeatherSettings* DayNightCycle::Area(int index) const {
  if (index < 0 || index >= static_cast<int>(areaSettings.size())) return nullptr;
  return &areaSettings[static_cast<size_t>(index)];
}

// A saved area the scene does not have, or a time that is not a number, would
// index past the records or run the clock as NaN: such a save starts as a fresh
// game. A finite time outside the day is wrapped into it.
void DayNightCycle::LoadSavedState() {
  int area = 1;
  float hours = 6;
  // Both values are set again on failure because a partly readable text may have changed one of
  // them.
  if (!ParseEnvironment(GameDataScript::GetCurrentEnvironment(), area, hours) || !Area(area)) {
    area = 1;
    hours = 6;
  }
  currentArea = area;
  // Repeat wraps into the day: 25.5 becomes 1.5 and -1 becomes 23.
  timeOfDay = platform::Mathf::Repeat(hours, 24);
  // Has to run before InitializeLoadedTime, which reads isNightTime, timePercentage and fogColor.
  // It also moves the clock on by the current frame's time.
  UpdateTimers();
  InitializeLoadedTime();
}

void DayNightCycle::SaveCurrentState() {
  // Writes the same "<area>,<hours>" order that ParseEnvironment reads; change the two together.
  GameDataScript::SaveCurrentEnvironment(platform::base::FormatInt(currentArea) + "," +
                                         platform::base::FormatFloat(timeOfDay));
}

// --- clock ----------------------------------------------------------------------

void DayNightCycle::UpdateTimers() {
  const float dt = platform::Time::deltaTime();
  // The fraction of each remaining gap closed this frame. With timeScale 2 and a frame of 0.02 s
  // it is 0.02, so a slower clock also eases the light more slowly.
  const float k = Clamp01(dt / (timeScale * 0.5f));
  // timeScale is the number of scaled seconds per clock hour: at 2, a full day lasts 48 s. fmod
  // carries the clock past midnight.
  timeOfDay = std::fmod(timeOfDay + dt / timeScale, 24.0f);
  // Folds the day around noon so that morning and evening mirror each other: hour 6 gives 6 and
  // hour 18 gives -6, both a timePercentage of 0.5. Midnight gives 0 and noon 1.
  dayTime = timeOfDay <= 12 ? timeOfDay : timeOfDay - 24;
  timePercentage = std::fabs(dayTime) / 12;
  // Night is before 6 and after 18; exactly 6 or 18 counts as day.
  isNightTime = timePercentage < 0.5f;
  if (const AreaWeatherSettings* a = Area(currentArea)) fogColor = isNightTime ? a->fogNightColor : a->fogDayColor;
  sunIntensity = isNightTime ? 0.0f : 1.0f;
  if (sunLight) {
    // The light's parent is turned, not the light itself, so a sun without a parent keeps its
    // direction. The first angle is -90 at hour 0, 0 at hour 6 and 90 at noon.
    if (platform::Transform* pivot = sunLight->transform().parent())
      pivot->setLocalRotation(platform::Quaternion::Euler(timeOfDay / 24 * 360 - 90, 88, 0));
    sunLight->intensity = Approach(sunLight->intensity, sunIntensity, k);
  }
  Render().fogColor = Approach(Render().fogColor, fogColor, k);
}

float DayNightCycle::OutdoorVignetteTarget() const {
  const float v = (1 - timePercentage) * 0.4f;
  // The target jumps instead of fading through: while timePercentage is below 0.675, before about
  // 8:06 or after about 15:54, it is the full 0.4. Nearer noon it falls from 0.13 to 0.
  return v > 0.13f ? 0.4f : v;
}

float DayNightCycle::OutdoorBloomTarget() const {
  const AreaWeatherSettings* a = Area(currentArea);
  // The area's own bloom applies only around noon, from roughly hour 10 to hour 14. At other
  // times, or without an area record, the target is 1.3.
  return timePercentage > 0.83f && a ? a->bloomMaxValue : 1.3f;
}

void DayNightCycle::InitializeLoadedTime() {
  // Values are set outright here, not eased, so a loaded game opens with the right look for its
  // hour.
  vignetteIntensity = OutdoorVignetteTarget();
  SetVignetteIntensity(vignetteIntensity);
  bloomIntensityOutdoors = OutdoorBloomTarget();
  SetBloomIntensity(bloomIntensityOutdoors);
  float fogDensity = kDayFogDensity;
  if (isNightTime) {
    SetNightlightColor(currentArea);
    fogDensity = kNightFogDensity;
    SetSunAndMoon(false, true);
    sunIntensity = 0;
  } else {
    SetDaylightColor(currentArea);
    SetSunAndMoon(true, false);
    sunIntensity = 1;
  }
  // The colours copied here are the targets chosen by the day or night branch above, so these
  // lines must come after it.
  Render().ambientEquatorColor = ambientColor;
  Render().ambientLight = ambientSkyColor;
  Render().fogColor = fogColor;
  if (sunLight) {
    if (platform::Transform* pivot = sunLight->transform().parent())
      pivot->setLocalRotation(platform::Quaternion::Euler(timeOfDay / 24 * 360 - 90, 88, 0));
    sunLight->intensity = sunIntensity;
  }
  if (MainVolumeActive()) Render().fogDensity = fogDensity;
  // Read after the sun's intensity is set, since GetAreaTemp depends on it.
  ambientTemperature = GetAreaTemp();
  isInitialized = true;
}

// --- per frame --------------------------------------------------------------------

void DayNightCycle::LateUpdate() {
  // Until the saved state is loaded, the clock and look must not move.
  if (!isInitialized) return;
  UpdateTimers();
  PlayEnvironmentParticles();
  if (isIndoors) {
    UpdateIndoorLighting();
    // Remembers that the indoor look was applied, so that the first frame outside starts the
    // relight.
    resetFromIndoorLights = true;
    return;
  }
  if (resetFromIndoorLights) {
    // Drops a relight still running from an earlier exit, so two never step the lighting at once.
    platform::Tween::Cancel(gameObject());
    // The callback holds a Ref and tests it, so a step that comes after the cycle is destroyed
    // does nothing.
    platform::Ref<DayNightCycle> self(this);
    // The tweened value is unused; the tween serves as a 2 s timer that calls ResetCurrentLighting
    // on each update.
    platform::Tween::Value(gameObject(), 1, 0, 2)
        .setIgnoreTimeScale(true)
        .setOnUpdate([self](float) {
          if (self) self->ResetCurrentLighting();
        })
        .setOnComplete([] { platform::Log::Info(">>> UpdateCurrentLightingFast END"); });
    // Cleared so that one exit starts one tween. From the next frame on, UpdateOutdoorLighting
    // runs as well.
    resetFromIndoorLights = false;
    return;
  }
  UpdateOutdoorLighting();
}

void DayNightCycle::PlayEnvironmentParticles() {
  for (size_t i = 0; i < areaSettings.size(); ++i) {
    // At most one area's particles play; indoors those of every area are stopped.
    if (static_cast<int>(i) == currentArea && !isIndoors) areaSettings[i].PlayParticles();
    else areaSettings[i].StopParticles();
  }
}

void DayNightCycle::UpdateIndoorLighting() {
  const float dt = platform::Time::deltaTime();
  // Indoor colours come from record 0, whatever currentArea is.
  SetIndoorColor(0);
  // With a frame of 0.02 s this closes 8% of the gap, and a frame of 0.25 s or more lands on the
  // target. Unlike the outdoor step, the rate does not depend on timeScale.
  bloomIntensityIndoors = Approach(bloomIntensityIndoors, 1.3f, Clamp01(4 * dt));
  SetBloomIntensity(bloomIntensityIndoors);
  Render().ambientEquatorColor = Approach(Render().ambientEquatorColor, ambientColor, Clamp01(2 * dt));
  Render().ambientLight = Approach(Render().ambientLight, ambientSkyColor, Clamp01(2 * dt));
  // Only the lights are disabled. UpdateTimers keeps turning the sun and easing its intensity, so
  // both are current when the player steps out.
  SetSunAndMoon(false, false);
  vignetteIntensity = Approach(vignetteIntensity, 0.3f, Clamp01(4 * dt));
  SetVignetteIntensity(vignetteIntensity);
  ambientTemperature = Approach(ambientTemperature, kIndoorTemperature, Clamp01(4 * dt));
}

void DayNightCycle::UpdateOutdoorLighting() {
  const float k = Clamp01(platform::Time::deltaTime() / (timeScale * 0.5f));
  vignetteIntensity = Approach(vignetteIntensity, OutdoorVignetteTarget(), k);
  SetVignetteIntensity(vignetteIntensity);
  bloomIntensityOutdoors = Approach(bloomIntensityOutdoors, OutdoorBloomTarget(), k);
  // Keeps the indoor bloom level with the outdoor one, so entering a building eases from what is
  // on screen.
  bloomIntensityIndoors = bloomIntensityOutdoors;
  SetBloomIntensity(bloomIntensityOutdoors);
  float fogTarget = kDayFogDensity;
  if (isNightTime) {
    SetNightlightColor(currentArea);
    SetSunAndMoon(false, true);
    fogTarget = kNightFogDensity;
  } else {
    SetDaylightColor(currentArea);
    SetSunAndMoon(true, false);
  }
  // The colour setters above only choose targets; the rendered ambient values approach them here.
  Render().ambientEquatorColor = Approach(Render().ambientEquatorColor, ambientColor, k);
  Render().ambientLight = Approach(Render().ambientLight, ambientSkyColor, k);
  // With the main volume off the camera's headless look owns the fog.
  if (MainVolumeActive()) Render().fogDensity = Approach(Render().fogDensity, fogTarget, k);
  ambientTemperature = Approach(ambientTemperature, GetAreaTemp(), k);
}

// One step of the 2-s relight after leaving a building. The fog density is only
// set while the main volume is on, so leaving a building in the headless look
// keeps the headless fog.
void DayNightCycle::ResetCurrentLighting() {
  const float dt = platform::Time::deltaTime();
  if (isNightTime) SetNightlightColor(currentArea);
  else SetDaylightColor(currentArea);
  SetSunAndMoon(!isNightTime, isNightTime);
  sunIntensity = isNightTime ? 0.0f : 1.0f;
  bloomIntensityIndoors = Approach(bloomIntensityIndoors, 1.3f, Clamp01(4 * dt));
  SetBloomIntensity(bloomIntensityIndoors);
  Render().ambientEquatorColor = Approach(Render().ambientEquatorColor, ambientColor, Clamp01(2 * dt));
  Render().ambientLight = Approach(Render().ambientLight, ambientSkyColor, Clamp01(2 * dt));
  Render().fogColor = Approach(Render().fogColor, fogColor, Clamp01(2 * dt));
  // The density is set at once here, whereas UpdateOutdoorLighting eases it.
  if (MainVolumeActive()) Render().fogDensity = isNightTime ? kNightFogDensity : kDayFogDensity;
  SetSunAndMoon(false, false);
  vignetteIntensity = Approach(vignetteIntensity, 0.3f, Clamp01(4 * dt));
  SetVignetteIntensity(vignetteIntensity);
  ambientTemperature = Approach(ambientTemperature, GetAreaTemp(), Clamp01(dt));
}

// --- colours and effects ------------------------------------------------------------

void DayNightCycle::SetDaylightColor(int areaIndex) {
  const AreaWeatherSettings* a = Area(areaIndex);
  // Without a record the earlier targets stay in force.
  if (!a) return;
  // The sun's colour takes effect at once, while the three colours below are targets that the
  // callers apply.
  if (sunLight) sunLight->color = a->sunlightColor;
  ambientColor = a->ambientDayColor;
  ambientSkyColor = a->ambientDaySkyColor;
  fogColor = a->fogDayColor;
}

void DayNightCycle::SetNightlightColor(int areaIndex) {
  const AreaWeatherSettings* a = Area(areaIndex);
  if (!a) return;
  // The sun keeps its daytime colour at night; only the ambient and fog targets differ from
  // SetDaylightColor.
  if (sunLight) sunLight->color = a->sunlightColor;
  ambientColor = a->ambientNightColor;
  ambientSkyColor = a->ambientNightSkyColor;
  fogColor = a->fogNightColor;
}

void DayNightCycle::SetIndoorColor(int areaIndex) {
  const AreaWeatherSettings* a = Area(areaIndex);
  if (!a) return;
  // Pitch black wins over the time of day and takes the record's sunlightColor as its ambient
  // colour. fogColor is not set in this method, so it stays as UpdateTimers chose it for the
  // current area.
  if (isPitchBlack) {
    ambientColor = a->sunlightColor;
    ambientSkyColor = a->ambientNightSkyColor;
  } else if (isNightTime) {
    ambientColor = a->ambientNightColor;
    ambientSkyColor = a->ambientNightSkyColor;
  } else {
    ambientColor = a->ambientDayColor;
    ambientSkyColor = a->ambientDaySkyColor;
  }
}

void DayNightCycle::SetVignetteIntensity(float value) {
  if (mainPPVolume) mainPPVolume->vignette.intensity = value;
}

void DayNightCycle::SetBloomIntensity(float value) {
  if (mainPPVolume) mainPPVolume->bloom.intensity = value;
}

void DayNightCycle::SetSunAndMoon(bool sunOn, bool moonOn) {
  if (sunLight) sunLight->setEnabled(sunOn);
  if (moonLight) moonLight->setEnabled(moonOn);
}

// A missing volume counts as off, which leaves the fog density alone.
bool DayNightCycle::MainVolumeActive() const { return mainPPVolume && mainPPVolume->gameObject().activeSelf(); }

// --- temperature ------------------------------------------------------------------

float DayNightCycle::GetAreaTemp() const {
  const AreaWeatherSettings* a = Area(currentArea);
  // Without a sun the intensity counts as 0, so the dim-sun case of CalculateSimTemperature can
  // apply even at noon.
  const float sun = sunLight ? sunLight->intensity : 0.0f;
  // The override is an offset added to the area's temperature; without a record the result is the
  // override alone.
  return (a ? a->CalculateSimTemperature(timePercentage, sun) : 0.0f) + areaTempOverride;
}

platform::GameObject& DayNightCycle::TemperatureTweenOwner() {
  // The sun's object is preferred because LateUpdate cancels tweens on the cycle's own object when
  // a relight begins, which would end a temperature tween there. Without a sun the two share that
  // object.
  return sunLight ? sunLight->gameObject() : gameObject();
}

void DayNightCycle::AmbientTemperatureOverride(float tempC, float updateTimeSec) {
  platform::GameObject& owner = TemperatureTweenOwner();
  // Ends an earlier temperature tween, so two do not write ambientTemperature in turn.
  platform::Tween::Cancel(owner);
  // Taken before the tween changes the value, because AmbientTemperatureReset returns to it.
  currentSavedAreaTemp = ambientTemperature;
  areaTempOverride = tempC;
  platform::Ref<DayNightCycle> self(this);
  platform::Tween::Value(owner, ambientTemperature, tempC, updateTimeSec).setOnUpdate([self](float t) {
    if (self) self->ambientTemperature = t;
  });
}

// Belongs after AmbientTemperatureOverride, which saves the temperature this eases back to.
void DayNightCycle::AmbientTemperatureReset(float updateTimeSec) {
  platform::GameObject& owner = TemperatureTweenOwner();
  platform::Tween::Cancel(owner);
  areaTempOverride = 0;
  platform::Ref<DayNightCycle> self(this);
  // Starts from the present temperature, so a reset in the middle of an override does not jump.
  platform::Tween::Value(owner, ambientTemperature, currentSavedAreaTemp, updateTimeSec).setOnUpdate([self](float t) {
    if (self) self->ambientTemperature = t;
  });
}

}  // namespace game
