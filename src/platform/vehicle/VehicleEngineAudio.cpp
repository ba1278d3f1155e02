// Engine revolutions from the vehicle's driven wheels and throttle.
#include "platform/vehicle/VehicleEngineAudio.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace platform {

// Turns wheel speed and throttle into one smoothed engine speed per frame. Update reads the
// controller on the same object, picks a target between minRPM and maxRPM and eases rpm_ towards
// it. Without a running engine, rpm_ falls to zero instead, below the idle value.
HC_REGISTER_COMPONENT(VehicleEngineAudio)
HC_REGISTER_COMPONENT(VehicleTyreEffects)

void VehicleEngineAudio::Fields(FieldVisitor& v) {
  v("minRPM", minRPM);
  v("maxRPM", maxRPM);
  v("wheelRPMToEngine", wheelRPMToEngine);
  v("engineSourceEnabled", engineSourceEnabled);
}

void VehicleEngineAudio::Update() {
  const VehicleController* c = GetComponent<VehicleController>();
  if (!c || !c->engineRunning) {
    // The step is maxRPM per second, so stopping from full revolutions takes one second.
    rpm_ = Mathf::MoveTowards(rpm_, 0, maxRPM * Time::deltaTime());
    return;
  }
  float wheelRpm = 0;
  int driven = 0;
  for (const auto& w : c->wheels())
    if (w && w->driven) {
      wheelRpm += std::abs(w->rpm());
      ++driven;
    }
  if (driven) wheelRpm /= static_cast<float>(driven);
  // Revving in place still raises the revolutions with the throttle.
  const float fromThrottle = std::abs(c->throttleInput()) * (maxRPM - minRPM) * 0.5f;
  // The larger demand wins; they are not added. With the defaults, wheels at 500 rpm give 800 +
  // 3000 = 3800, and a throttle of 1 at standstill gives 800 + 3100 = 3900. std::clamp needs
  // minRPM to be no greater than maxRPM.
  const float target = std::clamp(minRPM + std::max(wheelRpm * wheelRPMToEngine, fromThrottle), minRPM, maxRPM);
  rpm_ = Mathf::Lerp(rpm_, target, Mathf::Clamp01(Time::deltaTime() * 8.0f));
}

}  // namespace platform
