// PlayerInventory: the carry ledger's load and save, the pick-up animation
// choice, and taking from and storing into magazines, packs and supply boxes
// with their HUD messages.
#include "player/weapons/PlayerInventory.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameDataScript.h"
#include "terminal/PlayerStatsManager.h"
#include "weapons/AmmoStorage.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(PlayerInventory)

namespace {
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
bool holds(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }
// Without a space, find gives npos and substr returns the whole text, so a bare code such as "AB"
// works as well as "AB 12". A leading space gives an empty word.
std::string firstWord(const std::string& s) { return s.substr(0, s.find(' ')); }
// A count in an item's text; anything that is not a whole number counts as none.
int countOf(const std::string& text) {
  int n = 0;
  // A negative number parses but still comes back as 0, so no negative amount reaches the ledger
  // from an item's text.
  return base::TryParseInt(text, n) && n > 0 ? n : 0;
}
}  // namespace

void PlayerInventory::Register(TypeBuilder<PlayerInventory>& t) {
  t.handler("PickUpForInventory", &PlayerInventory::PickUpForInventory);
  t.handler("InventoryToStorage", &PlayerInventory::InventoryToStorage);
  t.handler("SaveAllInventory", &PlayerInventory::SaveAllInventory);
  t.routine("DelayDestoryRoutine", &PlayerInventory::DelayDestoryRoutine);
}

void PlayerInventory::Fields(FieldVisitor& v) {
  v("interactCollider", interactCollider);
  v("inventoryItemToPick", inventoryItemToPick);
}

void PlayerInventory::RuntimeState(FieldVisitor& v) const {
  // This method is const, so the visitor gets a copy of each value and cannot change the component
  // through it.
  auto copy = [&v](const char* n, auto value) { v(n, value); };
  copy("carryAmmo", carryAmmo.GetAllAmmoCounts());
  copy("lastMessage", lastMessage);
  copy("lastMessageColor", lastMessageColor);
}

void PlayerInventory::Awake() {
  anim = GetComponent<A_PlayerAnimations>();
  playerWeapons = GetComponent<PlayerWeapons>();
}

void PlayerInventory::OnEnable() {
  // Enabling the component again must not load the saved counts over what has been picked up
  // since.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  carryAmmo.SetMaxCapacity(WeaponsAmmo::kPlayerCapacity);
  carryAmmo.LoadSavedData(base::Split(GameDataScript::GetPlayerCarryAmmo(), ','));
  if (playerWeapons) playerWeapons->UpdateWeaponsAmmoText();
}

void PlayerInventory::SaveAllInventory() { GameDataScript::SavePlayerCarryAmmo(carryAmmo.GetAllAmmoCounts()); }

OSD_toggleButtons* PlayerInventory::hud() const {
  // The HUD object is looked up on each call because it may not exist; callers have to check for
  // null.
  GameObject* go = OSD_toggleButtons::thisObject.get();
  return go ? go->GetComponent<OSD_toggleButtons>() : nullptr;
}

// The interaction's current action word ("TAKE", "STORE"); empty without one.
std::string PlayerInventory::actionWord() const {
  Component* c = interactCollider.get();
  return c ? neighbour::GetString(c->gameObject(), "ObjectInteraction", "actionName", "") : std::string();
}

void PlayerInventory::Update() {
  ObjectTypeScript* item = inventoryItemToPick.get();
  if (!item || !anim) return;
  const std::string& type = item->objectType;
  // Other kinds of item leave the animator untouched here.
  if (!holds(type, "AmmoMag") && !holds(type, "AmmoPack") && !holds(type, "AmmoSupply")) return;
  anim->SetObjectToPick(true);
  std::string word = actionWord();
  // Any other word, including the empty one when there is no interaction, leaves the pick-up type
  // as it was.
  if (word == "TAKE") anim->SetPickUpType(6);
  else if (word == "STORE") anim->SetPickUpType(7);
  anim->SetObjectToPickGrounded(true);
}

// Blanks go first because the lists end in a separator and a space: "A(3), " loses the space, then
// the comma, and becomes "A(3)". Each kind is stripped once, so blanks uncovered by removing `c`
// remain. A list that gained no entries, "STORE:\n", becomes "STORE:".
std::string PlayerInventory::TrimTrailing(std::string text, char c) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.pop_back();
  while (!text.empty() && text.back() == c) text.pop_back();
  return text;
}

void PlayerInventory::message(const std::string& text, bool green, float seconds) {
  // The fields are set before the HUD is looked up, so the last message is recorded even without a
  // HUD. Only the text is passed on; colour and duration stay in the fields.
  lastMessage = text;
  lastMessageColor = green ? kGreen : kRed;
  lastMessageSeconds = seconds;
  if (OSD_toggleButtons* o = hud()) neighbour::Call(o->gameObject(), "ShowTextStatusInfo", Value(text));
}

void PlayerInventory::pickUpSound(float volume) { neighbour::Call(gameObject(), "PlayPickUpItem", Value(volume)); }
void PlayerInventory::buzz() { neighbour::Call(gameObject(), "PlayPickUpBuzz"); }
void PlayerInventory::breakAnimation() {
  if (anim) anim->BreakAnimation();
}

void PlayerInventory::refreshReadouts() {
  if (playerWeapons) playerWeapons->UpdateWeaponsAmmoText();
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) neighbour::Call(stats->gameObject(), "UpdateInfoDisplay");
}

// A supply box item is a child of the box; one elsewhere is an error in the scene.
AmmoStorage* PlayerInventory::boxOf(ObjectTypeScript& item) const {
  Transform* parent = item.transform().parent();
  AmmoStorage* box = parent ? parent->GetComponent<AmmoStorage>() : nullptr;
  if (!box) Log::Error("Ammo supply item " + item.gameObject().name() + " has no supply box above it");
  return box;
}

// ---- take ----

bool PlayerInventory::takeFromBox(ObjectTypeScript& item, AmmoStorage& box) {
  std::string code = firstWord(item.objectName);
  // The room left in the ledger limits the request: with 90 of 120 carried, the box is asked for
  // 30. The box answers with what it really gave, and that number is stored and shown.
  int free = carryAmmo.GetMaxAmmo(code) - carryAmmo.GetStoredAmmo(code);
  if (carryAmmo.IsAmmoFull(code)) {
    buzz();
    breakAnimation();
    message(code + " Ammo Full", false, 2);
  } else {
    int taken = box.TakeAmmo(code, free);
    carryAmmo.StoreAmmo(code, taken);
    pickUpSound(1);
    message("Mag " + code + " (" + std::to_string(taken) + ")", true, 2);
  }
  // The item's text is rewritten on both paths to the box's current stock, for example "40/200".
  item.description = std::to_string(box.GetStoredAmmo(code)) + "/" + std::to_string(box.GetMaxAmmo(code));
  return false;
}

void PlayerInventory::takeAllFromBox(AmmoStorage& box) {
  Log::Info(">>> Take ALL AMMO");
  std::string text = "CARRY:\n";
  bool success = false;
  for (auto& pack : box.ammoMagPacks) {
    // Empty entries and the one named Mag_All are passed over. A pack without an ObjectTypeScript
    // is skipped too, since the ammunition code is read from that script.
    if (!pack || pack->gameObject().name() == "Mag_All") continue;
    auto* ot = pack->GetComponent<ObjectTypeScript>();
    if (!ot) continue;
    std::string c = firstWord(ot->objectName);
    if (carryAmmo.IsAmmoFull(c)) {
      text += c + "(FULL), ";
      continue;
    }
    int taken = box.TakeAmmo(c, carryAmmo.GetMaxAmmo(c) - carryAmmo.GetStoredAmmo(c));
    carryAmmo.StoreAmmo(c, taken);
    if (taken == 0) {
      text += c + "(NONE), ";
    } else {
      text += c + "(" + std::to_string(taken) + "), ";
      // One type that yielded anything makes the whole action a success, even if others were full
      // or the box had none of them.
      success = true;
    }
  }
  if (success) {
    pickUpSound(1);
  } else {
    breakAnimation();
    buzz();
  }
  message(TrimTrailing(text, ','), success, 5);
}

bool PlayerInventory::takeLooseMag(ObjectTypeScript& item) {
  std::string code = firstWord(item.objectName);
  std::string word = firstWord(item.description);
  int quantity = 0;
  if (code == "PlasmaPack") {
    if (!word.empty() && word.back() == '%') word.pop_back();
    // A PlasmaPack is described in percent, and the whole hundreds count as packs: "250%" loses
    // its sign and gives 250 / 100 = 2 by integer division.
    quantity = countOf(word) / 100;
  } else {
    quantity = countOf(word);
  }
  if (carryAmmo.IsAmmoFull(code)) {
    buzz();
    message(code + " Ammo Full", false, 2);
    // False tells the caller to leave the magazine in the world.
    return false;
  }
  carryAmmo.StoreAmmo(code, quantity);
  pickUpSound(1);
  message("Mag " + code + " (" + std::to_string(quantity) + ")", true, 2);
  return true;
}

bool PlayerInventory::takePack(ObjectTypeScript& item) {
  std::string lines;
  std::vector<std::string> left;
  bool stays = false, stored = false;
  // The description lists codes and counts, as in "A=30/B=10"; an entry without '=' is ignored. If
  // A is already full and B has room for 10, B is stored, `left` holds "A=30", and the pack stays
  // with that as its new text.
  for (const std::string& entry : base::Split(item.description, '/')) {
    size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    std::string code = entry.substr(0, eq);
    int count = countOf(entry.substr(eq + 1));
    int leftover = count;
    if (carryAmmo.IsAmmoFull(code)) {
      stays = true;
    } else {
      // StoreAmmo returns what did not fit, and the line for the message is built afterwards so
      // that it shows the new total.
      leftover = carryAmmo.StoreAmmo(code, count);
      stored = true;
      lines += code + " (" + std::to_string(carryAmmo.GetStoredAmmo(code)) + "/" +
               std::to_string(carryAmmo.GetMaxAmmo(code)) + ")\n";
    }
    if (leftover > 0) left.push_back(code + "=" + std::to_string(leftover));
  }
  if (stays) item.description = base::Join(left, "/");
  if (stored) {
    pickUpSound(1);
    message(TrimTrailing(lines, '/'), true, 4);
  } else {
    buzz();
    message("Ammo Full", false, 2);
  }
  return !stays;
}

void PlayerInventory::PickUpForInventory() {
  ObjectTypeScript* item = inventoryItemToPick.get();
  if (!item) return;
  const std::string& type = item->objectType;
  bool usedUp = true;
  // The supply kind is handled apart because its item stands for the box's stock and must survive
  // the pick-up. "ALL" in the type empties every pack of the box into the ledger as far as there
  // is room.
  if (holds(type, "AmmoSupply")) {
    AmmoStorage* box = boxOf(*item);
    if (!box) return;
    if (holds(type, "ALL")) takeAllFromBox(*box);
    else takeFromBox(*item, *box);
    usedUp = false;
  } else if (holds(type, "AmmoMag")) {
    usedUp = takeLooseMag(*item);
  } else if (holds(type, "AmmoPack")) {
    usedUp = takePack(*item);
  }
  refreshReadouts();
  if (usedUp) {
    // The reference has to be set before the call below, because the routine takes its target from
    // it.
    savedObjectRef = &item->gameObject();
    DelayDestoryPickObject();
  }
}

void PlayerInventory::DelayDestoryPickObject() {
  // The collider goes off at once, so the item cannot be hit again while it waits to be destroyed.
  if (ObjectTypeScript* item = inventoryItemToPick.get()) item->EnableCollider(false);
  StartRoutine(DelayDestoryRoutine(0.1f));
}

Routine PlayerInventory::DelayDestoryRoutine(float seconds) {
  // The target is copied before the wait, so a second pick-up that overwrites savedObjectRef
  // cannot redirect this routine. The check after the wait covers an object that has gone in the
  // meantime.
  Ref<GameObject> target = savedObjectRef;
  co_await Wait(seconds);
  if (target) Destroy(target.get());
}

// ---- store ----

void PlayerInventory::storeAll(AmmoStorage& box) {
  std::string text = "STORE:\n";
  bool success = false;
  for (auto& pack : box.ammoMagPacks) {
    if (!pack || pack->gameObject().name() == "Mag_All") continue;
    auto* ot = pack->GetComponent<ObjectTypeScript>();
    if (!ot) continue;
    std::string c = firstWord(ot->objectName);
    // The carried amount is taken out first and whatever the box refuses is put back: with 50
    // carried and room for 20, the excess is 30, which returns to the ledger, and the message
    // shows 20.
    int q = carryAmmo.TakeAmmo(c, 99999);
    if (q == 0) {
      text += c + "(NONE), ";
      continue;
    }
    // Fullness is read before storing; read afterwards, a box that this very store had filled
    // would be reported as FULL.
    bool full = box.IsAmmoFull(c);
    int excess = box.StoreAmmo(c, q);
    if (excess > 0) carryAmmo.StoreAmmo(c, excess);
    if (full) {
      text += c + "(FULL), ";
    } else {
      text += c + "(" + std::to_string(q - excess) + "), ";
      success = true;
    }
  }
  if (success) pickUpSound(0.5f);
  else buzz();
  message(TrimTrailing(text, ','), success, 5);
  refreshReadouts();
}

void PlayerInventory::storeOne(ObjectTypeScript& item, AmmoStorage& box) {
  std::string c = firstWord(item.objectName);
  int q = carryAmmo.TakeAmmo(c, 99999);
  bool full = false;
  if (q > 0) {
    // As in storeAll, this must be read before the store changes the box.
    full = box.IsAmmoFull(c);
    int excess = box.StoreAmmo(c, q);
    if (excess > 0) carryAmmo.StoreAmmo(c, excess);
    if (!full) {
      refreshReadouts();
      pickUpSound(0.5f);
      message(c + " (" + std::to_string(q - excess) + ") Stored", true, 2);
      return;
    }
  }
  // Reached when nothing was carried or the box was already full. In the first case `full` is
  // still false, which selects the "No Ammo" text.
  buzz();
  breakAnimation();
  message(full ? c + " Storage Full" : c + " No Ammo", false, 2);
}

void PlayerInventory::InventoryToStorage() {
  ObjectTypeScript* item = inventoryItemToPick.get();
  // Only supply boxes accept ammunition; with a loose magazine or pack selected, nothing happens.
  if (!item || !holds(item->objectType, "AmmoSupply")) return;
  AmmoStorage* box = boxOf(*item);
  if (!box) return;
  if (holds(item->objectType, "ALL")) storeAll(*box);
  else storeOne(*item, *box);
}

}  // namespace game
