// VehicleRepairSystem: a repair bay. A vehicle (anything with a part damage
// model) that drives in is repaired step by step; its monitor shows the name
// and the percentage, and a finished vehicle is popped up with an impulse.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Collider;
class Text;
}

namespace game {

class VehicleDamageSys;

// TextMonitor: the screen beside a repair bay.
class TextMonitor : public platform::Component {
  HC_COMPONENT(TextMonitor, platform::Component)
  platform::Ref<platform::Text> monitorText;
  void SetText(const std::string& text);
  void Fields(platform::FieldVisitor& v) override;
};

class VehicleRepairSystem : public platform::Component {
  HC_COMPONENT(VehicleRepairSystem, platform::Component)

  static constexpr float kHoldAfterDone = 2.0f;
  static constexpr float kDoneImpulse = 400.0f;

  float repairRateSec = 1;
  int repairValue = 2000;
  std::string repairCompleteSound;  // clip
  std::string repairSparksEffect;   // template
  platform::Ref<TextMonitor> textMonitor;
  platform::Ref<VehicleDamageSys> vehicleToRepair;
  bool isRepairDone = false;
  float updateTimer = 0;
  bool holdTriggerEnter = false;

  // "Vehicle:\n<name>\nRepairing...037%" (or "\nRepair DONE..." when done).
  static std::string MonitorText(const std::string& vehicleName, float lifeFraction, bool done);
  // The third "_" field of the object name; the whole name when it has fewer.
  static std::string DisplayName(const std::string& objectName);

  void HoldTriggerEnter(float duration);
  void DisableCollider(float duration);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  static VehicleDamageSys* damageModelOf(platform::Collider& c);
  void repairStep();
  void finish();
  platform::Ref<platform::AudioSource> audio_;
};

}  // namespace game
