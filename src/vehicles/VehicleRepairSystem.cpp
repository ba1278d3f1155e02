// VehicleRepairSystem and TextMonitor.
#include "vehicles/VehicleRepairSystem.h"

#include <cmath>

#include "body/A_HitCollissions.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "vehicles/RigidBodyHitEnabler.h"
#include "vehicles/VehicleDamageSys.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(TextMonitor)
HC_REGISTER_COMPONENT(VehicleRepairSystem)

void TextMonitor::SetText(const std::string& text) {
  if (Text* t = monitorText.get()) t->text = text;
}

void TextMonitor::Fields(FieldVisitor& v) { v("monitorText", monitorText); }

std::string VehicleRepairSystem::DisplayName(const std::string& objectName) {
  // "VEH_01_Rover_A" gives "Rover"; "Rover_A" has two fields and is shown whole.
  const std::vector<std::string> fields = base::Split(objectName, '_');
  return fields.size() >= 3 ? fields[2] : objectName;
}

std::string VehicleRepairSystem::MonitorText(const std::string& vehicleName, float lifeFraction, bool done) {
  return "Vehicle:\n" + vehicleName + (done ? "\nRepair DONE..." : "\nRepairing...") +
         base::FormatNumber(static_cast<double>(lifeFraction) * 100.0, "000") + "%";
}

void VehicleRepairSystem::Start() { audio_ = GetComponent<AudioSource>(); }

// Goes from the touched collider to its hit component, then to that component's root body, and
// looks for the damage model there. A miss at any of these steps gives null, which both trigger
// handlers read as "not a vehicle".
VehicleDamageSys* VehicleRepairSystem::damageModelOf(Collider& c) {
  auto* hit = c.gameObject().GetComponent<A_HitCollissions>();
  if (!hit) return nullptr;
  Transform* root = hit->GetRootBodyObject();
  return root ? root->gameObject().GetComponent<VehicleDamageSys>() : nullptr;
}

void VehicleRepairSystem::OnTriggerEnter(Collider& other) {
  // The first vehicle keeps the bay until it leaves; others entering meanwhile are ignored.
  // isRepairDone is lowered only on entry, so a finished vehicle has to leave and come in again to
  // be repaired once more.
  if (holdTriggerEnter || vehicleToRepair) return;
  if (VehicleDamageSys* d = damageModelOf(other)) {
    vehicleToRepair = d;
    isRepairDone = false;
  }
}

void VehicleRepairSystem::OnTriggerExit(Collider& other) {
  VehicleDamageSys* d = damageModelOf(other);
  // Another vehicle leaving the trigger does not end the repair of the one being worked on.
  if (d && d == vehicleToRepair.get()) vehicleToRepair = nullptr;
}

void VehicleRepairSystem::Update() {
  // This test is what lets repairStep and finish use vehicleToRepair without checking it again, so
  // call them only from here.
  if (!vehicleToRepair || isRepairDone) return;
  updateTimer += Time::deltaTime();
  if (updateTimer < repairRateSec) return;
  updateTimer = 0;
  repairStep();
}

void VehicleRepairSystem::repairStep() {
  VehicleDamageSys& vehicle = *vehicleToRepair;
  // The repair runs before the monitor is written, so the name, percentage and done text show the
  // state after this step.
  isRepairDone = vehicle.RepairAllParts(repairValue, repairSparksEffect);
  if (TextMonitor* m = textMonitor.get())
    m->SetText(MonitorText(DisplayName(vehicle.gameObject().name()), vehicle.GetLifePercentage(), isRepairDone));
  if (isRepairDone) finish();
}

void VehicleRepairSystem::finish() {
  // The hold comes before the impulse. The popped vehicle may leave the trigger, which clears
  // vehicleToRepair, and fall back in; without the hold that entry would start a new repair at
  // once.
  HoldTriggerEnter(kHoldAfterDone);
  if (AudioSource* a = audio_.get(); a && !repairCompleteSound.empty()) a->PlayOneShot(repairCompleteSound);
  VehicleDamageSys& vehicle = *vehicleToRepair;
  if (auto* rb = vehicle.GetComponent<Rigidbody>()) {
    // A kinematic body ignores forces, so it is made dynamic before the impulse is added.
    rb->setIsKinematic(false);
    rb->AddForce(Vector3(0, kDoneImpulse, 0), ForceMode::Impulse);
  }
  if (auto* enabler = vehicle.GetComponent<RigidBodyHitEnabler>()) enabler->EnableHitSoundsForInactiveVehicles();
}

// The tween serves only as a timer: its value goes unused and its completion lowers the flag. The
// callback holds a weak reference because the bay can be destroyed before the time is up.
void VehicleRepairSystem::HoldTriggerEnter(float duration) {
  holdTriggerEnter = true;
  Ref<VehicleRepairSystem> self(this);
  Tween::Value(gameObject(), 0.0f, 1.0f, duration).setOnComplete([self] {
    if (VehicleRepairSystem* s = self.get()) s->holdTriggerEnter = false;
  });
}

// Switches off the collider found on this object and uses the same tween timer to switch it on
// again, with a weak reference to the collider itself.
void VehicleRepairSystem::DisableCollider(float duration) {
  Collider* c = GetComponent<Collider>();
  if (!c) return;
  c->setEnabled(false);
  Ref<Collider> col(c);
  Tween::Value(gameObject(), 0.0f, 1.0f, duration).setOnComplete([col] {
    if (Collider* cc = col.get()) cc->setEnabled(true);
  });
}

void VehicleRepairSystem::Fields(FieldVisitor& v) {
  v("repairRateSec", repairRateSec);
  v("repairValue", repairValue);
  v("repairCompleteSound", repairCompleteSound);
  v("repairSparksEffect", repairSparksEffect);
  v("textMonitor", textMonitor);
  v("vehicleToRepair", vehicleToRepair);
  v("isRepairDone", isRepairDone);
  v("updateTimer", updateTimer);
  v("holdTriggerEnter", holdTriggerEnter);
}

}  // namespace game
