// WeaponDropsManager: membership of the two dropped-weapon lists (a weapon is
// in at most one list, at most once), their saving and their loading.
#include "weapons/WeaponDropsManager.h"

#include <algorithm>
#include <cmath>
#include "interaction/ObjectTypeScript.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponSaveText.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsCollection.h"

namespace game {

using namespace platform;

// Keeps two lists of weapon references and turns them into text records and back. Start waits a
// second, then LoadWeaponDrops builds the weapons from the stored records or, for the player, from
// the starter texts if no full record exists. A record is four colon-joined texts read in
// parallel, so the entries at one index belong to the same weapon. Both Add methods first take the
// weapon out of both lists, and saving also trims the lists in memory.
HC_REGISTER_COMPONENT(WeaponDropsManager)

namespace {
// Compares what each reference resolves to, so a null weapon clears out the entries that resolve
// to null.
void removeFrom(std::vector<Ref<WeaponType>>& list, WeaponType* weapon) {
  std::erase_if(list, [weapon](const Ref<WeaponType>& w) { return w.get() == weapon; });
}

// The order is shared by saveList, LoadWeaponDrops and createDrops: index 0 is the name, 1 the
// transform, 2 the bullets and 3 the life. Changing a word here cuts off records already stored
// under the old key.
const char* const kParts[4] = {"NAME", "TRFM", "AMMO", "LIFE"};
}  // namespace

void WeaponDropsManager::Register(TypeBuilder<WeaponDropsManager>& t) {
  t.routine(routine::LoadWeaponDropsRoutine, &WeaponDropsManager::LoadWeaponDropsRoutine);
}

void WeaponDropsManager::Start() { StartRoutine(LoadWeaponDropsRoutine(1)); }

void WeaponDropsManager::AddToDropList(WeaponType* weapon, Transform* weaponUser) {
  Log::Info(">>> WEAPON AddToDropList");
  // A weapon with no life left is turned away before either list is touched.
  if (!weapon || weapon->GetWeaponLife() <= 0) return;
  if (weaponUser && IsPlayerBody(weaponUser->gameObject())) AddToPlayerDrops(weapon);
  else AddToAiDrops(weapon);
}

// Dropped again: it moves to the newest place rather than being listed twice.
void WeaponDropsManager::AddToPlayerDrops(WeaponType* weapon) {
  RemoveFromAiDrops(weapon);
  RemoveFromPlayerDrops(weapon);
  playerDrops.emplace_back(weapon);
}

void WeaponDropsManager::AddToAiDrops(WeaponType* weapon) {
  RemoveFromPlayerDrops(weapon);
  RemoveFromAiDrops(weapon);
  aiDrops.emplace_back(weapon);
}

void WeaponDropsManager::RemoveFromPlayerDrops(WeaponType* weapon) { removeFrom(playerDrops, weapon); }
void WeaponDropsManager::RemoveFromAiDrops(WeaponType* weapon) { removeFrom(aiDrops, weapon); }

void WeaponDropsManager::RemoveFromDroopList(WeaponType* weapon) {
  RemoveFromPlayerDrops(weapon);
  RemoveFromAiDrops(weapon);
}

void WeaponDropsManager::SaveWeaponDrops() {
  SavePlayerWeaponDrops();
  SaveAiWeaponDrops();
}

void WeaponDropsManager::SavePlayerWeaponDrops() { saveList(playerDrops, playerMaxDrops, playerDropUID, 3, 3); }
void WeaponDropsManager::SaveAiWeaponDrops() { saveList(aiDrops, aiMaxDrops, aiDropUID, 2, 5); }

void WeaponDropsManager::saveList(std::vector<Ref<WeaponType>>& list, int max, const std::string& uid,
                                  int posDecimals, int rotDecimals) {
  // With 6 entries and a max of 4, first is 2 and entries 2 to 5 are the newest four. A negative
  // max counts as 0, which keeps none.
  const int first = static_cast<int>(list.size()) - std::max(max, 0);
  std::vector<Ref<WeaponType>> kept;
  std::vector<std::string> items[4];
  for (int i = std::max(first, 0); i < static_cast<int>(list.size()); ++i) {
    WeaponType* w = list[i].get();
    // An entry that resolves to null is skipped after the window is set, so it uses up a place and
    // fewer than max may be written.
    if (!w) continue;
    kept.push_back(list[i]);
    const Transform& t = w->transform();
    items[0].push_back(w->GetCleanName());
    items[1].push_back(GameDataScript::TransformToString(t.position(), t.rotation(), posDecimals, rotDecimals));
    items[2].push_back(weapon_save_text::BulletsText(*w));
    items[3].push_back(weapon_save_text::LifeText(*w));
  }
  // Older entries leave the list here as well, but their objects are not destroyed.
  list = std::move(kept);
  // With nothing kept each text is empty, so that a later load creates none.
  for (int k = 0; k < 4; ++k) GameDataScript::SaveDropItems(uid + kParts[k], base::Join(items[k], ":"));
}

// On false some of the texts may already be filled, which is why LoadWeaponDrops overwrites all
// four with the starters.
bool WeaponDropsManager::readRecord(const std::string& uid, std::string (&texts)[4]) const {
  for (int k = 0; k < 4; ++k)
    if (!GameDataScript::GetDropItems(uid + kParts[k], texts[k])) return false;
  return true;
}

void WeaponDropsManager::LoadWeaponDrops() {
  std::string texts[4];
  if (!readRecord(playerDropUID, texts)) {
    texts[0] = playerDropWeaponsStarter;
    texts[1] = playerDropTransformStarter;
    texts[2] = playerRemainingAmmoStarter;
    texts[3] = playerWeaponLivesStarter;
  }
  createDrops(texts, true);
  if (readRecord(aiDropUID, texts)) createDrops(texts, false);
}

void WeaponDropsManager::createDrops(const std::string (&texts)[4], bool player) {
  WeaponsCollection* catalogue = WeaponsCollection::collection;
  if (!catalogue) return;
  std::vector<std::string> names = base::Split(texts[0], ':');
  std::vector<std::string> trfm = base::Split(texts[1], ':');
  std::vector<std::string> bullets = base::Split(texts[2], ':');
  std::vector<std::string> lives = base::Split(texts[3], ':');
  for (size_t i = 0; i < names.size(); ++i) {
    GameObject* go = catalogue->GetWeapon(names[i]);
    // Skipped without shifting the others, since i still points at the same entry in all four
    // texts.
    if (!go) continue;
    auto* w = go->GetComponent<WeaponType>();
    if (!w) {
      Log::Warning("Weapon drop \"" + names[i] + "\" is not a weapon");
      Destroy(*go);
      continue;
    }
    w->EnableColliders(true);
    weapon_save_text::RestoreCounts(*w, bullets, lives, i);
    // It rests where it is placed until something wakes it.
    if (auto* rb = go->GetComponent<Rigidbody>()) rb->setIsKinematic(true);
    // Adding in text order keeps the lists oldest first. Six starter drops are all listed,
    // although the next save with a playerMaxDrops of 4 keeps just the last four.
    if (player) AddToPlayerDrops(w);
    else AddToAiDrops(w);
    // A drop without its transform stays at the origin rather than being lost.
    if (i < trfm.size()) {
      Vector3 position;
      Quaternion rotation;
      GameDataScript::StringToTransform(trfm[i], position, rotation);
      // The sum is 0 only when all four components are 0, which is no valid rotation, so identity
      // replaces it.
      bool noRotation = std::abs(rotation.x) + std::abs(rotation.y) + std::abs(rotation.z) + std::abs(rotation.w) == 0;
      go->transform().setPosition(position);
      go->transform().setRotation(noRotation ? Quaternion::identity() : rotation);
    }
  }
}

Routine WeaponDropsManager::LoadWeaponDropsRoutine(float seconds) {
  co_await Wait(seconds);
  LoadWeaponDrops();
}

void WeaponDropsManager::Fields(FieldVisitor& v) {
  v("playerMaxDrops", playerMaxDrops);
  v("aiMaxDrops", aiMaxDrops);
  v("playerDrops", playerDrops);
  v("aiDrops", aiDrops);
  v("playerDropUID", playerDropUID);
  v("aiDropUID", aiDropUID);
  v("playerDropWeaponsStarter", playerDropWeaponsStarter);
  v("playerDropTransformStarter", playerDropTransformStarter);
  v("playerRemainingAmmoStarter", playerRemainingAmmoStarter);
  v("playerWeaponLivesStarter", playerWeaponLivesStarter);
}

}  // namespace game
