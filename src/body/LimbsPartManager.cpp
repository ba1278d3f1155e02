// Limbs worn by a body: start-up from its model sets, limb loss and drops.
#include "body/LimbsPartManager.h"

#include "body/A_HitCollissions.h"
#include "body/BodyLimbSaveState.h"
#include "body/CharacterMeshParts.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbAbilities.h"
#include "body/LimbsCollection.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(LimbsPartManager)

void LimbsPartManager::Register(TypeBuilder<LimbsPartManager>& t) {
  t.routine("SetAsInitialized", &LimbsPartManager::SetAsInitialized);
  t.routine("SendAbilitiesDelay", &LimbsPartManager::SendAbilitiesDelay);
}

LimbsPartManager::LimbsPartManager() { partIDs_inUse.fill(kNoLimb); }

void LimbsPartManager::Awake() { damageSys_ = GetComponent<HumanoidDamageSys>(); }

void LimbsPartManager::Start() {
  switch (modelType) {
    case LimbsModelType::AI:
      if (passiveModels.empty()) {
        LimbList own;
        own.fill(kNoLimb);
        if (!charLimbParts.empty() && charLimbParts[0])
          for (int s = 0; s < kLimbSlots; ++s) own[s] = charLimbParts[0]->GetPartID(s).value_or(kNoLimb);
        LoadLimbsInUse(own);
        break;
      }
      [[fallthrough]];
    case LimbsModelType::Passive:
    case LimbsModelType::Player:
      LoadLimbsInUse(ParseLimbList(passiveModels));
      if (modelType == LimbsModelType::Passive) gameObject().setTag("DeadTag");
      break;
    case LimbsModelType::Dummy:
      Log::Info(">>> Dummy Body Created");
      break;
  }
  StartRoutine("SendAbilitiesDelay", 0.5f);
  SetAsInitalized(1);
}

Routine LimbsPartManager::SendAbilitiesDelay(float seconds) {
  co_await Wait(seconds);
  gameObject().SendMessage("SetAbilitiesReciever", abilityManager.activeStandardAbilities.sa_Stamina,
                           SendMessageOptions::DontRequireReceiver);
}

void LimbsPartManager::SetAsInitalized(float delay) { StartRoutine("SetAsInitialized", delay); }

Routine LimbsPartManager::SetAsInitialized(float seconds) {
  co_await Wait(seconds);
  isInitialized = true;
}

GameObject* LimbsPartManager::GetLimbInUse(int slot) const {
  if (slot < 0 || slot >= kLimbSlots) return nullptr;
  return parts_inUse[slot].get();
}

GameObject* LimbsPartManager::findPart(const std::string& partID) const {
  std::string model = LimbModelOf(partID);
  GameObject* found = nullptr;
  for (auto& set : charLimbParts)
    if (set && set->gameObject().name().find(model) != std::string::npos)
      if (GameObject* p = set->GetLimbPartObject(partID)) found = p;
  return found;
}

std::vector<A_HitCollissions*> LimbsPartManager::slotColliders(int slot) const {
  std::vector<A_HitCollissions*> out;
  HumanoidDamageSys* d = damageSys_.get();
  if (!d) return out;
  static constexpr int kFirst[kLimbSlots] = {0, 1, 2, 4, 6, 8};
  out.push_back(d->collidersList[kFirst[slot]].get());
  if (slot >= 2) out.push_back(d->collidersList[kFirst[slot] + 1].get());
  return out;
}

void LimbsPartManager::wearFromCatalogue(int slot, const std::string& partID, GameObject* part) {
  partIDs_inUse[slot] = part ? partID : kNoLimb;
  parts_inUse[slot] = part;
  LimbsCollection* catalogue = LimbsCollection::collection.get();
  LimbData data = catalogue ? catalogue->GetLimbData(partID) : LimbData{};
  abilityManager.SetLimbAbilityRef(slot, part ? data.limbAbilities : nullptr);
  std::vector<A_HitCollissions*> colliders = slotColliders(slot);
  if (!part) {
    // An empty slot: its colliders are spent and off, like a lost limb.
    for (A_HitCollissions* c : colliders)
      if (c) c->lifeValue = 0;
    return;
  }
  if (!data.hitCollData) return;
  for (size_t i = 0; i < colliders.size(); ++i) {
    A_HitCollissions* c = colliders[i];
    if (!c) continue;
    c->lifeValue = data.hitCollData->lifeValue;
    c->maxLifeValue = data.hitCollData->maxLifeValue;
    c->sp_graphennium = data.hitCollData->sp_graphennium;
    c->sp_antiEMP = data.hitCollData->sp_antiEMP;
    c->sp_HeatResistance = data.hitCollData->sp_HeatResistance;
    c->sp_FreezeResistance = data.hitCollData->sp_FreezeResistance;
    c->ult_nanoBots = data.hitCollData->ult_nanoBots;
    c->ult_plasmaBuffer = data.hitCollData->ult_plasmaBuffer;
    if (i == 0 && data.objType)
      if (auto* info = c->GetComponent<ObjectTypeScript>()) {
        info->objectType = data.objType->objectType;
        info->objectName = data.objType->objectName;
        info->description = data.objType->description;
      }
  }
}

void LimbsPartManager::LoadLimbsInUse(const LimbList& parts) {
  for (auto& set : charLimbParts)
    if (set) set->ActivateAllParts(false);
  for (int s = 0; s < kLimbSlots; ++s) {
    const std::string& id = parts[s];
    GameObject* part = id == kNoLimb ? nullptr : findPart(id);
    if (part) part->SetActive(true);
    wearFromCatalogue(s, id, part);
  }
  UpdateAbilityReferences();
}

void LimbsPartManager::RemoveLimbData(int limbIndex) {
  if (limbIndex < 0 || limbIndex >= kLimbSlots || !parts_inUse[limbIndex]) return;
  parts_inUse[limbIndex]->SetActive(false);
  parts_inUse[limbIndex] = nullptr;
  partIDs_inUse[limbIndex] = kNoLimb;
}

void LimbsPartManager::UpdateAbilityReferences() {
  if (HumanoidDamageSys* d = damageSys_.get())
    for (int s : {0, 2, 3, 4, 5})
      if (d->IsLimbDetached(s)) abilityManager.SetLimbAbilityRef(s, nullptr);
  abilityManager.UpdateAllActiveAbilites();
}

GameObject* LimbsPartManager::DropCurrentLimb(int limbIndex, int lifeValue) {
  if (limbIndex < 0 || limbIndex >= kLimbSlots) return nullptr;
  LimbsCollection* catalogue = LimbsCollection::collection.get();
  const std::string partID = partIDs_inUse[limbIndex];
  GameObject* limb = catalogue && partID != kNoLimb ? catalogue->GetLimbWithMeshCollider(partID) : nullptr;
  if (limb) {
    if (auto* hit = limb->GetComponent<A_HitCollissions>()) hit->lifeValue = lifeValue;
    limb->SetActive(true);
    std::vector<A_HitCollissions*> colliders = slotColliders(limbIndex);
    A_HitCollissions* at = limbIndex >= 2 && limbIndex < 4 && colliders.size() > 1 ? colliders[1]
                           : colliders.empty()                                     ? nullptr
                                                                                   : colliders[0];
    Transform& place = at ? at->transform() : transform();
    limb->transform().SetPositionAndRotation(place.position(), limbIndex <= 1 ? transform().rotation()
                                                                              : place.rotation());
    if (limbIndex == 1)
      if (auto* info = limb->GetComponent<ObjectTypeScript>()) {
        // A loose torso keeps its body's save id, under which its entries are kept.
        if (modelType != LimbsModelType::Player)
          if (auto* save = GetComponent<BodyLimbSaveState>()) info->objectID = save->uID;
        if (lifeValue <= 0 && info->objectName.find("Damaged") == std::string::npos) info->objectName += " (Damaged)";
      }
  }
  abilityManager.RemoveLimbAbilityRef(limbIndex);
  RemoveLimbData(limbIndex);
  return limb;
}

GameObject* LimbsPartManager::DropLimbHoldHand(int limbIndex, int lifeValue) {
  // The player's hand-held limb comes with the player's limb actions; until then it falls.
  return DropCurrentLimb(limbIndex, lifeValue);
}

void LimbsPartManager::Fields(FieldVisitor& v) {
  v("charLimbParts", charLimbParts);
  v("modelType", modelType);
  v("passiveModels", passiveModels);
  v("isInitialized", isInitialized);
}

}  // namespace game
