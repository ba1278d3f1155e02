// PlayerWeapons: start-up, the weapon positions, the carried-weapons record in
// the save and the after-frame spare check.
#include "player/weapons/PlayerWeapons.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerInventory.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponSaveText.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsCollection.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(PlayerWeapons)

namespace {
// Three lists separated by colons: names, bullets and lives. Each has four places in the order
// knife, pistol, rifle, weapon in hand.
constexpr const char* kEmptyRecord = "None,None,None,None:0,0,0,0:0,0,0,0";

// The weapons among a position's children, in child order.
std::vector<WeaponType*> weaponsUnder(const Transform* t) {
  // A missing position gives an empty list, so callers need no null check of their own.
  std::vector<WeaponType*> list;
  if (!t) return list;
  for (Transform* child : t->children()) {
    // A weapon marked for destruction can still be a child of the position; counting it would make
    // an emptied hand or holster look occupied.
    if (child->gameObject().destroyPending()) continue;
    if (auto* w = child->GetComponent<WeaponType>()) list.push_back(w);
  }
  return list;
}
}  // namespace

void PlayerWeapons::Register(TypeBuilder<PlayerWeapons>& t) {
  t.handler("PickWeapon", &PlayerWeapons::PickWeapon);
  t.handler("ArmKnife", &PlayerWeapons::ArmKnife);
  t.handler("ArmPistol", &PlayerWeapons::ArmPistol);
  t.handler("ArmRifle", &PlayerWeapons::ArmRifle);
  t.handler("DisarmKnife", &PlayerWeapons::DisarmKnife);
  t.handler("DisarmPistol", &PlayerWeapons::DisarmPistol);
  t.handler("DisarmRifle", &PlayerWeapons::DisarmRifle);
  t.handler(message::WeaponIsRemoved, &PlayerWeapons::WeaponIsRemovedReciecer);
  t.handler("RetoggleWeapons", &PlayerWeapons::RetoggleWeapons);
  t.handler("ResetAnimationParameters", &PlayerWeapons::ResetAnimationParameters);
  t.handler("ResetObjectPickFlags", &PlayerWeapons::ResetObjectPickFlags);
  t.handler("GunToLeftHand", &PlayerWeapons::GunToLeftHand);
  t.handler("GunOnLeftUpdatePosition", &PlayerWeapons::GunOnLeftUpdatePosition);
  t.handler("GunToRightHand", &PlayerWeapons::GunToRightHand);
  t.handler("SaveCarryWeapons", &PlayerWeapons::SaveCarryWeapons);
  t.handler("StoreWeapon", &PlayerWeapons::StoreWeapon);
  t.handler("PauseWeaponLookTarget", &PlayerWeapons::PauseWeaponLookTarget);
  t.routine("InitializationHold", &PlayerWeapons::InitializationHold);
  t.routine("DropHandWeaponsCheckDelay", &PlayerWeapons::DropHandWeaponsCheckDelay);
  RegisterFiring(t);
  RegisterDropping(t);
}

void PlayerWeapons::Fields(FieldVisitor& v) {
  v("gunHandPos", gunHandPos);
  v("knifeHandPos", knifeHandPos);
  v("knifeHolster", knifeHolster);
  v("pistolHolster", pistolHolster);
  v("rifleHolster", rifleHolster);
  v("dropWeaponInSec", dropWeaponInSec);
  v("enableWeaponToggle", enableWeaponToggle);
  v("isReadyToFire", isReadyToFire);
  v("isReadyToReload", isReadyToReload);
}

void PlayerWeapons::RuntimeState(FieldVisitor& v) const {
  auto copy = [&v](const char* n, auto value) { v(n, value); };
  auto name = [](const Ref<WeaponType>& w) { return w ? w->gameObject().name() : std::string("None"); };
  copy("knife", name(knife));
  copy("pistol", name(pistol));
  copy("rifle", name(rifle));
  copy("holsterKnifeTempSwap", name(holsterKnifeTempSwap));
  copy("holsterPistolTempSwap", name(holsterPistolTempSwap));
  copy("holsterRifleTempSwap", name(holsterRifleTempSwap));
  copy("currentWeaponType", name(currentWeaponType));
  copy("weaponToPick", name(weaponToPick));
  copy("hasExtraWeapon", hasExtraWeapon);
  copy("isSwapWeapons", isSwapWeapons);
  copy("isHeavyWeapon", isHeavyWeapon);
  copy("isReloading", isReloading);
  copy("isWeaponFiring", isWeaponFiring);
  copy("gunHasAmmo", gunHasAmmo);
  copy("isInitLoadingDone", isInitLoadingDone);
  copy("showWeaponInfo", showWeaponInfo);
  copy("dropWeaponCounter", dropWeaponCounter);
  // Text that is not being shown is reported as empty, so that a leftover string does not look
  // like something on the screen.
  copy("ammoStatusText", ammoStatusShown ? ammoStatusText : std::string());
  copy("weaponInfoText", weaponInfoShown ? weaponInfoText : std::string());
  copy("weaponInfoColor", weaponInfoColor);
  copy("statusInfoText", statusInfoShown ? statusInfoText : std::string());
  copy("carryRecord", CarryWeaponsRecord());
}

void PlayerWeapons::Awake() {
  damageSys = GetComponent<HumanoidDamageSys>();
  lifeSys = GetComponent<LifeSys>();
  inventory = GetComponent<PlayerInventory>();
}

void PlayerWeapons::OnEnable() {
  // The load below creates the saved weapons, so running it on every enable would add them a
  // second time.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  // Controls and animations must be found before the load, because LoadWeapon sets the weapon type
  // and the animator through them when a weapon goes into the hand.
  playerControl = GetComponent<ZK_PlayerControls>();
  anim = GetComponent<A_PlayerAnimations>();
  LoadCarryWeapons(GameDataScript::GetPlayerCarryWeapons());
  StartRoutine(InitializationHold(1));
}

Routine PlayerWeapons::InitializationHold(float seconds) {
  isInitLoadingDone = false;
  if (OSD_toggleButtons* o = hud()) o->ShowWeaponsCover(true);
  co_await Wait(seconds);
  isInitLoadingDone = true;
  // The HUD is looked up again after the wait, since it may have appeared or gone in that time.
  if (OSD_toggleButtons* o = hud()) o->ShowWeaponsCover(false);
}

OSD_toggleButtons* PlayerWeapons::hud() const {
  GameObject* go = OSD_toggleButtons::thisObject.get();
  return go ? go->GetComponent<OSD_toggleButtons>() : nullptr;
}

PlayerInventory* PlayerWeapons::inventoryRef() const { return inventory.get(); }

int PlayerWeapons::carried(const WeaponType& weapon) const {
  PlayerInventory* inv = inventory.get();
  // GetAmmoType is not const, hence the cast. Without an inventory the player counts as carrying
  // nothing.
  return inv ? inv->carryAmmo.GetStoredAmmo(const_cast<WeaponType&>(weapon).GetAmmoType()) : 0;
}

// Without a damage system both arms count as attached.
bool PlayerWeapons::armLDetached() const { return damageSys && damageSys->isArmLDetached; }
bool PlayerWeapons::armRDetached() const { return damageSys && damageSys->isArmRDetached; }

// The player's sounds come from its sound component; without one nothing plays.
void PlayerWeapons::sound(const char* handler, int kind) { neighbour::Call(gameObject(), handler, Value(kind)); }
void PlayerWeapons::buzz() { neighbour::Call(gameObject(), "PlayPickUpBuzz"); }

bool PlayerWeapons::HasWeapon() const { return knife || pistol || rifle; }
WeaponType* PlayerWeapons::GetCurrentWeapon() const { return currentWeaponType.get(); }
ZK_PlayerControls* PlayerWeapons::controls() const { return playerControl.get(); }
A_PlayerAnimations* PlayerWeapons::animations() const { return anim.get(); }

// ---- positions ----

WeaponType* PlayerWeapons::KnifeHandWeapon() const {
  // What a hand holds is read from the children of its position and not from the slot references,
  // so it follows the parenting at that moment.
  auto list = weaponsUnder(knifeHandPos.get());
  return list.empty() ? nullptr : list.front();
}

WeaponType* PlayerWeapons::GunHandWeapon() const {
  auto list = weaponsUnder(gunHandPos.get());
  return list.empty() ? nullptr : list.front();
}

WeaponType* PlayerWeapons::GetWeaponOnHand() const {
  // The knife hand is asked first, so it wins if both hands hold something.
  if (WeaponType* k = KnifeHandWeapon()) return k;
  return GunHandWeapon();
}

// Types are 1 for knife, 2 for pistol and 3 for rifle here and in the two lookups below. Any other
// number gives null, which callers must be ready for.
Transform* PlayerWeapons::Holster(int type) const {
  switch (type) {
    case 1: return knifeHolster.get();
    case 2: return pistolHolster.get();
    case 3: return rifleHolster.get();
    default: return nullptr;
  }
}

// Returns the address of the member itself, so that a caller can assign the slot by type.
Ref<WeaponType>* PlayerWeapons::SlotRef(int type) {
  switch (type) {
    case 1: return &knife;
    case 2: return &pistol;
    case 3: return &rifle;
    default: return nullptr;
  }
}

Ref<WeaponType>* PlayerWeapons::SpareRef(int type) {
  switch (type) {
    case 1: return &holsterKnifeTempSwap;
    case 2: return &holsterPistolTempSwap;
    case 3: return &holsterRifleTempSwap;
    default: return nullptr;
  }
}

WeaponType* PlayerWeapons::GetHolsterWeapon(int type) const {
  auto list = weaponsUnder(Holster(type));
  // Exactly one weapon is required. During a swap a holster may hold two, and the answer is then
  // null, the same as for an empty one; CarryWeaponsRecord looks at the children itself for that
  // reason.
  return list.size() == 1 ? list.front() : nullptr;
}

bool PlayerWeapons::CheckHolsterHasWeapon(int type) const { return GetHolsterWeapon(type) != nullptr; }

bool PlayerWeapons::SetHolsterWeapon(int type) {
  WeaponType* w = GetHolsterWeapon(type);
  Ref<WeaponType>* slot = SlotRef(type);
  // True means that the slot now refers to the holstered weapon. Otherwise the slot keeps its old
  // value and only the pistol or rifle total on the HUD is blanked; a knife has no total.
  if (w && slot) {
    *slot = w;
    refreshSlotTotal(type);
    return true;
  }
  if (OSD_toggleButtons* o = hud()) {
    if (type == 2) o->SetPistolTotAmmoText("");
    if (type == 3) o->SetRifleTotAmmoText("");
  }
  return false;
}

void PlayerWeapons::SetLayerRecursively(GameObject& go, int layer) {
  go.setLayer(layer);
  // Only the object and its direct children change layer; deeper descendants keep theirs. Children
  // whose names contain "Effects" or "outline" keep their own layer too.
  for (Transform* child : go.transform().children()) {
    const std::string& n = child->gameObject().name();
    if (n.find("Effects") != std::string::npos || n.find("outline") != std::string::npos) continue;
    child->gameObject().setLayer(layer);
  }
}

Vector3 PlayerWeapons::rendererCentre(const WeaponType& weapon) const {
  // The centre of the drawn shape is preferred, as the object's origin may lie away from it.
  if (auto* r = weapon.GetComponent<Renderer>()) return r->bounds().center;
  return weapon.transform().position();
}

bool PlayerWeapons::IsWeaponGrounded(const WeaponType& weapon) const {
  float h = rendererCentre(weapon).y;
  if (auto* ot = weapon.GetComponent<ObjectTypeScript>())
    if (Transform* marker = ot->uiMarkerOrigin.get()) h = marker->position().y;
  // The height is measured from the player's own position, with the item's marker taking
  // precedence over the renderer. With the player at 1.0, a marker at 1.2 is grounded (0.2) and
  // one at 1.5 is not (0.5). Anything below the player counts as grounded.
  return h - transform().position().y < 0.35f;
}

// ---- the carried-weapons record ----

void PlayerWeapons::LoadCarryWeapons(const std::string& record) {
  // An empty record is read as the empty one. A record with fewer than three lists is padded,
  // because the three indexes below would otherwise run past the end.
  std::vector<std::string> lists = base::Split(record.empty() ? std::string(kEmptyRecord) : record, ':');
  while (lists.size() < 3) lists.emplace_back();
  LoadWeapon(base::Split(lists[0], ','), base::Split(lists[1], ','), base::Split(lists[2], ','));
}

void PlayerWeapons::loadHolster(int position, const std::string& name, const std::vector<std::string>& bullets,
                                const std::vector<std::string>& lives) {
  WeaponsCollection* catalogue = WeaponsCollection::collection;
  // Places in the record count from 0, weapon types from 1: place 1 is the pistol, type 2.
  int kind = position + 1;
  GameObject* go = kind == 1 ? catalogue->GetKnife(name) : kind == 2 ? catalogue->GetPistol(name)
                                                                     : catalogue->GetRifle(name);
  if (!go) return;
  auto* w = go->GetComponent<WeaponType>();
  Transform* holster = Holster(kind);
  if (!w || !holster) {
    // The object already exists at this point, so it is destroyed rather than left loose in the
    // world.
    Destroy(*go);
    return;
  }
  *SlotRef(kind) = w;
  holsterSlotInto(*w, *holster);
  if (OSD_toggleButtons* o = hud()) o->ShowWeaponImage(kind, false);
  w->SetWeaponUser(&transform());
  // The place in the record, not the type, selects this weapon's entry in the bullets and lives
  // lists.
  weapon_save_text::RestoreCounts(*w, bullets, lives, static_cast<size_t>(position));
  if (kind == 2) SetPistolTotalAmmoText(w);
  if (kind == 3) SetRifleTotalAmmoText(w);
}

void PlayerWeapons::holsterSlotInto(WeaponType& w, Transform& holster) {
  // The world pose is not kept: the weapon takes the holster's position and rotation through the
  // zero offset and identity set next.
  w.transform().SetParent(&holster, false);
  w.transform().setLocalPosition(Vector3::zero());
  w.transform().setLocalRotation(Quaternion::identity());
  w.gameObject().setTag(tag::Untagged);
  SetLayerRecursively(w.gameObject(), layer::PlayerBody);
  // With its own rigid body the weapon would be moved by physics instead of following the holster.
  if (auto* ot = w.GetComponent<ObjectTypeScript>()) ot->DestroyRigidBody();
}

void PlayerWeapons::LoadWeapon(const std::vector<std::string>& names, const std::vector<std::string>& bullets,
                               const std::vector<std::string>& lives) {
  WeaponsCollection* catalogue = WeaponsCollection::collection;
  // Without a catalogue nothing is loaded, and names beyond the fourth are ignored.
  for (size_t i = 0; catalogue && i < names.size() && i < 4; ++i) {
    const std::string& name = names[i];
    if (name == "None") continue;
    // The first three places go straight to their holsters. The fourth, the weapon in hand, goes
    // through PickWeapon so that it passes the same checks as a pick-up in play.
    if (i < 3) {
      loadHolster(static_cast<int>(i), name, bullets, lives);
      continue;
    }
    GameObject* go = catalogue->GetWeapon(name);
    if (!go) continue;
    auto* w = go->GetComponent<WeaponType>();
    if (!w) {
      Destroy(*go);
      continue;
    }
    // The counts are set before the pick-up so that a refused weapon is dropped with its saved
    // ammunition. They are set again after an accepted one, so that the saved numbers are those
    // that stand.
    weapon_save_text::RestoreCounts(*w, bullets, lives, i);
    weaponToPick = w;
    PickWeapon();
    // PickWeapon's outcome is read from the weapon: it was accepted only if its user is now this
    // player.
    if (w->GetWeaponUser() != &transform()) {
      // Refused (its hand arm is gone): it lies at the player's feet as a
      // drop, so that it is neither lost at the origin nor at the next save.
      weaponToPick = nullptr;
      w->transform().SetParent(transform().parent(), false);
      w->transform().setPosition(transform().position() + transform().forward() * 0.5f);
      w->SetWeaponUser(&transform());
      DropWeapon(w, false, false);
      continue;
    }
    int kind = static_cast<int>(w->weaponType);
    if (playerControl) playerControl->weaponType = kind;
    if (anim) anim->SetSwappableWeapons(false);
    weapon_save_text::RestoreCounts(*w, bullets, lives, i);
    if (kind == 3) SetRifleTotalAmmoText(w);
    if (kind == 2) SetPistolTotalAmmoText(w);
  }
  StartRoutine(DropHandWeaponsCheckDelay(0.4f));
}

Routine PlayerWeapons::DropHandWeaponsCheckDelay(float seconds) {
  co_await Wait(seconds);
  // Which arms are missing is known once the body has put its limbs on.
  auto* limbs = GetComponent<LimbsPartManager>();
  // The wait is capped at 600 frames, about ten seconds at 60 frames a second, so the routine goes
  // on even if the limbs never report ready.
  for (int frame = 0; limbs && !limbs->isInitialized && frame < 600; ++frame) co_await NextFrame();
  // The right arm carries the gun hand and the left arm the knife hand, so each missing arm drops
  // only its own weapon.
  if (armRDetached()) DropGunHandWeapon();
  if (armLDetached()) DropKnifeHandWeapon();
}

std::string PlayerWeapons::CarryWeaponsRecord() const {
  WeaponType* items[4] = {GetHolsterWeapon(1), GetHolsterWeapon(2), GetHolsterWeapon(3), GetWeaponOnHand()};
  // Mid-swap the hand is empty and one holster briefly holds two weapons:
  // the one just holstered is saved as the weapon in hand, so neither is lost.
  if (!items[3]) {
    // The lowest type with two weapons is used. Its first child keeps the holster's place and its
    // second, the later child, takes the place of the hand.
    for (int kind = 1; kind <= 3; ++kind) {
      auto list = weaponsUnder(Holster(kind));
      if (list.size() < 2) continue;
      items[kind - 1] = list[0];
      items[3] = list[1];
      break;
    }
  }
  std::vector<std::string> names, bullets, lives;
  for (WeaponType* w : items) {
    // Empty places are written out as "None" and "0" because loading goes by position. With
    // nothing carried the result is exactly kEmptyRecord.
    names.push_back(w ? w->GetCleanName() : "None");
    bullets.push_back(w ? weapon_save_text::BulletsText(*w) : "0");
    lives.push_back(w ? weapon_save_text::LifeText(*w) : "0");
  }
  return base::Join(names, ",") + ":" + base::Join(bullets, ",") + ":" + base::Join(lives, ",");
}

void PlayerWeapons::SaveCarryWeapons() { GameDataScript::SavePlayerCarryWeapons(CarryWeaponsRecord()); }

// ---- after-frame step ----

void PlayerWeapons::LateUpdate() {
  lateUpdateTimer += Time::deltaTime();
  // The spare check runs at most twice a second, so hasExtraWeapon and the animator can lag behind
  // a swap by about half a second. The time beyond 0.5 is dropped when the timer restarts.
  if (lateUpdateTimer < 0.5f) return;
  lateUpdateTimer = 0;
  bool extra = holsterKnifeTempSwap || holsterPistolTempSwap || holsterRifleTempSwap;
  // The HUD gets the current weapon type while any spare is held, and 0 when there is none or the
  // controls are missing.
  if (OSD_toggleButtons* o = hud()) o->ShowWeaponCarrySwapImage(extra && playerControl ? playerControl->weaponType : 0);
  hasExtraWeapon = extra;
  if (anim) anim->SetHasExtraWeapon(extra);
}

}  // namespace game
