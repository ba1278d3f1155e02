// WeaponStorage: start and loading, placing and posing, the contents string,
// recount and relabel; a mount's controller re-reads its guns after each change.
#include "weapons/WeaponStorage.h"

#include "interaction/ObjectSaveState.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponSaveText.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsCollection.h"

namespace game {

using namespace platform;

// Holds weapons as children of the slots in positions and keeps no list of its own: SlotWeapon
// finds them afresh whenever they are counted, listed or saved. Start chooses saved or initial
// contents, and a second later LoadInitialWeapons fills the empty slots from them. PlaceWeapon and
// the removal message then lead to UpdateStorageInfo, which recounts, relabels, notifies a mount's
// controller and saves. hasInitialized holds back that save until loading is done, so a
// half-filled storage does not overwrite its stored contents.
HC_REGISTER_COMPONENT(WeaponStorage)

namespace {
bool holds(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

void setLayerTree(Transform& t, int layer) {
  t.gameObject().setLayer(layer);
  for (Transform* child : t.children()) setLayerTree(*child, layer);
}
}  // namespace

void WeaponStorage::Register(TypeBuilder<WeaponStorage>& t) {
  t.handler(message::WeaponIsRemoved, &WeaponStorage::WeaponIsRemovedReciecer);
  t.routine(routine::UpdateStorageDelay, &WeaponStorage::UpdateStorageDelay);
  t.routine(routine::LoadInitialWeaponsDelay, &WeaponStorage::LoadInitialWeaponsDelay);
  t.routine(routine::EnableCollidersDelayRoutine, &WeaponStorage::EnableCollidersDelayRoutine);
}

void WeaponStorage::Awake() {
  objectType = GetComponent<ObjectTypeScript>();
  // Taken from the object's name, over any value the field had; it decides the pose, the reload
  // and the message to the controller.
  isWeaponMount = holds(gameObject().name(), "OBJ_WeaponMount");
  hasInitialized = false;
}

void WeaponStorage::Start() {
  std::string saved;
  auto* save = GetComponent<ObjectSaveState>();
  if (save && save->GetStorageData(saved)) {
    // The saved contents replace what the scene put in the slots.
    savedWeaponsData = saved;
    // SlotWeapon passes over weapons marked here that are still attached, so their slots count as
    // empty.
    for (auto& slot : positions)
      if (slot)
        for (Transform* child : slot->children())
          if (child->GetComponent<WeaponType>()) Destroy(child->gameObject());
    weaponCount = 0;
  } else {
    savedWeaponsData = initialWeapons;
    for (auto& slot : positions)
      if (WeaponType* w = slot ? SlotWeapon(*slot) : nullptr) RePositionWeaponOnSlot(*w);
    UpdateStorageInfo();
  }
  StartRoutine(LoadInitialWeaponsDelay(1));
}

WeaponType* WeaponStorage::SlotWeapon(const Transform& slot) {
  for (Transform* child : slot.children()) {
    if (child->gameObject().destroyPending()) continue;  // replaced by saved contents
    if (auto* w = child->GetComponent<WeaponType>()) return w;
  }
  return nullptr;
}

// The text "A,None:20,0:900,0" asks for weapon A in slot 0 with 20 bullets and a life of 900. A
// name for which the catalogue gives no weapon leaves its slot as it is. Text without exactly
// three parts is read for names alone, and the weapons keep the counts they come with.
void WeaponStorage::LoadInitialWeapons() {
  if (!savedWeaponsData.empty()) {
    std::vector<std::string> parts = base::Split(savedWeaponsData, ':');
    std::vector<std::string> names = base::Split(parts[0], ',');
    std::vector<std::string> bullets, lives;
    const bool withCounts = parts.size() == 3;
    if (withCounts) {
      bullets = base::Split(parts[1], ',');
      lives = base::Split(parts[2], ',');
    }
    WeaponsCollection* catalogue = WeaponsCollection::collection;
    // One name per slot: names beyond the slots are ignored, and a slot that
    // already holds a weapon (placed in the scene) keeps it alone.
    for (size_t i = 0; catalogue && i < names.size() && i < positions.size(); ++i) {
      if (!positions[i] || SlotWeapon(*positions[i])) continue;
      GameObject* go = catalogue->GetWeapon(names[i]);
      if (!go) continue;
      auto* w = go->GetComponent<WeaponType>();
      if (!w) {
        Destroy(*go);
        continue;
      }
      if (withCounts) weapon_save_text::RestoreCounts(*w, bullets, lives, i);
      PlaceWeaponToSlot(w, static_cast<int>(i));
    }
    // Comes before hasInitialized is set, so loading does not write the contents back.
    UpdateStorageInfo();
  }
  hasInitialized = true;
}

void WeaponStorage::RePositionWeaponOnSlot(WeaponType& weapon) {
  // Without its rigid body the weapon stays where the slot holds it instead of falling.
  if (auto* ot = weapon.GetComponent<ObjectTypeScript>()) ot->DestroyRigidBody();
  Transform& t = weapon.transform();
  if (!isWeaponMount && weapon.weaponType == WeaponKind::Pistol) {
    t.setLocalPosition({0, 0, 0.6f});
    t.setLocalRotation(Quaternion::Euler(0, 180, 0));
  } else if (!isWeaponMount && weapon.weaponType == WeaponKind::Blade) {
    t.setLocalPosition({0, 0.1f, 0.6f});
    t.setLocalRotation(Quaternion::Euler(0, -90, 90));
  } else {
    t.setLocalPosition(Vector3::zero());
    t.setLocalRotation(Quaternion::identity());
  }
  setLayerTree(t, layer::LooseObject);
  weapon.gameObject().setTag("ObjectTag");
  weapon.EnableColliders(true);
}

void WeaponStorage::PlaceWeaponToSlot(WeaponType* weapon, int slotIndex) {
  if (!weapon || slotIndex < 0 || slotIndex >= static_cast<int>(positions.size()) || !positions[slotIndex]) return;
  weapon->transform().SetParent(positions[slotIndex].get(), false);
  RePositionWeaponOnSlot(*weapon);
}

bool WeaponStorage::PlaceWeapon(WeaponType* weapon) {
  if (!weapon) return false;
  Transform* slot = GetEmptySlot();
  if (!slot) return false;
  weapon->transform().SetParent(slot, false);
  RePositionWeaponOnSlot(*weapon);
  if (hasInitialized) UpdateStorageInfo();
  // A weapon placed here gets a full magazine, whereas loading goes through PlaceWeaponToSlot and
  // keeps the restored counts.
  if (isWeaponMount) weapon->ReloadMountedGun();
  return true;
}

// Also recounts weaponCount, so the loop goes on after an empty slot is found. Returns null when
// no slot is free.
Transform* WeaponStorage::GetEmptySlot() {
  weaponCount = 0;
  Transform* first = nullptr;
  for (auto& slotRef : positions) {
    Transform* slot = slotRef.get();
    if (!slot) continue;
    if (SlotWeapon(*slot)) ++weaponCount;
    else if (!first) first = slot;
  }
  return first;
}

// Weapons are packed to the front and the rest is null: slots holding nothing, A and B give A, B,
// null. An index here is therefore not a slot index. Rigid bodies are removed along the way.
std::vector<WeaponType*> WeaponStorage::GetWeapons() {
  std::vector<WeaponType*> list(positions.size(), nullptr);
  size_t n = 0;
  for (auto& slot : positions) {
    WeaponType* w = slot ? SlotWeapon(*slot) : nullptr;
    if (!w) continue;
    if (auto* ot = w->GetComponent<ObjectTypeScript>()) ot->DestroyRigidBody();
    list[n++] = w;
  }
  return list;
}

// Writes an entry for each slot, even an empty or unset one, so that an index is still a slot
// index on loading. Two slots, the first with weapon A, 40 bullets and a life of 2400, give
// "A,None:40,0:2400,0".
std::string WeaponStorage::GetWeaponsData() const {
  std::vector<std::string> names, bullets, lives;
  for (auto& slot : positions) {
    WeaponType* w = slot ? SlotWeapon(*slot) : nullptr;
    names.push_back(w ? w->GetCleanName() : "None");
    bullets.push_back(w ? weapon_save_text::BulletsText(*w) : "0");
    lives.push_back(w ? weapon_save_text::LifeText(*w) : "0");
  }
  return base::Join(names, ",") + ":" + base::Join(bullets, ",") + ":" + base::Join(lives, ",");
}

void WeaponStorage::SaveWeaponsStorage() {
  if (auto* save = GetComponent<ObjectSaveState>()) save->SaveStorageData(GetWeaponsData());
}

void WeaponStorage::UpdateStorageInfo() {
  // Must come first, since it refreshes the weaponCount used in the label.
  emptySlot = GetEmptySlot();
  std::string fill = std::to_string(weaponCount) + "/" + std::to_string(positions.size()) + ")";
  const std::string& name = gameObject().name();
  if (ObjectTypeScript* ot = objectType.get()) {
    // Two weapons in five slots read as "Storage (2/5)"; a name with both words counts as a
    // storage.
    if (holds(name, "Storage")) ot->description = "Storage (" + fill;
    else if (holds(name, "Mount")) ot->description = "Mount (" + fill;
  }
  if (isWeaponMount) {
    // The message goes out when the tween ends, in unscaled time, so a stopped time scale does not
    // hold it up. The storage may be destroyed in between, hence the reference and the check.
    Ref<GameObject> self = &gameObject();
    Tween::Value(gameObject(), 0.0f, 1.0f, 0.2f).setIgnoreTimeScale(true).setOnComplete([self] {
      if (self)
        self->transform().root().gameObject().SendMessage(message::UpdateWeapons, Value(),
                                                          SendMessageOptions::RequireReceiver);
    });
  }
  if (hasInitialized) SaveWeaponsStorage();
}

void WeaponStorage::EnableContentColliders(bool enable) {
  for (Collider* c : GetComponentsInChildren<Collider>(true)) {
    // The storage's own colliders and the lid keep their state, so only the contents are switched.
    if (&c->gameObject() == &gameObject() || c->gameObject().name() == "Lid") continue;
    c->setEnabled(enable);
  }
}

void WeaponStorage::EnableCollidersDelay(float delay) { StartRoutine(EnableCollidersDelayRoutine(delay)); }

Routine WeaponStorage::EnableCollidersDelayRoutine(float seconds) {
  co_await WaitRealtime(seconds);
  EnableContentColliders(true);
}

void WeaponStorage::WeaponIsRemovedReciecer(WeaponType*) {
  // The wait gives the weapon time to leave its slot; while it is still a child, the recount would
  // find it. Overlapping removals merely repeat the recount, as it reads everything from the
  // slots.
  StartRoutine(UpdateStorageDelay(0.5f));
  Log::Info("Weapon Storage WeaponIsRemovedReciecer");
}

Routine WeaponStorage::UpdateStorageDelay(float seconds) {
  co_await WaitRealtime(seconds);
  UpdateStorageInfo();
}

Routine WeaponStorage::LoadInitialWeaponsDelay(float seconds) {
  co_await WaitRealtime(seconds);
  LoadInitialWeapons();
}

void WeaponStorage::Fields(FieldVisitor& v) {
  v("positions", positions);
  v("emptySlot", emptySlot);
  v("initialWeapons", initialWeapons);
  v("forHeavyWeapons", forHeavyWeapons);
  v("isWeaponMount", isWeaponMount);
  v("objectType", objectType);
  v("weaponCount", weaponCount);
  v("hasInitialized", hasInitialized);
  v("savedWeaponsData", savedWeaponsData);
}

}  // namespace game
