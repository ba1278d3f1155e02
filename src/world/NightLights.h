// Lamps and signs that follow the day and night cycle: `NightLight` switches a
// group of lamps on at nightfall and off at daybreak (each group after its own
// short random delay) and keeps them off indoors; `NightEmission` fades a sign
// material's emission up at night and down by day.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {
class GameObject;
class Material;
}  // namespace platform

namespace game {

class NightLight : public platform::Component {
  HC_COMPONENT(NightLight, platform::Component)
 public:
  std::vector<platform::Ref<platform::GameObject>> lightObjects;
  bool alldayLights = false;
  bool randomizer = true;
  bool isLightsON = false;

  void LightsOn(bool on);
  void Awake() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<NightLight>& t);

 private:
  platform::Routine LightsOnDelay(float delay);
  platform::Routine LightsOffDelay(float delay);
  float SwitchDelay() const;
  platform::RoutineHandle pending_;  // the switch decided last, until it fires
};

class NightEmission : public platform::Component {
  HC_COMPONENT(NightEmission, platform::Component)
 public:
  static constexpr const char* kEmissionProperty = "_EmissionColor";

  std::string signsMaterial;  // a shared material of the render library
  bool isEmissionOn = false;
  platform::Color emissionOn{0.6f, 0.6f, 0.6f, 0.6f};
  platform::Color emissionOff{0, 0, 0, 1};
  platform::Color emissionLerpValue{0, 0, 0, 1};

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void Fade(bool toNight);
  void Write(platform::Color c);
  platform::Ref<platform::Material> material_;
};

}  // namespace game
