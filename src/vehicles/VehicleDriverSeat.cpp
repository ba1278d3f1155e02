/*
 * Stateless helpers for a change of driver and for engine noise; what persists lives in the
 * objects passed in and in the timer the caller owns. MarkDriver updates tag and marker before it
 * has the pose saved.
 */
#include "vehicles/VehicleDriverSeat.h"

#include "body/LifeSys.h"
#include "body/SoundSensingFlags.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleSaveState.h"
#include "vehicles/Vehicle_HUD.h"

namespace game::driver_seat {

using namespace platform;

bool IsAlive(const GameObject* driver) {
  if (!driver) return false;
  if (auto* life = driver->GetComponent<LifeSys>()) return !life->isDead;
  return !driver->CompareTag(tag::DeadTag);
}

void GiveBackBody(GameObject& driver, bool alive) {
  auto* rb = driver.GetComponent<Rigidbody>();
  if (!rb) rb = driver.AddComponent<Rigidbody>();
  // A dead driver leaves here with the body's settings untouched; only a living one is made
  // kinematic, with rotation about x and z frozen.
  if (!alive) return;
  rb->setIsKinematic(true);
  rb->setConstraints(FreezeRotationX | FreezeRotationZ);
  rb->setMass(kAliveDriverMass);
}

void MarkDriver(Component& vehicle, GameObject* driver) {
  auto* marker = vehicle.GetComponentInChildren<VehicleMapMarkerEnabler>(true);
  if (driver) {
    vehicle.gameObject().setTag(driver->tag());
    if (marker) marker->ShowMarker(driver->CompareTag(tag::Player));
  } else {
    vehicle.gameObject().setTag(tag::VehicleTag);
  }
  if (auto* save = vehicle.GetComponent<VehicleSaveState>()) save->SaveTransform();
}

void PlaceEngineTag(Component& vehicle, SoundSensingFlags* flags, float& timer, float radius) {
  timer += Time::deltaTime();
  if (timer < kEngineTagSeconds) return;
  // Starting again from zero drops the overshoot: with 0.5 s frames the tag is due at 1.0 s, then
  // at 2.0 s. Without flags the timer still runs, but no tag is placed.
  timer = 0;
  if (flags)
    flags->PlaceTag(vehicle.transform().position(), "SoundTagEngine-" + vehicle.gameObject().name(),
                    SoundAlert::HeavySound, radius, kEngineTagLifetime);
}

}  // namespace game::driver_seat
