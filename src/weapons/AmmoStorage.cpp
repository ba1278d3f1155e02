// AmmoStorage: every take or store relabels the code's magazine and rewrites
// the box's storage data at once.
#include "weapons/AmmoStorage.h"

#include "interaction/ObjectSaveState.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

using namespace platform;

// Keeps an ammunition ledger in step with the magazine objects that display it and with the box's
// save data. Start fills the ledger from the save, or from the default text when there is none,
// and labels the packs. After that, takes and stores change the ledger first and then pass through
// UpdateAmmoDescription, because label and SaveAmmoStorage both read the counts back from the
// ledger.
HC_REGISTER_COMPONENT(AmmoStorage)

namespace {
const char* kTakeAllName = "Mag_All";

// "Mag_9MM" -> "9MM": the second "_"-separated part of the name.
std::string packCode(const std::string& name) {
  // With "Mag_9MM_x" the separators are at 3 and 7, so the result is the 3 characters from index
  // 4, "9MM". Without a second separator the rest of the name is taken, and without any the code
  // is empty.
  size_t first = name.find('_');
  if (first == std::string::npos) return "";
  size_t second = name.find('_', first + 1);
  return name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}
}  // namespace

void AmmoStorage::Start() {
  ammoStorage.SetMaxCapacity(WeaponsAmmo::kSupplyBoxCapacity);
  std::string text;
  if (!GetSavedAmmoStorage(text)) text = defaultValue;
  ammoStorage.LoadSavedData(base::Split(text, ','));
  UpdateAllStorageDescription();
}

int AmmoStorage::TakeAmmo(const std::string& code, int quantity) {
  int taken = ammoStorage.TakeAmmo(code, quantity);
  Log::Info("TakeAmmo " + std::to_string(taken));
  UpdateAmmoDescription(code);
  return taken;
}

int AmmoStorage::StoreAmmo(const std::string& code, int quantity) {
  int excess = ammoStorage.StoreAmmo(code, quantity);
  UpdateAmmoDescription(code);
  return excess;
}

void AmmoStorage::label(const std::string& code) {
  for (auto& ref : ammoMagPacks) {
    Transform* pack = ref.get();
    // "Mag_All" would parse as the code "All", so it is skipped before parsing and keeps its own
    // label, tag and active state.
    if (!pack || pack->gameObject().name() == kTakeAllName) continue;
    std::string packAmmo = packCode(pack->gameObject().name());
    if (!code.empty() && packAmmo != code) continue;
    int stored = ammoStorage.GetStoredAmmo(packAmmo);
    if (auto* ot = pack->GetComponent<ObjectTypeScript>())
      ot->description = std::to_string(stored) + "/" + std::to_string(ammoStorage.GetMaxAmmo(packAmmo));
    // An emptied pack is hidden, yet a later store can show it again, since the loop works from
    // the stored references and not from a search of active objects.
    EnableObject(*pack, stored > 0);
  }
}

void AmmoStorage::UpdateAmmoDescription(const std::string& code) {
  // An empty code would relabel every pack; a take of nothing known relabels none.
  if (!code.empty()) label(code);
  SaveAmmoStorage();
}

void AmmoStorage::UpdateAllStorageDescription() { label(""); }

void AmmoStorage::SaveAmmoStorage() {
  if (auto* save = GetComponent<ObjectSaveState>()) save->SaveStorageData(ammoStorage.GetAllAmmoCounts());
}

bool AmmoStorage::GetSavedAmmoStorage(std::string& text) const {
  text.clear();
  auto* save = GetComponent<ObjectSaveState>();
  return save && save->GetStorageData(text);
}

void AmmoStorage::EnableObject(Transform& pack, bool enable) {
  pack.gameObject().setTag(enable ? "ObjectTag" : "Untagged");
  pack.gameObject().SetActive(enable);
}

void AmmoStorage::Fields(FieldVisitor& v) {
  v("ammoMagPacks", ammoMagPacks);
  v("defaultValue", defaultValue);
  v("ammoStorage", ammoStorage);
}

void AmmoStorageCarCrate::Fields(FieldVisitor& v) {
  v("storage", storage);
  v("storeLocation", storeLocation);
}

}  // namespace game
