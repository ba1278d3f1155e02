/*
 * Saves the game once when the player's torso leaves a trigger volume, and keeps the used flags as
 * one comma-separated record. A point marks itself used, has the manager on its parent object
 * write the flags of the whole list, saves the game and switches itself off. On start the manager
 * reads the record back and switches used points off again. Flags match points by list position,
 * so reordering the list reassigns stored flags.
 */
#include "state/SavePoints.h"

#include "body/A_HitCollissions.h"
#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "terminal/PlayerStatsManager.h"

namespace game {

HC_REGISTER_COMPONENT(SaveGamePoint)
HC_REGISTER_COMPONENT(SavePointManager)

void SaveGamePoint::Fields(platform::FieldVisitor& v) { v("isUsed", isUsed); }

bool SaveGamePoint::IsPlayerTorso(platform::Collider& other) {
  auto* hit = other.GetComponent<A_HitCollissions>();
  if (!hit || other.gameObject().name().find("Torso") == std::string::npos) return false;
  platform::Transform* root = hit->GetRootBodyObject();
  return root && IsPlayerBody(root->gameObject());
}

void SaveGamePoint::OnTriggerExit(platform::Collider& other) {
  // A point saves once per game, even if a used one is switched back on.
  if (isUsed || !IsPlayerTorso(other)) return;
  UseSavePoint();
}

void SaveGamePoint::UseSavePoint() {
  // Set before the manager builds its record, or this point would be stored as False.
  isUsed = true;
  if (platform::Transform* parent = transform().parent())
    if (auto* manager = parent->gameObject().GetComponent<SavePointManager>()) manager->SaveAllSavePoints();
  PlayerStatsManager::MainSaveGame(false);
  gameObject().SetActive(false);
}

void SavePointManager::Fields(platform::FieldVisitor& v) { v("savaPoints", savaPoints); }

void SavePointManager::Start() { LoadAllSavePoints(); }

void SavePointManager::SaveAllSavePoints() {
  std::string record;
  for (std::size_t i = 0; i < savaPoints.size(); ++i) {
    if (i) record += ',';
    // An empty slot is written as False so that later positions hold: used, empty, used gives
    // "True,False,True".
    record += savaPoints[i] && savaPoints[i]->isUsed ? "True" : "False";
  }
  GameDataScript::SaveGameSavePointState(record);
}

// A record from an older level may be shorter or longer than the list: only
// the points both have are applied.
void SavePointManager::LoadAllSavePoints() {
  std::string record;
  if (!GameDataScript::GetGameSavePointState(record)) return;
  std::vector<std::string> items = platform::base::Split(record, ',');
  for (std::size_t i = 0; i < items.size() && i < savaPoints.size(); ++i) {
    SaveGamePoint* point = savaPoints[i].get();
    bool used = false;
    // An unreadable item leaves its point as the scene set it.
    if (!point || !platform::base::TryParseBool(items[i], used)) continue;
    point->isUsed = used;
    if (used) point->gameObject().SetActive(false);
  }
}

}  // namespace game
