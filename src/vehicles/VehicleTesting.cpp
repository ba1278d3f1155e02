// VehicleTesting: timed entry and exit through the driver controller.
#include "vehicles/VehicleTesting.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"
#include "weapons/WeaponTesting.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehicleTesting)

void VehicleTesting::Register(TypeBuilder<VehicleTesting>& t) {
  t.routine(routine::ShootRoutine, &VehicleTesting::ShootRoutine);
  t.routine(routine::DriveRoutine, &VehicleTesting::DriveRoutine);
  t.routine(routine::FinishEnter, &VehicleTesting::FinishEnter);
}

void VehicleTesting::Start() {
  // The two routines run independently of each other. With shootUntil at its default of 0 the gun
  // stays silent, and driving needs a vehicle, a driver and a positive enterAt.
  if (testGun && shootUntil > shootFrom) StartRoutine(routine::ShootRoutine);
  if (vehicle && driver && enterAt > 0) StartRoutine(routine::DriveRoutine);
}

Routine VehicleTesting::ShootRoutine() {
  co_await Wait(shootFrom);
  if (WeaponTesting* g = testGun.get()) g->StartShooting(true);
  // The second wait is the difference because the first has already passed: from 2 to 5 waits 2
  // seconds, then 3. The gun is read again after each wait since it may be destroyed meanwhile.
  co_await Wait(shootUntil - shootFrom);
  if (WeaponTesting* g = testGun.get()) g->StartShooting(false);
}

Routine VehicleTesting::DriveRoutine() {
  co_await Wait(enterAt);
  Enter();
  // An exitAt not later than enterAt leaves the driver in. With 5 and 12 the driver enters at 5
  // and leaves after 7 more seconds.
  if (exitAt <= enterAt) co_return;
  co_await Wait(exitAt - enterAt);
  Exit();
}

// The entry's first half: the vehicle held, the driver set and placed, the door opened.
void VehicleTesting::Enter() {
  VehicleCFInput* v = vehicle.get();
  GameObject* d = driver.get();
  // A vehicle someone already drives (the player) is left to them.
  if (!v || !d || v->GetDriverObject()) return;
  // Kinematic, so physics does not move the vehicle while the driver is placed at its door.
  if (auto* rb = v->GetComponent<Rigidbody>()) rb->setIsKinematic(true);
  v->SetDriver(d);
  if (Transform* at = v->entranceDriverTransform.get()) d->transform().setPosition(at->position());
  v->OpenDoorL();
  Log::Info("VehicleTesting: " + d->name() + " enters " + v->gameObject().name());
  StartRoutine(routine::FinishEnter);
}

Routine VehicleTesting::FinishEnter() {
  co_await Wait(kEnterSeconds);
  VehicleCFInput* v = vehicle.get();
  GameObject* d = driver.get();
  // Checks everything again after the wait. If Exit ran during that second the driver is already
  // cleared, and seating it now would leave it parented to a vehicle it has left.
  if (!v || !d || v->GetDriverObject() != d) co_return;
  v->CloseDoorL();
  Transform* seat = v->driverSeat.get();
  // Parent first: the local position is relative to the parent, so zero then means the seat's
  // origin, or the vehicle's own when no seat is set.
  d->transform().SetParent(seat ? seat : &v->transform());
  d->transform().setLocalPosition(Vector3());
  v->StartEngine(true);
}

void VehicleTesting::Exit() {
  VehicleCFInput* v = vehicle.get();
  GameObject* d = driver.get();
  // Takes out only the driver this rig put in; a vehicle now driven by someone else is left alone.
  if (!v || !d || v->GetDriverObject() != d) return;
  v->OpenDoorL();
  v->StartEngine(false);
  // Unparented before it is placed, so the driver no longer moves with the vehicle. The driver is
  // cleared last, once it stands outside.
  d->transform().SetParent(nullptr);
  if (Transform* at = v->entranceDriverTransform.get()) d->transform().setPosition(at->position());
  v->SetDriver(nullptr);
  Log::Info("VehicleTesting: " + d->name() + " leaves " + v->gameObject().name());
}

void VehicleTesting::Fields(FieldVisitor& v) {
  v("vehicle", vehicle);
  v("driver", driver);
  v("testGun", testGun);
  v("shootFrom", shootFrom);
  v("shootUntil", shootUntil);
  v("enterAt", enterAt);
  v("exitAt", exitAt);
}

}  // namespace game
