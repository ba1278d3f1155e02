// The interaction sensor: candidates, selection, marker and action words.
#include "interaction/ObjectInteraction.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbAbilities.h"
#include "body/LimbsPartManager.h"
#include "interaction/DoorAnimatedSlide.h"
#include "interaction/InteractionLinks.h"
#include "player/PlayerNeighbours.h"
#include "interaction/ObjectCrate.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/Outline.h"
#include "interaction/PlayerInteractions.h"
#include "interaction/TeRePodObject.h"
#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/ik/PlayerIKMechanics.h"
#include "player/weapons/PlayerInventory.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/walker/VehiclePedCFinput.h"
#include "weapons/AmmoStorage.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponType.h"
#include "weapons/WeaponsAmmo.h"

namespace game {

using namespace platform;
namespace hud = interactionhud;

HC_REGISTER_COMPONENT(ObjectInteraction)

namespace {

bool has(const std::string& text, const char* token) { return text.find(token) != std::string::npos; }

std::string num(float v) { return base::FormatFloat(v); }
std::string num(int v) { return std::to_string(v); }

// Gives the whole text when it holds no blank. MarkerText uses it to cut an ammo code out of an
// object name, so the code has to be the first word there.
std::string firstWord(const std::string& text) {
  size_t end = text.find(' ');
  return end == std::string::npos ? text : text.substr(0, end);
}

// Exactly three blank-separated tokens, the second being "Storage".
bool isStorageTriple(const std::string& type) {
  std::vector<std::string> tokens = base::Split(type, ' ');
  return tokens.size() == 3 && tokens[1] == "Storage";
}

// Looks at the direct parent only, not further up, and gives null for an object without a parent
// as well as for a parent without the component.
template <class T>
T* onParent(const ObjectTypeScript& obj) {
  Transform* parent = obj.transform().parent();
  return parent ? parent->gameObject().GetComponent<T>() : nullptr;
}

// A vehicle door, flap or ramp switch stands open once it moved off its recorded pose.
bool vehicleDoorOpen(const ObjectTypeScript& obj) {
  const Transform* part = &obj.transform();
  Vector3 origPos = obj.origLocalPos;
  Quaternion origRot = obj.origLocalRot;
  // A part named "Collider" is measured through its parent, against the parent's recorded pose,
  // because there the parent is what moves.
  if (obj.gameObject().name() == "Collider" && part->parent()) {
    part = part->parent();
    origPos = obj.origParentLocalPos;
    origRot = obj.origParentLocalRot;
  }
  // Angles and position are folded into one number for each pose. With a recorded rotation of zero
  // and a position of length 1, "then" is 1; turned to Euler angles (0, 90, 0) at the same place,
  // "now" is 91 and the part counts as open. An unmoved part gives equal sums and counts as shut.
  float now = part->localEulerAngles().magnitude() + part->localPosition().magnitude();
  float then = origRot.eulerAngles().magnitude() + origPos.magnitude();
  return now > then;
}

// NA only takes away the use of the limb, not the carrying: a damaged limb still gives "CARRY" to
// a player who can carry. An intact, compatible torso gives "USE:CARRY:CORE" to a player with all
// limbs and nothing carried.
std::string limbWords(const ObjectTypeScript& obj, const ActionContext& ctx) {
  bool na = has(obj.description, "Incompatible") || has(obj.objectName, "Damaged") || ctx.isCarrying;
  std::string s = na ? "NA" : "USE";
  if (ctx.canCarry) s = na ? "CARRY" : "USE:CARRY";
  if (has(obj.objectType, "-torso") && !has(obj.objectName, "Damaged") && !ctx.isCarrying) s += ":CORE";
  return s;
}

std::string weaponWords(const ObjectTypeScript& obj, const ActionContext& ctx) {
  auto* wt = obj.GetComponent<WeaponType>();
  int kind = wt ? static_cast<int>(wt->weaponType) : 0;
  bool objHeavy = wt && wt->isHeavyWeapon;
  // The holster test needs a held weapon, that is a kind above 0. A weapon of the held kind gives
  // a swap whether or not that holster is filled.
  bool swap = (ctx.heldWeaponKind > 0 && ctx.heldHolsterFilled) || ctx.heldWeaponKind == kind;
  const Transform* parent = obj.transform().parent();
  bool inSlot = parent && has(parent->gameObject().name(), "pos (");
  // A rack slot takes the other kind of heavy: nothing to swap with.
  if (swap && inSlot &&
      ((ctx.heldWeaponKind == 3 && !ctx.heldIsHeavy && objHeavy) || (ctx.heldIsHeavy && !objHeavy)))
    swap = false;
  return swap ? "SWAP" : "TAKE";
}

std::string crateWords(const ObjectTypeScript& obj, const ActionContext& ctx) {
  if (!ctx.oneArm()) return "";
  ObjectCrate* crate = onParent<ObjectCrate>(obj);
  // The lid is tested before the pose, so an open crate offers "CLOSE" even upside down, while a
  // shut one lying upside down cannot be opened until it is turned over.
  if (!crate || !crate->isClosed) return "CLOSE";
  if (obj.IsUpsideDown()) return "CARRY";
  return ctx.canCarry ? "OPEN:CARRY" : "OPEN";
}

// An object without a WeaponStorage counts as having room. Only a rack with sub-actions can be
// carried: when full it gives "CARRY" to a player who can carry and "FULL" to one who cannot.
// Storage that is neither rack nor mount gives "STORE" without regard to room.
std::string storageWords(const ObjectTypeScript& obj, const ActionContext& ctx) {
  auto* ws = obj.GetComponent<WeaponStorage>();
  bool room = !ws || ws->HasEmptySlot();
  if (obj.objectName == "Weapons Rack") {
    if (!obj.subActions.empty() && ctx.canCarry) return room ? "STORE:CARRY" : "CARRY";
    return room ? "STORE" : "FULL";
  }
  if (has(obj.objectName, "Weapon Mount")) return room ? "MOUNT" : "FULL";
  return "STORE";
}

std::string vehicleDoorWords(const ObjectTypeScript& obj, const ActionContext& ctx) {
  // The vehicle is the nearest object up the hierarchy with a controller (areas hold their vehicles).
  if (has(obj.objectType, "VehicleDoorL")) {
    // The car controller is looked for first, and a car door asks only that the car can move. A
    // walker also needs one attached arm. An empty result means no buttons.
    if (auto* car = obj.GetComponentInParent<VehicleCFInput>()) return car->IsImmobile() ? "" : "DRIVE";
    if (auto* walker = obj.GetComponentInParent<VehiclePedCFinput>())
      return !walker->IsImmobile() && ctx.oneArm() ? "DRIVE" : "";
    return "";
  }
  if (!ctx.oneArm()) return "";
  return vehicleDoorOpen(obj) ? "CLOSE" : "OPEN";
}

}  // namespace

// Returns the words joined by ':', which the callers split into buttons; an empty string means
// there is nothing to offer. The first matching token decides, so the order of the tests is part
// of the rules: a type holding both "Crate" and "VehicleDoor" gets the crate's words.
std::string ObjectInteraction::ActionString(const ObjectTypeScript& obj, const ActionContext& ctx) {
  const std::string& type = obj.objectType;
  if (has(type, "Limb")) return limbWords(obj, ctx);
  if (has(type, "Weapon")) return weaponWords(obj, ctx);
  // The pod's words need the pod; without one the row offers nothing.
  if (has(type, "TerePod")) {
    auto* pod = onParent<TeRePodObject>(obj);
    if (!pod) return "";
    // With no arm left, on a carry part or on a locked pod, opening and assigning are out and
    // "CARRY" is the one word that can remain. It needs a carry type, and a shut pod unless the
    // object is the "ObjectCarry" itself.
    if ((!ctx.armL && !ctx.armR) || has(type, "Carry") || has(obj.objectName, "LOCKED")) {
      bool carry = ctx.canCarry && has(type, "Carry") && (pod->isClosed || obj.gameObject().name() == "ObjectCarry");
      return carry ? "CARRY" : "";
    }
    std::string word = pod->isClosed ? "OPEN" : "CLOSE";
    // An assigned name containing "POD" is taken as an existing assignment, so the second word
    // offers to remove it instead of making one.
    return word + (has(pod->GetAssignedPodName(), "POD") ? ":REMOVE" : ":ASSIGN");
  }
  if (has(type, "SlideDoor")) {
    auto* door = onParent<DoorAnimatedSlide>(obj);
    if (!door || !ctx.oneArm() || has(obj.objectName, "Special Access")) return "";
    return door->isLocked ? "UNLOCK" : "LOCK";
  }
  if (has(type, "Crate")) return crateWords(obj, ctx);
  // The blanks are part of the token: "Storage" matches only as an inner word, not at the start or
  // end of the type.
  if (has(type, " Storage ")) return storageWords(obj, ctx);
  if (has(type, "Inventory")) {
    if (!ctx.oneArm()) return "";
    // Tested before "AmmoSupply", so a type holding both tokens can be taken but not stored to.
    if (has(type, "AmmoMag")) return "TAKE";
    return has(type, "AmmoSupply") ? "TAKE:STORE" : "";
  }
  if (has(type, "VehicleDoor")) return vehicleDoorWords(obj, ctx);
  if (has(type, "DirectDrive")) return ctx.oneArm() ? "DRIVE" : "";
  return "";
}

// ---- the player's state ----

GameObject* ObjectInteraction::player() const {
  // Without controls the root of the hierarchy stands in for the player, so callers can use the
  // result without a null test.
  if (playerControls) return &playerControls->gameObject();
  return &transform().root().gameObject();
}

// Looks on the sensor's direct parent and keeps what it finds in the mutable damageSys_, which is
// why a const method can fill it. While nothing is found, the lookup is repeated on the next call.
// Callers must expect null.
HumanoidDamageSys* ObjectInteraction::body() const {
  if (!damageSys_)
    if (Transform* parent = transform().parent()) damageSys_ = parent->gameObject().GetComponent<HumanoidDamageSys>();
  return damageSys_.get();
}

// One missing arm or leg is enough to rule out carrying. A player without a damage system counts
// as whole.
bool ObjectInteraction::AbleToCarryObject() const {
  HumanoidDamageSys* b = body();
  return !b || !(b->isArmLDetached || b->isArmRDetached || b->isLegLDetached || b->isLegRDetached);
}

// Weaker than AbleToCarryObject: a single attached arm is enough, and the legs do not matter.
bool ObjectInteraction::AbleToInteract() const {
  HumanoidDamageSys* b = body();
  return !b || !b->isArmLDetached || !b->isArmRDetached;
}

ActionContext ObjectInteraction::CurrentContext() const {
  ActionContext ctx;
  if (HumanoidDamageSys* b = body()) {
    ctx.armL = !b->isArmLDetached;
    ctx.armR = !b->isArmRDetached;
  }
  ctx.canCarry = AbleToCarryObject();
  if (playerControls) {
    ctx.isCarrying = playerControls->isCarryObject;
    ctx.heldWeaponKind = playerControls->weaponType;
  }
  if (PlayerWeapons* weapons = playerWeapon.get()) {
    // Asks about the kind read from the controls just above, so that block has to run first.
    // Without controls the kind is still 0 here.
    ctx.heldHolsterFilled = weapons->CheckHolsterHasWeapon(ctx.heldWeaponKind);
    ctx.heldIsHeavy = weapons->isHeavyWeapon;
  }
  return ctx;
}

// ---- candidates ----

ObjectTypeScript* ObjectInteraction::candidateOf(Collider& other) const {
  GameObject& go = other.gameObject();
  if (go.tag() != tag::ObjectTag || go.layer() == layer::IgnorePlayer) return nullptr;
  return go.GetComponent<ObjectTypeScript>();
}

// Tries the marker origin, the renderer's centre, the collider's centre if allowed, and last the
// object's own position. IsVisible allows the collider step so that its ray aims at something it
// can hit; the marker and the head look do without it.
Vector3 ObjectInteraction::GetObjectCenterPos(const ObjectTypeScript& obj, bool withColliderBounds) {
  if (obj.uiMarkerOrigin) return obj.uiMarkerOrigin->position();
  if (auto* r = obj.GetComponent<Renderer>()) return r->bounds().center;
  if (withColliderBounds)
    if (auto* c = obj.GetComponent<Collider>()) return c->bounds().center;
  return obj.transform().position();
}

bool ObjectInteraction::IsVisible(const ObjectTypeScript& obj) const {
  // Three sorts of object skip the ray and always count as visible: storage objects, whatever
  // hangs in a "pos (" slot, and "Mag_" objects under an ammo supply.
  if (isStorageTriple(obj.objectType)) return true;
  const Transform* parent = obj.transform().parent();
  if (parent && (has(parent->gameObject().name(), "pos (") ||
                 (parent->gameObject().tag() == tag::AmmoSupply && has(obj.gameObject().name(), "Mag_"))))
    return true;
  Vector3 center = GetObjectCenterPos(obj, true);
  Vector3 from = transform().position() + Vector3{0, 0.7f, 0};
  // The ray starts 0.7 above the sensor and is lifted to the target's height if that is higher, so
  // it runs level or downward. With the sensor at height 1, a target at 2 is looked at from 2, and
  // a target at 0.5 from 1.7.
  if (center.y > from.y) from.y = center.y;
  Vector3 dir = center - from;
  // A target practically at the ray's start leaves no direction to normalise, so it counts as
  // visible.
  if (dir.sqrMagnitude() < 1e-12f) return true;
  RaycastHit hit;
  if (!Physics::Raycast(from, dir.normalized(), hit, 10, visibilityLayers, QueryTriggerInteraction::Ignore))
    return false;
  // The first thing hit must sit on the object's own transform. A hit on a child, a parent or an
  // obstacle in front means not visible, as does no hit within 10 units.
  return hit.collider && &hit.collider->transform() == &obj.transform();
}

bool ObjectInteraction::CheckWhileCarryObject(const ObjectTypeScript& obj) const {
  if (obj.gameObject().layer() == layer::PlayerBody) return false;
  if (!playerControls) return true;
  // A large carried object blocks everything, and empty hands allow everything but the player's
  // own body. The tests below therefore apply only while a smaller object is carried.
  if (playerControls->isCarryLargeObject) return false;
  if (!playerControls->isCarryObject) return true;
  const std::string& type = obj.objectType;
  if (has(type, "TerePod") && !has(type, "Carry")) return true;
  if (has(type, "SlideDoor")) return true;
  if (has(type, "Limb")) {
    // More loose limbs only onto a carried body or limb pile, when the carry agrees.
    bool loose = obj.GetRootObjFromAhit() == &obj.transform();
    // Without an interaction root the carry type falls back to 0, which the test below refuses.
    int carry = interactionRoot ? interactionRoot->carryObjectCache.type : 0;
    bool readyForMore = interactionRoot && interactionRoot->carryObjectCache.IsReadyToCarryMoreLimbs(&obj);
    return loose && (carry == 1 || carry == 3) && readyForMore;
  }
  // What is left while carrying are vehicle parts, except crates and objects whose description
  // mentions "Drive".
  if (!has(type, "Vehicle")) return false;
  if (has(type, "Crate")) return false;
  if (has(obj.description, "Drive")) return false;
  return true;
}

// Collects candidates, cheapest test first, so the visibility ray is cast only for tagged objects
// with an ObjectTypeScript. The first candidate becomes the selection at once and shows its action
// words without waiting for the next display pass.
void ObjectInteraction::OnTriggerEnter(Collider& other) {
  if (GameDataScript::isGamePaused) return;
  ObjectTypeScript* obj = candidateOf(other);
  if (!obj || !IsVisible(*obj) || !CheckWhileCarryObject(*obj)) return;
  // An object may be listed only once: BrowseObjects finds its place by the first match, and a
  // double entry would trap the browsing there.
  bool known = false;
  for (auto& c : objectTypeList) known |= c.get() == obj;
  if (!known) objectTypeList.emplace_back(obj);
  if (!selectedObj) {
    selectedObj = obj;
    std::string words = ActionString(*obj, CurrentContext());
    if (!words.empty()) hud::ShowActionButtons(base::Split(words, ':'));
  }
  objectCount = static_cast<int>(objectTypeList.size());
}

void ObjectInteraction::OnTriggerExit(Collider& other) {
  ObjectTypeScript* obj = candidateOf(other);
  if (!obj || !CheckWhileCarryObject(*obj)) return;
  removeCandidate(obj);
  objectCount = static_cast<int>(objectTypeList.size());
}

// Also sweeps out entries whose object is gone. objectCount is not touched, so the caller has to
// set it afterwards; MaintenanceTick relies on it when it chooses the next selection.
void ObjectInteraction::removeCandidate(ObjectTypeScript* obj) {
  std::erase_if(objectTypeList, [obj](const Ref<ObjectTypeScript>& c) { return !c || c.get() == obj; });
  if (selectedObj.get() == obj) {
    outlineOff();
    selectedObj = nullptr;
  }
}

// Works on the remembered outline and not on the selection, so it can still switch off the old
// outline after the selection has changed.
void ObjectInteraction::outlineOff() {
  if (Outline* o = selectedObjOutline.get()) o->setEnabled(false);
  selectedObjOutline = nullptr;
}

// ---- picks ----

void ObjectInteraction::clearPicks() {
  // Takes back what MaintenanceTick handed to the inventory, the limb manager, the dispatcher and
  // the weapon handling, so that none of them acts on an object that is no longer selected.
  if (inventory) inventory->inventoryItemToPick = nullptr;
  if (limbManager) limbManager->limbPickUp = nullptr;
  if (interactionRoot) interactionRoot->objectToInteract = nullptr;
  if (PlayerWeapons* weapons = playerWeapon.get()) {
    weapons->weaponToPick = nullptr;
    weapons->ResetObjectPickFlags();
  }
}

// Forgets the candidates altogether. Objects still inside the box come back only through a new
// enter event, which is why ResetCollider also shrinks the box.
void ObjectInteraction::ResetObjectPicks() {
  outlineOff();
  selectedObj = nullptr;
  objectCount = 0;
  objectTypeList.clear();
  clearPicks();
  hud::HideMarker();
  hud::ShowMarkerSelectionButtons(false);
}

void ObjectInteraction::headLookReset() { neighbour::Call(ikMechanics.get(), "HeadLookReset"); }

BoxCollider* ObjectInteraction::box() const { return GetComponent<BoxCollider>(); }

// Unlike ResetObjectPicks, this keeps the candidate list and zeroes only the count.
// MaintenanceTick then needs one pass to restore the count and another to select the first
// candidate.
void ObjectInteraction::EnableCollider(bool enable) {
  if (BoxCollider* b = box()) b->setEnabled(enable);
  outlineOff();
  selectedObj = nullptr;
  objectCount = 0;
  clearPicks();
}

// Shrinks the box to nothing for 0.2 seconds, so that objects still standing in it can enter anew
// when it grows back. The size restored is the one Start recorded.
void ObjectInteraction::ResetCollider() {
  ResetObjectPicks();
  if (BoxCollider* b = box()) b->setSize(Vector3{0, 0, 0});
  StartRoutine(RestoreColliderSize(0.2f));
}

Routine ObjectInteraction::RestoreColliderSize(float seconds) {
  co_await Wait(seconds);
  if (BoxCollider* b = box()) b->setSize(colliderSize);
}

std::string ObjectInteraction::GetActionName() const { return hud::GetSelectedActionName(); }
bool ObjectInteraction::GetActionButtonRelease() const { return hud::GetSelectedButtonRelease(); }
void ObjectInteraction::ResetActionButtons() { hud::HideActionButtons(); }

// Steps through the list with wrap-around: of three entries, forward from index 2 gives 3, which
// becomes 0, and back from 0 gives -1, which becomes 2. If the selection is not listed, the start
// is the list's size, so stepping back reaches the last entry and stepping forward falls outside.
void ObjectInteraction::BrowseObjects(bool forward) {
  int before = static_cast<int>(objectTypeList.size());
  for (int i = 0; i < static_cast<int>(objectTypeList.size()); ++i)
    if (objectTypeList[static_cast<size_t>(i)].get() == selectedObj.get()) {
      before = i;
      break;
    }
  int size = static_cast<int>(objectTypeList.size());
  int index = before + (forward ? 1 : -1);
  if (index == size) index = 0;
  if (index < 0) index = size - 1;
  outlineOff();
  // An index outside the list, as with an empty one, clears the selection; SelectionDisplay
  // answers that with ResetCollider.
  selectedObj = index >= 0 && index < size ? objectTypeList[static_cast<size_t>(index)].get() : nullptr;
  // The old object's words must go, because the new selection may have none and would then not
  // replace them.
  hud::HideActionButtons();
}

// ---- the engine's calls ----

void ObjectInteraction::Start() {
  // Comes first because player() depends on it for the lookups that follow. References already set
  // are kept.
  if (!playerControls) playerControls = GetComponentInParent<ZK_PlayerControls>();
  GameObject* p = player();
  if (!limbManager) limbManager = p->GetComponent<LimbsPartManager>();
  if (!interactionRoot) interactionRoot = p->GetComponent<PlayerInteractions>();
  if (!playerWeapon) playerWeapon = p->GetComponent<PlayerWeapons>();
  if (!inventory) inventory = p->GetComponent<PlayerInventory>();
  if (!ikMechanics) ikMechanics = neighbour::Find(p, "PlayerIKMechanics");
  // Recorded before ResetCollider can shrink the box; RestoreColliderSize has no other source for
  // the full size.
  if (BoxCollider* b = box()) colliderSize = b->size();
  life = transform().root().gameObject().GetComponent<LifeSys>();
}

void ObjectInteraction::LateUpdate() { MaintenanceTick(Time::deltaTime()); }

void ObjectInteraction::MaintenanceTick(float dt) {
  // Nothing is selected or handed over until the limb manager is ready.
  if (limbManager && !limbManager->isInitialized) return;
  BoxCollider* b = box();
  if (life && life->isDead) {
    // Testing for an enabled box makes the clean-up run once at death instead of on each tick.
    if (b && b->enabled()) {
      b->setEnabled(false);
      ResetObjectPicks();
    }
    return;
  }
  if (objectTypeList.empty()) {
    headLookReset();
    selectedObj = nullptr;
  }
  // Aiming, driving and sprinting suspend the sensor: the box goes off and all picks are dropped
  // once, while the head look is reset on each tick.
  if (playerControls && (playerControls->isAiming || playerControls->isDriving || playerControls->isSprinting)) {
    if (b && b->enabled()) {
      selectedObj = nullptr;
      b->setEnabled(false);
      ResetObjectPicks();
    }
    headLookReset();
    return;
  }
  // Turns the box back on after such a state ends. It also undoes EnableCollider(false) on the
  // next tick that gets this far.
  if (b && !b->enabled()) b->setEnabled(true);
  updateTimer += dt;
  // The rest runs about ten times a second. With a dt of 0.03 the timer reaches 0.12 on the fourth
  // call, which passes; the surplus is dropped, not carried over.
  if (updateTimer < 0.1f) return;
  updateTimer = 0;
  hud::ShowMarkerSelectionButtons(objectTypeList.size() > 1);
  if (ObjectTypeScript* sel = selectedObj.get()) {
    if ((sel->transform().position() - transform().position()).magnitude() > 4) {
      // Only that candidate goes: the others in the box stay selectable.
      removeCandidate(sel);
      clearPicks();
      objectCount = static_cast<int>(objectTypeList.size());
      return;
    }
    Collider* c = sel->GetComponent<Collider>();
    // An untagged object fails candidateOf, so its exit event could not remove it from the list;
    // it has to be dropped here.
    if (sel->gameObject().tag() == tag::Untagged || (c && !c->enabled())) {
      removeCandidate(sel);
      objectCount = static_cast<int>(objectTypeList.size());
      return;
    }
    const std::string& type = sel->objectType;
    auto* wt = has(type, "Weapon") ? sel->GetComponent<WeaponType>() : nullptr;
    // Both picks are overwritten on each pass, with null when the type does not fit, so a weapon
    // left behind does not stay on offer after the selection moves to something else.
    if (playerWeapon) playerWeapon->weaponToPick = wt;
    if (inventory) inventory->inventoryItemToPick = has(type, "Inventory") ? sel : nullptr;
    if (has(type, "Limb")) {
      if (limbManager) limbManager->limbPickUp = sel;
      if (interactionRoot) {
        ObjectTypeScript* current = interactionRoot->objectToInteract.get();
        // Selecting a limb leaves the dispatcher's target alone if that is a limb too or the
        // "ObjectCarry Type_31" object; any other target is cleared so that it does not compete
        // with the limb.
        if (current && !has(current->objectType, "Limb") && !has(current->objectType, "ObjectCarry Type_31"))
          interactionRoot->objectToInteract = nullptr;
      }
    } else {
      if (limbManager) limbManager->limbPickUp = nullptr;
      if (interactionRoot) interactionRoot->objectToInteract = has(type, "Interaction") ? sel : nullptr;
    }
    return;
  }
  hud::HideMarker();
  hud::ShowMarkerSelectionButtons(false);
  headLookReset();
  // A zero count clears the picks even if candidates are listed, as after EnableCollider. The
  // count is then brought up to date below, and the next pass takes the first candidate.
  if (objectCount == 0) clearPicks();
  else if (!objectTypeList.empty()) selectedObj = objectTypeList.front();
  objectCount = static_cast<int>(objectTypeList.size());
}

void ObjectInteraction::Update() { SelectionDisplay(); }

void ObjectInteraction::SelectionDisplay() {
  if (life && life->isDead) return;
  if (playerControls && playerControls->isPButtonActive) {
    hud::HideMarker();
    hud::ShowMarkerSelectionButtons(false);
    return;
  }
  if (!selectedObj) return;
  if (objectCount > 1) {
    if (Input::GetButtonDown("Selection_R")) BrowseObjects(true);
    else if (Input::GetButtonDown("Selection_L")) BrowseObjects(false);
  }
  // Read again because browsing may have just changed or cleared the selection.
  ObjectTypeScript* sel = selectedObj.get();
  if (!sel) {
    ResetCollider();
    return;
  }
  // Leaves the display as it stands for an object whose collider went off; MaintenanceTick drops
  // it on its next full pass.
  if (Collider* c = sel->GetComponent<Collider>(); c && !c->enabled()) return;
  bool red = false;
  hud::ShowMarker(MarkerText(*sel, red), GetObjectCenterPos(*sel, false), false);
  if (red) hud::SetMarkerColor(Color{1, 0, 0, 1});
  if (hud::GetSelectedButtonRelease())
    if (auto* anim = player()->GetComponent<A_PlayerAnimations>()) anim->PressPButtonDelay(1);
  std::string words = ActionString(*sel, CurrentContext());
  if (!words.empty()) hud::ShowActionButtons(base::Split(words, ':'));
  // Colours by name and description, since MarkerText leaves red false for limbs.
  if (has(sel->description, "Incompatible") || has(sel->objectName, "Damaged"))
    hud::SetMarkerColor(Color{1, 0, 0, 1});
  if (GameObject* holder = sel->remoteOutline.get())
    if (auto* outline = holder->GetComponent<Outline>()) {
      // Switches off the previous object's outline before the new one is remembered, so only one
      // stays lit.
      if (selectedObjOutline && selectedObjOutline.get() != outline) outlineOff();
      outline->setEnabled(true);
      selectedObjOutline = outline;
    }
  // The head turns to the selection, unless the player lies prone or the game is paused.
  bool prone = playerControls && playerControls->isProning;
  if (!prone && !GameDataScript::isGamePaused)
    if (auto* ik = player()->GetComponent<PlayerIKMechanics>()) ik->HeadLook(GetObjectCenterPos(*sel, false));
}

// ---- marker text ----

std::string ObjectInteraction::MarkerText(const ObjectTypeScript& obj, bool& red) const {
  red = false;
  const std::string& type = obj.objectType;
  auto* hit = obj.GetComponent<A_HitCollissions>();
  if (has(type, "Limb")) {
    int life = hit ? hit->lifeValue : 0;
    std::string details, abilities;
    Transform* root = hit ? hit->GetRootBodyObject() : nullptr;
    auto* wearer = root ? root->gameObject().GetComponent<HumanoidDamageSys>() : nullptr;
    // A limb still on a body takes its life value and abilities from that body; a loose one uses
    // its own components.
    if (wearer) {
      life = wearer->GetLimbLifeValue(type);
      if (auto* limbs = root->gameObject().GetComponent<LimbsPartManager>())
        abilities = limbs->GetEnabledAbilities(details, type, "\n\t\t");
    } else if (auto* own = obj.GetComponent<LimbAbilities>()) {
      abilities = own->GetAllEnabledAbilities(details, "\n\t\t");
    }
    // The separator starts with a line break and tabs. Trimming them from the front puts the first
    // ability on the "Feature:" line itself.
    if (!abilities.empty())
      abilities = "\nFeature:" + std::string(base::TrimStart(base::TrimStart(abilities, "\n"), "\t"));
    return obj.objectName + "\nLife: " + num(life) + "/" + num(hit ? hit->maxLifeValue : 0) +
           (has(type, "-torso") ? "\nCore: " : "\nLink: ") + obj.description + abilities;
  }
  std::string descLine = "\n" + obj.description;
  auto* wt = obj.GetComponent<WeaponType>();
  if (wt && (wt->weaponType == WeaponKind::Pistol || wt->weaponType == WeaponKind::Rifle)) {
    // The magazine goes in after the first part of the description: "A/B" with 12 of 30 bullets
    // becomes "A(12/30)/B". Plasma weapons show the remaining amount times 100 as a percentage
    // instead.
    std::vector<std::string> parts = base::Split(obj.description, '/');
    std::string mag = wt->isPlasma ? "(" + num(wt->remainingBullets * 100) + "%)"
                                   : "(" + num(wt->remainingBullets) + "/" + num(wt->magCapacity) + ")";
    descLine = "\n";
    for (size_t i = 0; i < parts.size(); ++i) descLine += (i ? "/" : "") + parts[i] + (i == 0 ? mag : "");
  }
  // Returns its own layout with the life in brackets and is not marked red, however low the life
  // is. Without a pod on the parent the general text below applies.
  if (has(type, "TerePod") && !has(type, "Carry"))
    if (auto* pod = onParent<TeRePodObject>(obj)) {
      red = false;
      return obj.objectName + num(pod->transmissionRadius) + "-R" + num(pod->repairValuePerSec) + descLine + " (" +
             num(hit ? hit->lifeValue : 0) + "/" + num(hit ? hit->maxLifeValue : 0) + ")\nSTATUS: " +
             pod->GetTerepadStatus(true);
    }
  std::string lifeLine = hit ? "\nLife: " + num(hit->lifeValue) + "/" + num(hit->maxLifeValue) : "";
  std::string text = obj.objectName + descLine + lifeLine;
  if (has(type, "AmmoSupply") || has(type, "AmmoMag")) {
    if (obj.objectName == "All Ammo") {
      if (AmmoStorage* box = onParent<AmmoStorage>(obj)) {
        std::string list;
        int n = 0;
        for (auto& mag : box->ammoMagPacks) {
          if (!mag || mag->gameObject().name() == "Mag_All") continue;
          auto* info = mag->gameObject().GetComponent<ObjectTypeScript>();
          std::string code = firstWord(info ? info->objectName : mag->gameObject().name());
          list += code + "(" + num(box->GetStoredAmmo(code)) + "), ";
          ++n;
          // Breaks the line after the 4th entry and then after every third one: the 7th, the 10th
          // and so on.
          if (n == 4 || (n > 4 && (n - 4) % 3 == 0)) list += "\n";
        }
        // Trims from the outside in: a list ending in "X(5), " and a line break loses the break,
        // then the blank, then the comma, and ends in "X(5)".
        list = std::string(base::TrimEnd(base::TrimEnd(base::TrimEnd(list, "\n"), " "), ","));
        text += list;
      }
    } else {
      std::string code = firstWord(obj.objectName);
      int carried = 0, capacity = 0;
      if (PlayerInventory* inv = inventory.get()) {
        carried = inv->carryAmmo.GetStoredAmmo(code);
        capacity = inv->carryAmmo.GetMaxAmmo(code);
      }
      // Replaces the general text, so the life line is left out. Without an inventory the carry
      // numbers read 0/0.
      text = obj.objectName + (has(type, "AmmoMag") ? "\nMag (" : "\nCrate (") + obj.description + ")\n" +
             "Carry (" + num(carried) + "/" + num(capacity) + ")";
    }
  }
  // The limit is inclusive: 200 is red, 201 is not. Objects without hit data and magazines do not
  // turn red here.
  red = hit && hit->lifeValue <= 200 && !has(type, "AmmoMag");
  return text;
}

void ObjectInteraction::Fields(FieldVisitor& v) {
  v("playerControls", playerControls);
  v("interactionRoot", interactionRoot);
  v("limbManager", limbManager);
  v("visibilityLayers", visibilityLayers);
}

// Hands out local copies, so a visitor that writes to its values does not change the sensor.
void ObjectInteraction::RuntimeState(FieldVisitor& v) const {
  int count = objectCount;
  v("objectCount", count);
  std::string selected = selectedObj ? selectedObj->objectName : "";
  v("selectedObj", selected);
  std::string marker = hud::MarkerText();
  v("markerText", marker);
}

}  // namespace game
