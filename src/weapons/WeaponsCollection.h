// WeaponsCollection: the scene's catalogue of weapon and magazine templates.
// Every weapon the game creates by name is an instance of one of them, found
// by its clean weapon name (template names carry no blanks, so both clean-name
// rules give the template's name back).
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"

namespace game {

class WeaponsCollection : public platform::Component {
  HC_COMPONENT(WeaponsCollection, platform::Component)

  static constexpr int kMagCount = 9;
  // The catalogue of the scene, set when it is created.
  static WeaponsCollection* collection;

  std::vector<std::string> knivesPrefab, pistolPrefabs, riflePrefabs;
  // Magazine templates at fixed indexes (see MagIndex); "" for none.
  std::vector<std::string> ammoMags;

  void Awake() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;

  // A new instance at the origin, or null when the catalogue has no such name.
  platform::GameObject* GetKnife(const std::string& name) const { return create(knivesPrefab, name); }
  platform::GameObject* GetPistol(const std::string& name) const { return create(pistolPrefabs, name); }
  platform::GameObject* GetRifle(const std::string& name) const { return create(riflePrefabs, name); }
  // The kind comes from the name's kind word: "Knife", else "Pistol", else "Rifle".
  platform::GameObject* GetWeapon(const std::string& name) const;
  platform::GameObject* GetAmmoMag(const std::string& code, bool isPistol) const;
  // Index of the magazine template for an ammo code, or -1.
  static int MagIndex(const std::string& code, bool isPistol);

 private:
  static platform::GameObject* create(const std::vector<std::string>& list, const std::string& name);
};

}  // namespace game
