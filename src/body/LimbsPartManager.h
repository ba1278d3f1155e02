// LimbsPartManager: the six limbs a body wears (part IDs and part objects) and
// its ability model: the start-up load by model type, equipping, dropping a
// limb to the ground, attaching a loose limb, and the player's limb save and
// status lines. The player's limb actions, replacement from the hand and core
// transfer live in LimbsPartReplacement.cpp and LimbsPartCoreTransfer.cpp.
#pragma once
#include <string>
#include <vector>
#include "body/AbilityManager.h"
#include "body/LimbTexts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class Material;
}  // namespace platform

namespace game {

class CharacterMeshParts;
class HumanoidDamageSys;
class A_HitCollissions;
class ObjectTypeScript;
class PlayerInteractions;
class BodyLimbSaveState;

// Where a held limb sits: its row of the hand table (0 for none), the anchor
// (the knife hand or the gun hand) and the local pose under it.
struct LimbHandPlacement {
  int row = 0;
  bool knifeHand = false;
  platform::Vector3 localPos;
  platform::Vector3 eulLocalRot;
};
// The hand table, first match on the held limb's type and on which of the
// holder's own arms and legs are attached; a torso or an unknown type gets row 0.
LimbHandPlacement LimbHandPlacementFor(const std::string& objType, bool armLAttached, bool armRAttached,
                                       bool legLAttached, bool legRAttached);

class LimbsPartManager : public platform::Component {
  HC_COMPONENT(LimbsPartManager, platform::Component)
  enum class LimbsModelType { Dummy = 0, Passive = 1, Player = 2, AI = 3 };

  std::vector<platform::Ref<CharacterMeshParts>> charLimbParts;
  LimbsModelType modelType = LimbsModelType::AI;
  std::string passiveModels = "Model_P_02-head,Model_P_02-torso,None,None,Model_P_02-legL,Model_P_02-legR";
  std::string passiveModelsScale = "1,1,1,1,1,1";
  int passivePose = 0;
  AbilityManager abilityManager;
  bool isFemale = false;
  std::array<platform::Ref<platform::GameObject>, kLimbSlots> parts_inUse;
  LimbList partIDs_inUse;
  std::vector<platform::Ref<platform::GameObject>> glowEyes;
  bool isInitialized = false;
  platform::Ref<ObjectTypeScript> limbPickUp;
  platform::Ref<ObjectTypeScript> limbPickUpCache;
  int limbToAttach_lifeValue = 0;
  platform::Ref<A_HitCollissions> limbToAttach_Ahit;
  std::string limbToAttach_partID;
  platform::Ref<platform::GameObject> dummyBodyPreload;
  // The player's own limb taken into the hand, and the limb waiting there to be
  // attached with what it brings. The copy carries its source's life, maximum,
  // flags and id: the source is gone by the time the attach runs.
  platform::Ref<platform::GameObject> limbOnHand;
  platform::Ref<platform::GameObject> limbToAttach;
  platform::Vector3 limbToAttach_scale;
  platform::Ref<LimbAbilities> limbToAttach_ability;
  platform::Ref<PlayerInteractions> playerInteractions;

  LimbsPartManager();
  void Awake() override;
  void Start() override;
  void Update() override;  // the player's limb actions

  void LoadInitialData();
  std::string GetLimbsInUse() const { return LimbListText(partIDs_inUse); }
  LimbList GetCurrentPartIDs() const { return partIDs_inUse; }
  platform::GameObject* GetLimbInUse(int slot) const;
  AbilityManager& GetAbilityManager() { return abilityManager; }
  int GetLimbIndex(const std::string& limbPartID) const;
  bool CheckLimbExist(const std::string& partID) const;
  std::string GetCurrentLimbName(int limbIndex) const;
  void GetCollectionLifeValues(int limbIndex, int& lifeValue, int& lifeMax) const;
  // This body's own part object for a part ID, with its set's glow objects.
  platform::GameObject* GetLimb(const std::string& partID,
                                std::vector<platform::Ref<platform::GameObject>>* eyesModel = nullptr) const;

  // Ability names of the limb worn in a slot; empty without an ability record.
  std::string GetEnabledAbilities(std::string& details, int limbIndex, const std::string& joinString) const;
  std::string GetEnabledAbilities(std::string& details, const std::string& limbPartID,
                                  const std::string& joinString) const;

  // Wears the part IDs with the given lives (maxima from the catalogue).
  void LoadLimbsInUse(const LimbList& limbsToLoad, const LifeList& savedLiveValues);
  // Wears the part IDs with catalogue lives.
  void LoadLimbsInUse(const LimbList& limbsToLoad);
  void SaveLimbsToCache(CharacterMeshParts& parts, const LifeList* savedLifeValues);
  void CheckPlayerDetachedLimbs(const LifeList& lifeValues);
  void ShowPlayerStatusMsg(int limbIndex, int lifeValue);
  void SavePlayerLimbsData();
  void RemoveLimbData(int limbIndex);
  void UpdateAbilityReferences();
  // The limb falls to the ground as a loose limb with that life; null when none.
  platform::GameObject* DropCurrentLimb(int limbIndex, int lifeValue);
  platform::GameObject* DropLimbHoldHand(int limbIndex, int lifeValue);
  // A loose limb laid against this body is fitted into its empty slot.
  bool AttachSoloLimb(ObjectTypeScript* limb);
  void ResetBodyForces(float delay, float duration);
  void HideCurrentLimbs();
  void ShowCurrentLimbs();
  void ShowCurrentLimb(bool show, int limbIndex);
  // Every worn part's renderers get the material where it differs.
  void ChangeLimbsMaterial(platform::Material& mat);
  void HideCurrentLimbs(float duration);
  void SetAsInitalized(float delay);

  // ---- the player's limb actions, replacement and core transfer ----
  ObjectTypeScript* GetPickupCache() const;
  void SetLimbPickCache(ObjectTypeScript* limb);
  bool IsLimbGrounded(const platform::GameObject& go) const;
  // The hand table for this body's own limbs; false (no parent, zero pose) for a torso.
  bool GetLimbHandPos(const std::string& objType, platform::Vector3& localPos, platform::Vector3& eulLocalRot,
                      platform::Transform*& parent) const;
  void CheckStuckLimbOnHand(platform::GameObject& limbObj);
  void PlayerLimbActions();
  void DropLimbToAttach();
  void DropLimbOnHand();
  void KillTorsoSpineTake();
  // Called from the player's clips, in this order.
  void CacheLimbPickUp();
  void LookAtLimb();
  void PickUpLimb();
  void RemoveLimb(int indexToDrop);
  void RemoveLimbJustDrop();
  void AttachLimb();
  void PreLoadDummyBody(int animationType);
  void SwitchPlayerTorso(int coreTransferAnimType);
  void ShowDummyPlayerBody();

  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;  // the part IDs worn
  static void Register(platform::TypeBuilder<LimbsPartManager>& t);
  static void RegisterReplacementHandlers(platform::TypeBuilder<LimbsPartManager>& t);

  platform::Routine LoadInitialDataDelay(float seconds);
  platform::Routine SetAsInitialized(float seconds);
  platform::Routine AnimatorOffDelay(float seconds);
  platform::Routine ShowLimbsDelay(float seconds);
  platform::Routine StuckLimbOnHandCheck(platform::Ref<platform::GameObject> limbObj, float seconds);
  platform::Routine SaveDummyBodyDelay(float seconds);

 private:
  void wearPart(int slot, const std::string& partID, platform::GameObject* part, int life, bool oneArgForm);
  void loadOwnFirstSet();
  bool ShowAIDummyBodyFromSavedData();
  void ChecksForAItypes(const LifeList& savedLifeValues);
  void SetGender();
  // Empty slots detached, abilities and gender updated.
  void finishEquip(const LimbList& limbsToLoad);
  // Takes a new head's eye models and wakes them on the body's eyes.
  void wakeHeadEyes(const std::vector<platform::Ref<platform::GameObject>>& eyes);
  void Finish();
  void setStartPose(int pose);
  void breakAnimation();
  void releaseHeld(platform::GameObject& held);
  void clearReplacement();
  void transferIntoBody(LimbsPartManager& host, int pose);
  void transferIntoLooseTorso(ObjectTypeScript& torso);
  platform::Ref<HumanoidDamageSys> damageSys_;
  platform::Ref<BodyLimbSaveState> dummyToSave_;
};

}  // namespace game
