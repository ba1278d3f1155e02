// DayNightCycle: the world clock and the environment state of the game scene.
// It turns the sun pivot, switches sun and moon, drives ambient light, fog,
// vignette and bloom toward the current area's values, computes the ambient
// temperature, plays the area's particles, relights indoors, and saves the
// area and the time of day as "EnvSettings".
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {
class Light;
class ParticleEmitter;
class PostProcessVolume;
class GameObject;
}  // namespace platform

namespace game {

class DayNightCycle : public platform::Component {
  HC_COMPONENT(DayNightCycle, platform::Component)
 public:
  struct AreaWeatherSettings {
    std::string name = "Area 1";
    float temperatureDay = 90;
    float temperatureNight = -17;
    platform::Color sunlightColor{1, 0.95f, 0.85f, 1};
    platform::Color ambientDaySkyColor{0.5f, 0.55f, 0.6f, 1};
    platform::Color ambientNightSkyColor{0.05f, 0.05f, 0.1f, 1};
    platform::Color ambientDayColor{0.4f, 0.4f, 0.4f, 1};
    platform::Color ambientNightColor{0.04f, 0.04f, 0.06f, 1};
    platform::Color fogDayColor{0.6f, 0.6f, 0.6f, 1};
    platform::Color fogNightColor{0.05f, 0.05f, 0.08f, 1};
    float bloomMaxValue = 2.6f;
    platform::Ref<platform::ParticleEmitter> environmentParticles;

    // The temperature at this time of day (0 midnight, 1 noon) and sun strength.
    float CalculateSimTemperature(float timePercentage, float sunIntensity) const;
    void PlayParticles();
    void StopParticles();
    void Fields(platform::FieldVisitor& v);
  };

  static inline platform::Ref<DayNightCycle> instance;

  platform::Ref<platform::PostProcessVolume> mainPPVolume;
  float timeScale = 2;  // seconds of play per game hour
  platform::Ref<platform::Light> sunLight;
  platform::Ref<platform::Light> moonLight;
  float timeOfDay = 0;
  float ambientTemperature = -10;
  bool isNightTime = false;
  bool isPitchBlack = false;
  bool isIndoors = false;
  bool isShortFarCamera = false;
  int currentArea = 0;
  std::vector<AreaWeatherSettings> areaSettings;  // 0: indoor lighting; outdoor areas from 1
  float vignetteIntensity = 0;
  float bloomIntensityOutdoors = 1;
  float bloomIntensityIndoors = 0.8f;
  platform::Color ambientColor;
  platform::Color ambientSkyColor;
  platform::Color fogColor;
  float sunIntensity = 0;
  float dayTime = 0;
  float timePercentage = 0;
  bool isInitialized = false;
  bool resetFromIndoorLights = false;
  float currentSavedAreaTemp = 0;
  float areaTempOverride = 0;

  // The environment string "<area>,<time>" stored under "EnvSettings".
  void SaveCurrentState();
  // Hazard zones: tween toward their temperature, and back to the remembered one.
  void AmbientTemperatureOverride(float tempC, float updateTimeSec);
  void AmbientTemperatureReset(float updateTimeSec);
  // Area temperature now, with the hazard override.
  float GetAreaTemp() const;
  // The outdoor targets at the current time of day.
  float OutdoorVignetteTarget() const;
  float OutdoorBloomTarget() const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  const AreaWeatherSettings* Area(int index) const;
  void LoadSavedState();
  void UpdateTimers();
  void InitializeLoadedTime();
  void PlayEnvironmentParticles();
  void UpdateIndoorLighting();
  void UpdateOutdoorLighting();
  void ResetCurrentLighting();
  void SetDaylightColor(int areaIndex);
  void SetNightlightColor(int areaIndex);
  void SetIndoorColor(int areaIndex);
  void SetVignetteIntensity(float value);
  void SetBloomIntensity(float value);
  void SetSunAndMoon(bool sunOn, bool moonOn);
  bool MainVolumeActive() const;
  platform::GameObject& TemperatureTweenOwner();
};

}  // namespace game
