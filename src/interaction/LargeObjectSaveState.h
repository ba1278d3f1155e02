// LargeObjectSaveState: the save record of a large object the player carries
// (a pod shell): its pose and the life list of its destructible parts under
// its own id; a saved pose also tells the object's components to save what they
// hold ("SaveContentsPosition"). It swaps its colliders' layers while carried.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace game {

class VehicleDamageSys;

class LargeObjectSaveState : public platform::Component {
  HC_COMPONENT(LargeObjectSaveState, platform::Component)

  std::string UID = "POD-1";
  platform::Ref<VehicleDamageSys> damageSys;
  bool hasSaveEntry = false;
  bool isSaving = false;
  std::vector<platform::Ref<platform::Transform>> collidersTransform;
  std::vector<int> collidersOrigLayer;

  void SaveTransform();
  void SaveTransformDelay(float delay);
  void SaveLifeValues();
  void LoadSavedLifeValues();
  void LoadTransform();
  bool HasSavedTranform();
  void ChangeAllCollidersLayer(int layer);
  void RestoreAllCollidersLayer();
  void RestoreAllCollidersLayerDelay(float delay);
  void BroadcastCheck();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

  platform::Routine DelayedLoad(float seconds);
};

}  // namespace game
