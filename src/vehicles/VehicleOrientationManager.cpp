// VehicleOrientationManager: the 1 s roll check and the interaction colliders it switches.
#include "vehicles/VehicleOrientationManager.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehicleOrientationManager)

bool VehicleOrientationManager::IsRolledOver(float zDegrees) {
  // fmod keeps the sign and leaves less than one full turn, so a single fold brings the roll into
  // -180..180. 300 becomes -60, which is not rolled over since the limit is exclusive; 290 becomes
  // -70, which is.
  float roll = std::fmod(zDegrees, 360.0f);
  if (roll > 180) roll -= 360;
  if (roll < -180) roll += 360;
  return std::fabs(roll) > kUpsideDownRoll;
}

// Needs more than two wheels with at most one touching the ground; without a VehicleController the
// answer is false.
bool VehicleOrientationManager::IsVechlcleUnableToMove() const {
  auto* c = GetComponent<VehicleController>();
  return c && c->wheelCount() > 2 && c->groundedWheelCount() <= 1;
}

void VehicleOrientationManager::enableSet(std::vector<Ref<Collider>>& set, bool enable) {
  // The first collider stands for the whole set: when it already has the wanted state the others
  // are not touched, so the set must only be switched as a whole.
  if (set.empty() || !set.front() || set.front()->enabled() == enable) return;
  for (auto& c : set)
    if (c) c->setEnabled(enable);
}

void VehicleOrientationManager::Awake() {
  for (auto& c : pullUpColliders)
    if (c) c->setEnabled(false);
}

void VehicleOrientationManager::LateUpdate() {
  updateTimer += Time::deltaTime();
  if (updateTimer < kCheckSeconds) return;
  updateTimer = 0;
  // Both sets follow the same roll result, one with its opposite, so drive and pull-up are not
  // offered together after a check.
  const bool upsideDown = IsRolledOver(transform().eulerAngles().z);
  enableSet(pullUpColliders, upsideDown);
  enableSet(driveInteractColliders, !upsideDown);
  isUpsideDown = upsideDown;
}

void VehicleOrientationManager::Fields(FieldVisitor& v) {
  v("pullUpColliders", pullUpColliders);
  v("driveInteractColliders", driveInteractColliders);
  v("isUpsideDown", isUpsideDown);
  v("updateTimer", updateTimer);
}

}  // namespace game
