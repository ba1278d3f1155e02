// Vehicle_HUD: the readout shown while driving or piloting: speed, a
// revolutions bar and, for the walker, a boost bar.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class RectTransform;
class Text;
}

namespace game {

class Vehicle_HUD : public platform::Component {
  HC_COMPONENT(Vehicle_HUD, platform::Component)

  static constexpr float kBarWidth = 245.0f;  // the revolutions bar under its mask

  platform::Ref<platform::Text> speedText;
  platform::Ref<platform::Text> powerText;
  platform::Ref<platform::RectTransform> maskTransform;
  int boostValue = 10;
  int boostValueMax = 10;

  // "[008]" for 7.6.
  static std::string SpeedText(float vehicleSpeed);
  // "[|||||-----]" for 5 of 10.
  static std::string BoostText(int barNum, int maxNum);

  void SetSpeedText(float vehicleSpeed);
  void SetSpeedText(const std::string& text);
  void SetRPMvalue(float percent);
  void SetBoostText(int barNum, int maxNum);
  void SetBoostText(const std::string& text);
  void SetBoostPercentage(float percent);

  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
};

// VehicleMapMarkerEnabler: shows the vehicle's map marker once the player has
// used the vehicle.
class VehicleMapMarkerEnabler : public platform::Component {
  HC_COMPONENT(VehicleMapMarkerEnabler, platform::Component)

  static constexpr float kStartCheckSeconds = 6.0f;  // real time

  platform::Ref<platform::GameObject> mapMarker;

  void ShowMarker(bool show);
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
};

// Components vehicles carry that hold nothing yet.
class VehicleBatteryManager : public platform::Component {
  HC_COMPONENT(VehicleBatteryManager, platform::Component)
};

class VehicleTakenAIReaction : public platform::Component {
  HC_COMPONENT(VehicleTakenAIReaction, platform::Component)
};

}  // namespace game
