#include "vehicles/walker/WalkerTesting.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "vehicles/walker/VehiclePedCFinput.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(WalkerTesting)

void WalkerTesting::Start() {
  if (walker && pilot && enterAt > 0) StartRoutine(PilotRoutine());
}

Routine WalkerTesting::PilotRoutine() {
  co_await Wait(enterAt);
  Enter();
  if (exitAt <= enterAt) co_return;
  co_await Wait(exitAt - enterAt);
  Exit();
}

// Climbing in: seated at the cockpit, made the pilot, then the engine.
void WalkerTesting::Enter() {
  VehiclePedCFinput* w = walker.get();
  GameObject* p = pilot.get();
  // A walker someone already pilots (the player) is left to them.
  if (!w || !p || w->IsImmobile() || w->driverObject) return;
  Transform* seat = w->GetPilotPosition();
  p->transform().SetParent(seat ? seat : &w->transform());
  p->transform().setLocalPosition(Vector3());
  w->SetDriver(p);
  w->StartEngine(true);
  Log::Info("WalkerTesting: " + p->name() + " boards " + w->gameObject().name());
}

// Climbing out: engine off, hatch open, the pilot beside the walker, the
// walker gives the pilot up a little later.
void WalkerTesting::Exit() {
  VehiclePedCFinput* w = walker.get();
  GameObject* p = pilot.get();
  if (!w || !p || w->GetDriverObject() != p) return;
  w->isExiting = true;
  w->StartEngine(false);
  w->OpenDoor();
  p->transform().SetParent(nullptr);
  if (Transform* at = w->entranceDriverTransform.get()) p->transform().setPosition(at->position());
  w->ResetDriverDelay(kResetDriverSeconds);
  Log::Info("WalkerTesting: " + p->name() + " leaves " + w->gameObject().name());
}

void WalkerTesting::Fields(FieldVisitor& v) {
  v("walker", walker);
  v("pilot", pilot);
  v("enterAt", enterAt);
  v("exitAt", exitAt);
}

}  // namespace game
