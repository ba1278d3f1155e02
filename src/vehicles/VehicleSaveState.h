// VehicleSaveState: keeps a vehicle (or the crawler droid) where the player
// left it: its pose and part life list go into the save when the save
// broadcast rises and come back shortly after the scene starts.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class VehicleDamageSys;

class VehicleSaveState : public platform::Component {
  HC_COMPONENT(VehicleSaveState, platform::Component)

  static constexpr float kLoadDelay = 0.5f;   // real seconds after start
  static constexpr float kHoldSeconds = 2.0f;  // each of the two settling stages

  std::string vehicleUID = "VEH_DL-01";
  platform::Ref<VehicleDamageSys> vehDamageSys;
  bool hasSaveEntry = false;
  bool isSaving = false;  // the broadcast as last seen

  void SaveTransform();
  bool HasSavedTranform();
  void LoadTransform();
  void LoadSavedLifeValues();
  void SaveLifeValues();
  void FreezePositionRoutine(float duration);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<VehicleSaveState>& t);

  platform::Routine InitializationDelayRoutine();
  platform::Routine FreezePositionDelay(float duration);
  platform::Routine SettleAfterLoad();

 private:
  void saveBroadcast();
};

}  // namespace game
