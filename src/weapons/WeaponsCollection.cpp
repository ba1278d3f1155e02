// WeaponsCollection: templates by kind and name, magazines by ammo code.
#include "weapons/WeaponsCollection.h"

#include <algorithm>
#include "platform/core/Fields.h"
#include "platform/data/SceneData.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(WeaponsCollection)

WeaponsCollection* WeaponsCollection::collection = nullptr;

namespace {
bool holds(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }
}  // namespace

void WeaponsCollection::Awake() { collection = this; }

// The pointer is cleared only while it still names this object, so destroying an old catalogue
// after a newer one has awoken leaves the newer one in place.
void WeaponsCollection::OnDestroy() {
  if (collection == this) collection = nullptr;
}

GameObject* WeaponsCollection::create(const std::vector<std::string>& list, const std::string& name) {
  // The list decides what may be created: a name outside it never reaches InstantiateTemplate,
  // even if a template of that name exists.
  if (name.empty() || std::find(list.begin(), list.end(), name) == list.end()) return nullptr;
  return InstantiateTemplate(name, Vector3::zero(), Quaternion::identity());
}

GameObject* WeaponsCollection::GetWeapon(const std::string& name) const {
  if (holds(name, "Knife")) return GetKnife(name);
  if (holds(name, "Pistol")) return GetPistol(name);
  if (holds(name, "Rifle")) return GetRifle(name);
  return nullptr;
}

int WeaponsCollection::MagIndex(const std::string& code, bool isPistol) {
  // Codes match as substrings, so a longer text containing one also works. isPistol matters only
  // for 9MM and 357M, which have separate pistol and non-pistol magazines.
  if (holds(code, "9MM")) return isPistol ? 0 : 1;
  if (holds(code, "22E")) return 2;
  if (holds(code, "50BX")) return 3;
  if (holds(code, "357M")) return isPistol ? 4 : 5;
  if (holds(code, "556M")) return 6;
  if (holds(code, "762M")) return 7;
  if (holds(code, "PlasmaPack")) return 8;
  return -1;
}

GameObject* WeaponsCollection::GetAmmoMag(const std::string& code, bool isPistol) const {
  int i = MagIndex(code, isPistol);
  // ammoMags is filled as a field and may be shorter than the indexes MagIndex gives, so the size
  // is tested before the entry is read.
  if (i < 0 || i >= static_cast<int>(ammoMags.size()) || ammoMags[i].empty()) return nullptr;
  return InstantiateTemplate(ammoMags[i], Vector3::zero(), Quaternion::identity());
}

void WeaponsCollection::Fields(FieldVisitor& v) {
  v("knivesPrefab", knivesPrefab);
  v("pistolPrefabs", pistolPrefabs);
  v("riflePrefabs", riflePrefabs);
  v("ammoMags", ammoMags);
}

}  // namespace game
