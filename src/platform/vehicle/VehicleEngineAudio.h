// Engine sound state of a vehicle: revolutions follow the driven wheels and
// the throttle between idle and the maximum. Headless: the game reads the
// revolutions and switches the audio and its engine source.
#pragma once
#include "platform/core/Component.h"

namespace platform {

class VehicleEngineAudio : public Component {
  HC_COMPONENT(VehicleEngineAudio, Component)

  float minRPM = 800.0f;
  float maxRPM = 7000.0f;
  float wheelRPMToEngine = 6.0f;  // overall gearing from wheel to engine revolutions
  bool engineSourceEnabled = true;

  float currentRPM() const { return rpm_; }

  void Fields(FieldVisitor& v) override;
  void Update() override;

 private:
  float rpm_ = 0;
};

// Tyre smoke and skid marks are switched as a whole; this is the switch.
class VehicleTyreEffects : public Component {
  HC_COMPONENT(VehicleTyreEffects, Component)
};

}  // namespace platform
