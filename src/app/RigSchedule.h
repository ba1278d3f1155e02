// RigSchedule: pulls the triggers of the bundled scene's test rigs at set
// times, so that their shots meet bodies that have finished loading. Times are
// game seconds since the schedule started.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {
class WeaponTesting;
}

namespace app {

class RigSchedule : public platform::Component {
  HC_COMPONENT(RigSchedule, platform::Component)
  std::vector<platform::Ref<game::WeaponTesting>> rigs;
  std::vector<float> fireAt;  // one time per rig; a missing time fires at once

  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  std::vector<bool> pulled_;
  float started_ = 0;
};

}  // namespace app
