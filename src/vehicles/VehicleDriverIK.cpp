// VehicleDriverIK and VehicleCopyWheelRotation.
#include "vehicles/VehicleDriverIK.h"

#include "platform/core/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "vehicles/VehicleCFInput.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehicleDriverIK)
HC_REGISTER_COMPONENT(VehicleCopyWheelRotation)

void VehicleDriverIK::Awake() {
  if (!vehCFInput) vehCFInput = GetComponent<VehicleCFInput>();
  setEnabled(false);
}

void VehicleDriverIK::EnableDriverIK(bool enable, GameObject* newDriver) {
  if (enable) {
    setEnabled(true);
    driver = newDriver;
    return;
  }
  if (!driver) return;
  setEnabled(false);
  // The hands stay released for a moment before the driver is forgotten.
  Ref<VehicleDriverIK> self(this);
  Tween::Value(gameObject(), 0.0f, 1.0f, kReleaseSeconds).setIgnoreTimeScale(true).setOnComplete([self] {
    if (VehicleDriverIK* me = self.get()) me->driver = nullptr;
  });
}

void VehicleDriverIK::Fields(FieldVisitor& v) {
  v("handLeftTarget", handLeftTarget);
  v("handRightTarget", handRightTarget);
  v("feetLeftTarget", feetLeftTarget);
  v("feetRightTarget", feetRightTarget);
  v("vehCFInput", vehCFInput);
  v("driver", driver);
}

void VehicleCopyWheelRotation::LateUpdate() {
  Transform* t = toRotate.get();
  VehicleController* c = vehController.get();
  if (!t || !c || rotationDivider == 0) return;
  if (wheelIndex < 0 || wheelIndex >= c->wheelCount()) return;
  VehicleWheel* w = c->wheels()[static_cast<size_t>(wheelIndex)].get();
  if (!w) return;
  t->setLocalRotation(Quaternion::Euler(w->rotation() * Mathf::Rad2Deg / rotationDivider, 0, 0));
}

void VehicleCopyWheelRotation::Fields(FieldVisitor& v) {
  v("toRotate", toRotate);
  v("vehController", vehController);
  v("wheelIndex", wheelIndex);
  v("rotationDivider", rotationDivider);
}

}  // namespace game
