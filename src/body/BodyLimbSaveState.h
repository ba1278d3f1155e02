// BodyLimbSaveState: the save entries of a world body other than the player
// ("LIMB-", "BDLIFE-", "TRNSFRM-", "BDPOSE-" + its id). Writes them when the
// save broadcast rises and on request; puts a saved body back at scene start.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace game {

class HumanoidDamageSys;
class LimbsPartManager;
class WeaponType;

class BodyLimbSaveState : public platform::Component {
  HC_COMPONENT(BodyLimbSaveState, platform::Component)
  std::string uID = "B-001";
  bool ragdollOnStart = false;
  platform::Ref<HumanoidDamageSys> damageSys;
  platform::Ref<LimbsPartManager> limbManager;
  bool readyToDestroy = false;  // the entries are gone; nothing is saved any more
  bool startupHold = true;
  bool hasSaveEntry = false;    // a saved transform was found
  bool isSaving = false;        // the current save broadcast was answered

  // Transform, lives and limbs, then the start pose.
  void SaveBodyLifeAndPos();
  void SaveLimbs(const std::string& limbs);
  void SaveLifeValues();
  std::optional<std::vector<int>> GetLifeValues() const;
  std::optional<std::vector<std::string>> GetSavedLimbs() const;
  // A saved transform away from the origin (the origin means never saved).
  bool HasSavedTranform();
  bool GetSavedTransform(platform::Vector3& position, platform::Quaternion& rotation);
  int GetStartPose() const;
  void SaveStartPose();
  void RemoveStartPose();
  void ClearStartUpHold() { startupHold = false; }
  void RemoveBodySaveData();
  bool IsTorsoAlive() const;
  HumanoidDamageSys* GetDamageSys() const { return damageSys.get(); }
  bool RaycastFloorIfVehicle(platform::Vector3 position) const;
  void WeaponIsRemovedReciecer(WeaponType* weapon);

  void Initialize();
  void LoadBodyTransform();
  void LoadBodyTransformWithUpAdjust();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<BodyLimbSaveState>& t);

  platform::Routine InitializeDelay(float seconds);
  platform::Routine StartupHoldDelay(float seconds);
  platform::Routine FallDownRagdollDelay(float seconds);

 private:
  int animatorStartPose() const;
};

}  // namespace game
