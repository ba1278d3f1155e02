/*
 * Start notes the time and clears one flag per rig; Update then starts each rig's shooting once,
 * when its own time has come.
 */
#include "app/RigSchedule.h"

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "weapons/WeaponTesting.h"

namespace app {

using namespace platform;

HC_REGISTER_COMPONENT(RigSchedule)

void RigSchedule::Start() {
  started_ = Time::time();
  // Update indexes rigs and pulled_ together, so rigs must not grow after this.
  pulled_.assign(rigs.size(), false);
}

void RigSchedule::Update() {
  float t = Time::time() - started_;
  for (size_t i = 0; i < rigs.size(); ++i) {
    if (pulled_[i] || t < (i < fireAt.size() ? fireAt[i] : 0)) continue;
    pulled_[i] = true;
    if (game::WeaponTesting* rig = rigs[i].get()) rig->StartShooting(true);
  }
}

void RigSchedule::Fields(FieldVisitor& v) {
  v("rigs", rigs);
  v("fireAt", fireAt);
}

}  // namespace app
