// VehicleCFInput: the mounted-gun step of each physics step and the readouts
// and cabin after each frame.
#include "vehicles/VehicleCFInput.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleEngineAudio.h"
#include "state/GameDataScript.h"
#include "vehicles/VehicleDashDisplay.h"
#include "vehicles/VehicleLights.h"
#include "vehicles/Vehicle_HUD.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

// Runs the driving view in the physics step and the speed, dash, HUD and cabin effects after each
// frame. Both halves branch on isAiming: the physics step restores the normal camera, tyre effects
// and lights while not aiming, and the frame step applies the aiming ones. An open ramp pins the
// body before any other check, so it holds even with the engine off or no driver.
void VehicleCFInput::FixedUpdate() {
  Rigidbody* rb = rBody_.get();
  if (!isTruckRampClose && rb) {
    rb->setIsKinematic(true);
    rb->setVelocity(Vector3());
  }
  updateTimer += Time::fixedDeltaTime();
  // Fixed steps add up until 0.01 s is reached. With steps of 0.004 s the rest runs on every third
  // one, at 0.012; with 0.02 s it runs on each.
  if (updateTimer < 0.01f) return;
  updateTimer = 0;
  if (GameDataScript::isGamePaused || !isEngineON || !driverObject) return;
  if (!isAiming) {
    if (CameraPPManager* hub = camPPManager.get()) hub->LoadVehicleCameraSetting(0);
    if (VehicleTyreEffects* t = tyreEffects_.get()) t->setEnabled(true);
    if (VehicleLights* l = vehLights.get()) l->ShowMeshLights(true, false);
    aimCamX = 0;
    aimCamY = 5;
  }
}

void VehicleCFInput::LateUpdate() { hudAndCabin(); }

void VehicleCFInput::hudAndCabin() {
  if (!isEngineON) {
    vehicleSpeed = 0;
    if (VehicleDashDisplay* dash = dashDisplay.get()) dash->EnableDash(false);
    return;
  }
  Rigidbody* rb = rBody_.get();
  // The factor is 3.6 * 1.7 = 6.12, so a body moving at 10 m/s reads 61.2. A vehicle without a
  // rigid body reads 0.
  vehicleSpeed = rb ? rb->velocity().magnitude() * kSpeedFactor : 0;
  simulatedSpeed = vehicleSpeed;
  const float rpm = GetSimEngineRPM();
  showReadouts(rpm, vehicleSpeed);
  if (!isAiming) {
    SetCabinAudioLPF(false);
    return;
  }
  CameraPPManager* hub = camPPManager.get();
  if (hasNightVisionAiming) {
    if (hub) hub->SetNightVisionAiming(!isCabinBreached);
    if (VehicleLights* l = vehLights.get()) l->ShowMeshLights(false, true);
  }
  // The muffled cabin sound and the disabled tyre effects need both night vision and an intact
  // cabin; once the cabin is breached, the tyre effects come back even while aiming.
  const bool cabinNightVision = !isCabinBreached && hasNightVisionAiming;
  if (cabinNightVision) SetCabinAudioLPF(true);
  if (VehicleTyreEffects* t = tyreEffects_.get()) t->setEnabled(!cabinNightVision);
  // The wheeled vehicles carry no mounted gun here: the aiming view shows no gun crosshair.
  if (hub) hub->LoadVehicleCameraAimingSettings(0, false);
}

// The on-screen readout is the scene's one Vehicle_HUD (held by the HUD
// canvas), looked up when the engine starts.
Vehicle_HUD* VehicleCFInput::hud() { return hud_.get(); }

void VehicleCFInput::showReadouts(float rpm, float speed) {
  Vehicle_HUD* h = hud();
  VehicleDashDisplay* dash = dashDisplay.get();
  if (dash && isAiming) {
    // Must come before the text updates, because RPMtextUpdate ignores values while the dash is
    // off.
    dash->EnableDash(true);
    dash->RPMtextUpdate(rpm);
    dash->SpeedTextUpdate(speed);
    if (h) h->gameObject().SetActive(false);
    return;
  }
  if (dash) {
    dash->EnableDash(false);
    // The HUD is brought back only for a living driver who isn't getting out, so it doesn't
    // reappear during an exit.
    if (h && !isExiting && driverIsAlive()) h->gameObject().SetActive(true);
  }
  if (h) {
    h->SetRPMvalue(rpm);
    h->SetSpeedText(speed);
  }
}

}  // namespace game
