// Writing a world body's lives, limbs and pose into the save store.
#include "body/BodyLimbSaveState.h"

#include "body/HumanoidDamageSys.h"
#include "body/LimbsPartManager.h"
#include "platform/core/Fields.h"
#include "state/GameDataScript.h"

namespace game {

HC_REGISTER_COMPONENT(BodyLimbSaveState)

void BodyLimbSaveState::SaveLifeValues() {
  auto* body = GetComponent<HumanoidDamageSys>();
  if (!body) return;
  LifeList lives = body->GetLimbLifeValues();
  GameDataScript::SaveBodyLife(uID, std::vector<int>(lives.begin(), lives.end()));
}

void BodyLimbSaveState::SaveBodyLifeAndPos() {
  SaveLifeValues();
  if (auto* limbs = GetComponent<LimbsPartManager>())
    GameDataScript::SaveBodyLimbs(uID, std::vector<std::string>(limbs->partIDs_inUse.begin(),
                                                                limbs->partIDs_inUse.end()));
  GameDataScript::SaveObjTransform(uID, transform());
}

void BodyLimbSaveState::RemoveBodySaveData() { GameDataScript::RemoveAllBodyData(uID); }

void BodyLimbSaveState::Fields(platform::FieldVisitor& v) { v("uID", uID);
  v("ragdollOnStart", ragdollOnStart);
}

}  // namespace game
