// LimbsPartManager: the six limbs a body wears (part IDs and part objects) and
// its ability model. Here: start-up from the body's own model sets or a limb
// list, clearing a lost limb, and dropping a limb to the ground.
#pragma once
#include <string>
#include <vector>
#include "body/AbilityManager.h"
#include "body/LimbTexts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class CharacterMeshParts;
class HumanoidDamageSys;
class A_HitCollissions;

class LimbsPartManager : public platform::Component {
  HC_COMPONENT(LimbsPartManager, platform::Component)
  enum class LimbsModelType { Dummy = 0, Passive = 1, Player = 2, AI = 3 };

  std::vector<platform::Ref<CharacterMeshParts>> charLimbParts;
  LimbsModelType modelType = LimbsModelType::AI;
  std::string passiveModels = "Model_P_02-head,Model_P_02-torso,None,None,Model_P_02-legL,Model_P_02-legR";
  AbilityManager abilityManager;
  std::array<platform::Ref<platform::GameObject>, kLimbSlots> parts_inUse;
  LimbList partIDs_inUse;
  bool isInitialized = false;

  LimbsPartManager();
  void Awake() override;
  void Start() override;

  std::string GetLimbsInUse() const { return LimbListText(partIDs_inUse); }
  platform::GameObject* GetLimbInUse(int slot) const;
  AbilityManager& GetAbilityManager() { return abilityManager; }
  // Wears the given part IDs out of this body's model sets, lives from the catalogue.
  void LoadLimbsInUse(const LimbList& parts);
  void RemoveLimbData(int limbIndex);
  void UpdateAbilityReferences();
  // The limb falls to the ground as a loose limb with that life; null when none.
  platform::GameObject* DropCurrentLimb(int limbIndex, int lifeValue);
  platform::GameObject* DropLimbHoldHand(int limbIndex, int lifeValue);
  void SetAsInitalized(float delay);
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<LimbsPartManager>& t);

  platform::Routine SetAsInitialized(float seconds);
  platform::Routine SendAbilitiesDelay(float seconds);

 private:
  platform::GameObject* findPart(const std::string& partID) const;
  // The body's own colliders of a slot: the one collider, or upper and lower.
  std::vector<A_HitCollissions*> slotColliders(int slot) const;
  void wearFromCatalogue(int slot, const std::string& partID, platform::GameObject* part);
  platform::Ref<HumanoidDamageSys> damageSys_;
};

}  // namespace game
