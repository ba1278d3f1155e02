// WeaponStorage: recount and relabel a rack; a mount's controller re-reads its
// guns shortly after each change.
#include "weapons/WeaponStorage.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(WeaponStorage)

void WeaponStorage::Register(TypeBuilder<WeaponStorage>& t) {
  t.handler(message::WeaponIsRemoved, &WeaponStorage::WeaponIsRemovedReciecer);
  t.routine("UpdateStorageDelay", &WeaponStorage::UpdateStorageDelay);
}

void WeaponStorage::Awake() {
  objectType = GetComponent<ObjectTypeScript>();
  isWeaponMount = gameObject().name().find("OBJ_WeaponMount") != std::string::npos;
  hasInitialized = false;
}

Transform* WeaponStorage::GetEmptySlot() {
  weaponCount = 0;
  Transform* first = nullptr;
  for (auto& slotRef : positions) {
    Transform* slot = slotRef.get();
    if (!slot) continue;
    bool held = false;
    for (Transform* child : slot->children())
      if (child->GetComponent<WeaponType>()) held = true;
    if (held) ++weaponCount;
    else if (!first) first = slot;
  }
  return first;
}

void WeaponStorage::UpdateStorageInfo() {
  emptySlot = GetEmptySlot();
  std::string fill = std::to_string(weaponCount) + "/" + std::to_string(positions.size()) + ")";
  const std::string& name = gameObject().name();
  if (ObjectTypeScript* ot = objectType.get()) {
    if (name.find("Storage") != std::string::npos) ot->description = "Storage (" + fill;
    else if (name.find("Mount") != std::string::npos) ot->description = "Mount (" + fill;
  }
  if (isWeaponMount) {
    Ref<GameObject> self = &gameObject();
    Tween::Value(gameObject(), 0.0f, 1.0f, 0.2f).setIgnoreTimeScale(true).setOnComplete([self] {
      if (self)
        self->transform().root().gameObject().SendMessage(message::UpdateWeapons, Value(),
                                                          SendMessageOptions::RequireReceiver);
    });
  }
  // Saving the contents comes with the rack's save record.
}

void WeaponStorage::WeaponIsRemovedReciecer(WeaponType*) {
  StartRoutine(UpdateStorageDelay(0.5f));
  Log::Info("Weapon Storage WeaponIsRemovedReciecer");
}

Routine WeaponStorage::UpdateStorageDelay(float seconds) {
  co_await WaitRealtime(seconds);
  UpdateStorageInfo();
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
