// VehicleLights: switched by the driver controller and by the 1 s night check.
#include "vehicles/VehicleLights.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "world/DayNightCycle.h"

namespace game {

using namespace platform;

// Switches groups of scene objects to show a vehicle's lights. SetEngineOn records the engine
// state and puts lit lamps out; lightCheck, run from LateUpdate about once a second, compares that
// state with the day-night cycle and lights or clears the lamps. isLightsOn links the two paths
// and also decides whether ShowMeshLights may light anything.
HC_REGISTER_COMPONENT(VehicleLights)

namespace {
bool IsNight() {
  DayNightCycle* cycle = DayNightCycle::instance.get();
  return cycle && cycle->isNightTime;
}
}  // namespace

void VehicleLights::setAll(std::vector<Ref<GameObject>>& objects, bool active) {
  for (auto& o : objects)
    if (o) o->SetActive(active);
}

void VehicleLights::Awake() {
  if (GameObject* e = emissionMesh.get()) e->SetActive(false);
}

void VehicleLights::SetEngineOn(bool show) {
  if (GameObject* e = emissionMesh.get()) e->SetActive(show);
  isVehicleOn = show;
  // Lamps go out on any engine change, on or off. After a start at night the next lightCheck
  // lights them, up to about a second later. Passing forceMeshLightsOff back in keeps that setting
  // as it was.
  if (isLightsOn) {
    ShowHeadLights(false);
    ShowMeshLights(false, forceMeshLightsOff);
  }
}

void VehicleLights::ShowHeadLights(bool show) {
  setAll(headLights, show);
  // Without head light entries the flag stays as it was, so such a vehicle is not recorded as lit.
  if (!headLights.empty()) isLightsOn = show;
}

void VehicleLights::ShowMeshLights(bool show, bool forceOff) {
  // forceOff is stored only while the lights are on; otherwise the meshes are just switched off
  // and the earlier setting stands.
  if (isLightsOn) {
    setAll(headLightMesh, show);
    forceMeshLightsOff = forceOff;
  } else {
    setAll(headLightMesh, false);
  }
}

void VehicleLights::ShowBrakeLightEffect(bool isBraking) {
  if (GameObject* e = emissionMesh.get(); e && !e->activeSelf()) e->SetActive(true);
  setAll(brakeLightEffect, isBraking);
}

void VehicleLights::LateUpdate() {
  updateTimer += Time::deltaTime();
  if (updateTimer < kCheckSeconds) return;
  updateTimer = 0;
  lightCheck();
}

void VehicleLights::lightCheck() {
  const bool night = IsNight();
  if (isLightsOn && !night) {
    ShowHeadLights(false);
    setAll(headLightMesh, false);
  } else if (!isLightsOn && night && isVehicleOn) {
    ShowHeadLights(true);
    if (!forceMeshLightsOff) setAll(headLightMesh, true);
  }
  // The first brake light stands for the whole group, since setAll switches them together. This
  // clears lights left on after the engine stops.
  if (!isVehicleOn && !brakeLightEffect.empty() && brakeLightEffect.front() && brakeLightEffect.front()->activeSelf())
    setAll(brakeLightEffect, false);
}

void VehicleLights::Fields(FieldVisitor& v) {
  v("headLights", headLights);
  v("headLightMesh", headLightMesh);
  v("brakeLightEffect", brakeLightEffect);
  v("emissionMesh", emissionMesh);
  v("isVehicleOn", isVehicleOn);
  v("isLightsOn", isLightsOn);
  v("forceMeshLightsOff", forceMeshLightsOff);
  v("updateTimer", updateTimer);
}

}  // namespace game
