// PlayerInventory: the player's carried ammunition (the carry ledger with the
// player's capacities), saved under "PlayerAmmo". The interaction selects an
// ammunition item and offers "TAKE" or "STORE"; this component tells the
// animator which pick-up to play, and the clip events move the ammunition
// between the ledger and loose magazines, packs and supply boxes.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "weapons/WeaponsAmmo.h"

namespace game {

class A_PlayerAnimations;
class AmmoStorage;
class ObjectTypeScript;
class OSD_toggleButtons;
class PlayerWeapons;

class PlayerInventory : public platform::Component {
  HC_COMPONENT(PlayerInventory, platform::Component)

  WeaponsAmmo carryAmmo;
  platform::Ref<platform::Component> interactCollider;  // the player's interaction (its action word)
  platform::Ref<ObjectTypeScript> inventoryItemToPick;
  platform::Ref<platform::GameObject> savedObjectRef;
  // The last status message and its colour (also read by dumps).
  std::string lastMessage;
  platform::Color lastMessageColor{1, 1, 1, 1};
  float lastMessageSeconds = 0;

  static void Register(platform::TypeBuilder<PlayerInventory>& t);
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  void SaveAllInventory();
  void PickUpForInventory();
  void InventoryToStorage();
  void DelayDestoryPickObject();
  platform::Routine DelayDestoryRoutine(float seconds);

  // Text ends the messages share: trailing blanks off, then trailing `c`.
  static std::string TrimTrailing(std::string text, char c);

 private:
  OSD_toggleButtons* hud() const;
  void message(const std::string& text, bool green, float seconds);
  void pickUpSound(float volume);
  void buzz();
  void breakAnimation();
  void refreshReadouts();
  std::string actionWord() const;
  AmmoStorage* boxOf(ObjectTypeScript& item) const;
  bool takeFromBox(ObjectTypeScript& item, AmmoStorage& box);
  void takeAllFromBox(AmmoStorage& box);
  bool takeLooseMag(ObjectTypeScript& item);
  bool takePack(ObjectTypeScript& item);
  void storeAll(AmmoStorage& box);
  void storeOne(ObjectTypeScript& item, AmmoStorage& box);

  platform::Ref<A_PlayerAnimations> anim;
  platform::Ref<PlayerWeapons> playerWeapons;
  bool enabledOnce_ = false;
};

}  // namespace game
