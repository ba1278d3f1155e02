// VehicleDriverIK and VehicleCopyWheelRotation.
#include "vehicles/VehicleDriverIK.h"

#include <memory>

#include "platform/core/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "player/ik/PlayerIKMechanics.h"
#include "vehicles/VehicleCFInput.h"

namespace game {

using namespace platform;

// Drives the hands of a seated driver through that driver's PlayerIKMechanics, and turns a part
// along with a vehicle wheel. EnableDriverIK records the driver and enables the component; Update
// then sets the hand targets while the engine runs. Disabling stops Update first, then a short
// tween resets the hands before the driver is cleared.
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
  // The hands are held released for a moment before the driver is forgotten.
  auto self = std::make_shared<Ref<VehicleDriverIK>>(this);
  // The component, its driver and the IK part are looked up again on each call, so a tween step
  // that finds one of them gone does nothing.
  auto release = [self] {
    VehicleDriverIK* me = self->get();
    GameObject* d = me ? me->driver.get() : nullptr;
    if (auto* ik = d ? d->GetComponent<PlayerIKMechanics>() : nullptr) {
      ik->ResetHandLeftPos();
      ik->ResetHandRightPos();
    }
  };
  // Ignoring the time scale lets the release finish even while game time is stopped. The reset is
  // repeated on each step and once more at completion, before the driver reference it depends on
  // is cleared.
  Tween::Value(gameObject(), 0.0f, 1.0f, kReleaseSeconds)
      .setIgnoreTimeScale(true)
      .setOnUpdate([release](float) { release(); })
      .setOnComplete([self, release] {
        release();
        if (VehicleDriverIK* me = self->get()) me->driver = nullptr;
      });
}

void VehicleDriverIK::Update() {
  if (!vehCFInput) vehCFInput = GetComponent<VehicleCFInput>();
  GameObject* d = driver.get();
  VehicleCFInput* in = vehCFInput.get();
  if (!d || !in || !in->isEngineON || in->isTestDrive) return;
  auto* ik = d->GetComponent<PlayerIKMechanics>();
  if (!ik) return;
  if (Transform* t = handLeftTarget.get()) ik->SetHandLeftPos(t);
  if (Transform* t = handRightTarget.get()) ik->SetHandRightPos(t);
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
  // The angle is set from the wheel's current rotation, not added up per frame, so no error builds
  // up here. With the default divider of 6, a wheel at pi radians gives 180 / 6 = 30 degrees about
  // x.
  t->setLocalRotation(Quaternion::Euler(w->rotation() * Mathf::Rad2Deg / rotationDivider, 0, 0));
}

void VehicleCopyWheelRotation::Fields(FieldVisitor& v) {
  v("toRotate", toRotate);
  v("vehController", vehController);
  v("wheelIndex", wheelIndex);
  v("rotationDivider", rotationDivider);
}

}  // namespace game
