// VehicleDashDisplay: the in-cabin display of revolutions and speed used
// while aiming from inside.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace game {

class VehicleDashDisplay : public platform::Component {
  HC_COMPONENT(VehicleDashDisplay, platform::Component)

  platform::Ref<platform::GameObject> canvas;
  platform::Ref<platform::Text> rpmText;
  platform::Ref<platform::Text> speedoText;
  platform::Ref<platform::Text> batteryText;  // carried by the display, not written
  platform::Ref<platform::Text> nvText;
  platform::Ref<platform::Text> lightText;
  platform::Ref<platform::Text> weaponsText;
  bool isON = false;

  // "O" below an eighth, else "<<|>>"-style: one pair per eighth of the range.
  static std::string RpmText(float fraction);

  void EnableDash(bool enable);
  void RPMtextUpdate(float percentage);
  void SpeedTextUpdate(float vehicleSpeed);

  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
