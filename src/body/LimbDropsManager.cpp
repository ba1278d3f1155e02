// Saving and restoring the loose limbs lying in the world.
#include "body/LimbDropsManager.h"

#include <algorithm>
#include "body/A_HitCollissions.h"
#include "body/DamagedFillColor.h"
#include "body/LimbsCollection.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(LimbDropsManager)
HC_REGISTER_COMPONENT(BodyDropSound)

void LimbDropsManager::Register(TypeBuilder<LimbDropsManager>& t) {
  t.routine(routine::LoadLimbDropsDelay, &LimbDropsManager::LoadLimbDropsDelay);
}

namespace {
// The part ID is the second word of a loose limb's type ("Limb Model_P_00-armL").
std::string partIdOf(const ObjectTypeScript& o) {
  std::vector<std::string> words = base::Split(o.objectType, ' ');
  return words.size() > 1 ? words[1] : std::string();
}

bool isTorso(const ObjectTypeScript& o) { return o.objectType.find("-torso") != std::string::npos; }
}  // namespace

void LimbDropsManager::Start() { StartRoutine(routine::LoadLimbDropsDelay, 1.0f); }

Routine LimbDropsManager::LoadLimbDropsDelay(float seconds) {
  co_await Wait(seconds);
  LoadLimbDrops();
}

void LimbDropsManager::AddToLimbDrops(ObjectTypeScript* limbObject) { limbDrops.emplace_back(limbObject); }

void LimbDropsManager::RemoveFromLimbDrops(ObjectTypeScript* limbObject) {
  auto it = std::find_if(limbDrops.begin(), limbDrops.end(),
                         [limbObject](const Ref<ObjectTypeScript>& r) { return r.get() == limbObject; });
  if (it == limbDrops.end()) return;
  std::string name = limbObject ? limbObject->gameObject().name() : std::string();
  limbDrops.erase(it);
  Log::Info("--- LimbDrops Removed: " + name);
}

void LimbDropsManager::SaveLimbDrops() {
  if (limbDrops.empty()) return;  // the records already in the store stay
  const std::string key = dropUID;
  for (const char* field : {"NAME", "TRFM", "LIFE", "UID"}) GameDataScript::RemoveDropItem(key + field);
  int cutoff = static_cast<int>(limbDrops.size()) - maxDrops;
  std::vector<std::string> names, trfms, lives, uids;
  std::vector<Ref<ObjectTypeScript>> kept;
  for (int i = 0; i < static_cast<int>(limbDrops.size()); ++i) {
    ObjectTypeScript* limb = limbDrops[i].get();
    if (!limb) continue;  // destroyed since: it still counts towards the window
    if (i < cutoff) {
      // Too old to be kept: a torso's body goes with it.
      if (isTorso(*limb)) GameDataScript::RemoveAllBodyData(limb->objectID);
      continue;
    }
    auto* hit = limb->GetComponent<A_HitCollissions>();
    names.push_back(partIdOf(*limb));
    trfms.push_back(GameDataScript::TransformToString(limb->transform()));
    lives.push_back(std::to_string(hit ? hit->lifeValue : 0));
    uids.push_back(limb->objectID);
    kept.emplace_back(limb);
  }
  limbDrops = std::move(kept);
  if (names.empty()) return;
  // Joined without outer separators, so an empty first or last id keeps its place.
  GameDataScript::SaveDropItems(key + "NAME", base::Join(names, ":"));
  GameDataScript::SaveDropItems(key + "TRFM", base::Join(trfms, ":"));
  GameDataScript::SaveDropItems(key + "LIFE", base::Join(lives, ":"));
  GameDataScript::SaveDropItems(key + "UID", base::Join(uids, ":"));
}

void LimbDropsManager::LoadLimbDrops() {
  const std::string key = dropUID;
  std::string text[4];
  const char* fields[] = {"NAME", "TRFM", "LIFE", "UID"};
  for (int f = 0; f < 4; ++f)
    if (!GameDataScript::GetDropItems(key + fields[f], text[f])) return;
  std::vector<std::string> names = base::Split(text[0], ':'), trfms = base::Split(text[1], ':'),
                           lives = base::Split(text[2], ':'), uids = base::Split(text[3], ':');
  size_t count = std::min({names.size(), trfms.size(), lives.size(), uids.size()});
  if (count != names.size() || count != uids.size() || count != lives.size() || count != trfms.size())
    Log::Warning("Limb drops: the saved lists differ in length; only the first " + std::to_string(count) +
                 " limbs are restored");
  limbDrops.clear();
  LimbsCollection* catalogue = LimbsCollection::collection.get();
  if (!catalogue) return;
  for (size_t i = 0; i < count; ++i) {
    GameObject* limb = catalogue->GetLimb(names[i]);
    if (!limb) continue;
    auto* info = limb->GetComponent<ObjectTypeScript>();
    auto* hit = limb->GetComponent<A_HitCollissions>();
    int life = 0;
    if (hit) {
      if (base::TryParseInt(lives[i], life)) hit->lifeValue = life;
      else Log::Warning("Limb drops: unreadable life \"" + lives[i] + "\" for " + names[i] + "; the part's own is kept");
    }
    if (info) info->objectID = uids[i];
    Vector3 position;
    Quaternion rotation;
    GameDataScript::StringToTransform(trfms[i], position, rotation);
    Vector3 e = rotation.eulerAngles();
    bool torso = info && isTorso(*info);
    if (info) {
      // A torso standing upright stays put as a static object; anything else falls.
      if (torso && e.x < 1 && e.z < 1) info->DestroyRigidBody();
      else info->RestoreRigidBody(false);
      info->EnableCollider(true);
      // A spent torso keeps the marks it was dropped with.
      if (torso && hit && hit->lifeValue <= 0) {
        limb->AddComponent<DamagedFillColor>();
        if (info->objectName.find("Damaged") == std::string::npos) info->objectName += " (Damaged)";
      }
    }
    limb->SetActive(true);
    limb->transform().SetPositionAndRotation(position, rotation);
    AddToLimbDrops(info);
  }
}

void LimbDropsManager::Fields(FieldVisitor& v) {
  v("maxDrops", maxDrops);
  v("dropUID", dropUID);
  v("limbDrops", limbDrops);
}

}  // namespace game
