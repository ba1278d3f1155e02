// VehicleLights: head lights with their glowing lamp meshes (on at night while
// the engine runs), brake lights, and the emission mesh of a running engine.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class VehicleLights : public platform::Component {
  HC_COMPONENT(VehicleLights, platform::Component)

  static constexpr float kCheckSeconds = 1.0f;

  std::vector<platform::Ref<platform::GameObject>> headLights;
  std::vector<platform::Ref<platform::GameObject>> headLightMesh;
  std::vector<platform::Ref<platform::GameObject>> brakeLightEffect;
  platform::Ref<platform::GameObject> emissionMesh;
  bool isVehicleOn = false;
  bool isLightsOn = false;
  bool forceMeshLightsOff = false;
  float updateTimer = 0;

  void SetEngineOn(bool show);
  void ShowHeadLights(bool show);
  void ShowMeshLights(bool show, bool forceOff);
  void ShowBrakeLightEffect(bool isBraking);

  void Awake() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void lightCheck();
  static void setAll(std::vector<platform::Ref<platform::GameObject>>& objects, bool active);
};

}  // namespace game
