// The interaction dispatcher: selection and action word into animator
// parameters, and the handlers the interaction clips call.
#include "interaction/PlayerInteractions.h"

#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "interaction/AreaInteractionDetection.h"
#include "interaction/DoorAnimatedSlide.h"
#include "interaction/InteractionLinks.h"
#include "player/PlayerNeighbours.h"
#include "interaction/ObjectCrate.h"
#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/hud/OSD_toggleButtons.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/walker/VehiclePedCFinput.h"
#include "weapons/WeaponStorage.h"

namespace game {

using namespace platform;

// Keeps the player's animator in step with the current selection, then carries out what the
// animation clips ask for. Dispatch reads the selection's type text and the action word, caches
// the vehicle, crate, rack, pod or carried object involved, and notes in isDoorClose which way a
// door should go. The clip handlers run later and mostly work from those cached references, so a
// dispatch pass has to come first. Vehicle, crate and rack references stay after the selection is
// lost, while the pod reference and door state are reset. Handlers that open or close something
// also reset the interaction collider, at once or after a delay.
HC_REGISTER_COMPONENT(PlayerInteractions)

namespace {
bool has(const std::string& text, const char* token) { return text.find(token) != std::string::npos; }

// Looks on the immediate parent only, so a component further up the hierarchy is not found. The
// result is null for an object without a parent.
template <class T>
T* onParent(const ObjectTypeScript& obj) {
  Transform* parent = obj.transform().parent();
  return parent ? parent->gameObject().GetComponent<T>() : nullptr;
}

// The interact type of a carry sub-action: 33 for loose limbs, else the number of
// its third token "Type_N"; 0 when it has none.
int carryInteractType(const ObjectTypeScript& sub) {
  // Tested before the split, so a limb needs no "Type_N" token to be carried.
  if (has(sub.objectType, "Limb Model_")) return 33;
  std::vector<std::string> tokens = base::Split(sub.objectType, ' ');
  if (tokens.size() < 3) return 0;
  // "ObjectCarry Box Type_32" has the third token "Type_32"; the underscore is at 4, so "32" is
  // parsed and 32 returned. The prefix test runs first in the condition below, which guarantees
  // that an underscore exists before the text after it is cut out.
  size_t underscore = tokens[2].find('_');
  int k = 0;
  if (tokens[2].rfind("Type_", 0) != 0 || !base::TryParseInt(tokens[2].substr(underscore + 1), k)) return 0;
  return k;
}
}  // namespace

// The strings are the names the clips call the handlers by, so renaming one here breaks the clips
// that use it. Vehicle and carry handlers are added by their own functions.
void PlayerInteractions::Register(TypeBuilder<PlayerInteractions>& t) {
  t.handler("GeneralInteractionCall", &PlayerInteractions::GeneralInteractionCall);
  t.handler("OpenCloseCrate", &PlayerInteractions::OpenCloseCrate);
  t.handler("OpenCrate", &PlayerInteractions::OpenCrate);
  t.handler("CloseCrate", &PlayerInteractions::CloseCrate);
  t.handler("StoreObject", &PlayerInteractions::StoreObject);
  t.handler("LookAtTargetObject", &PlayerInteractions::LookAtTargetObject);
  t.handler("LookAtTargetFront", &PlayerInteractions::LookAtTargetFront);
  t.handler("ResetInteractionCollider", &PlayerInteractions::ResetInteractionCollider);
  RegisterVehicleHandlers(t);
  RegisterCarryHandlers(t);
}

// "VehicleDoorL Type_31" gives 31 and "A_12_B" gives 12. Text without an underscore, or with
// something other than a number after the first one, gives 0, which callers can't tell from a real
// 0.
int PlayerInteractions::GetVehicleType(const std::string& type) {
  size_t first = type.find('_');
  if (first == std::string::npos) return 0;
  size_t second = type.find('_', first + 1);
  std::string number = type.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  int value = 0;
  return base::TryParseInt(base::Trim(number), value) ? value : 0;
}

// Fills in only the references that are still empty, so a collider assigned beforehand is kept.
// The carry record starts blank each time.
void PlayerInteractions::Start() {
  if (!playerControl) playerControl = GetComponent<ZK_PlayerControls>();
  if (!anim) anim = GetComponent<A_PlayerAnimations>();
  if (!interactCollider) interactCollider = GetComponentInChildren<ObjectInteraction>(true);
  carryObjectCache = CarryObject{};
}

// Without a collider the word is empty and matches none of the action words compared in Dispatch
// or GeneralInteractionCall.
std::string PlayerInteractions::actionWord() const {
  return interactCollider ? interactCollider->GetActionName() : std::string();
}

void PlayerInteractions::setInteractType(int type) {
  if (anim) anim->SetInteractType(type);
}

void PlayerInteractions::LateUpdate() { Dispatch(Time::deltaTime()); }

// Works in steps: time adds up until it reaches 0.2, then one pass runs and the timer returns to
// zero, dropping the excess. At 0.016 per frame a pass comes on the 13th frame, at 0.208. Handlers
// can therefore see a selection that is newer than the cached state.
void PlayerInteractions::Dispatch(float dt) {
  updateTimer += dt;
  if (updateTimer < 0.2f) return;
  updateTimer = 0;
  // While driving, the moving and immobile flags are refreshed whether or not anything is
  // selected. A wheeled vehicle takes precedence when both references are set.
  if (playerControl && playerControl->isDriving && (cachedWheeledVehicle || cachedWalkerVehicle) && anim) {
    float speed = cachedWheeledVehicle ? cachedWheeledVehicle->vehicleSpeed : cachedWalkerVehicle->vehicleSpeed;
    bool immobile = cachedWheeledVehicle ? cachedWheeledVehicle->IsImmobile() : cachedWalkerVehicle->IsImmobile();
    anim->SetVehicleMoving(speed > 20);
    anim->SetVehicleImmobile(immobile);
  }
  ObjectTypeScript* obj = objectToInteract.get();
  if (!obj) {
    if (anim) {
      anim->SetObjectToInteract(false);
      anim->SetInteractType(0);
      // A stealth kill on offer from the front trigger keeps its flag.
      auto* front = GetComponentInChildren<AreaInteractionDetection>();
      if (!front || !front->IsStealthKillOffered()) anim->SetStealthKillType(0);
    }
    // Closed is the resting state, so the next door action defaults to opening. The vehicle, crate
    // and rack references are left alone because clip handlers may still need them.
    isDoorClose = true;
    cachedTerePodObject = nullptr;
    return;
  }
  if (anim) {
    anim->SetObjectToInteract(true);
    if (!has(obj->objectType, "ObjectCarry")) anim->SetObjectToPick(false);
  }
  const std::string& type = obj->objectType;
  std::string word = actionWord();
  // The vehicle is the nearest object up the hierarchy with a controller (areas hold their vehicles).
  auto otherDoorRow = [&](bool VehicleCFInput::*closed) {
    // Shared by the doors, hatches and ramp that are not the driver's door. The member pointer
    // picks which of the vehicle's closed flags is copied; if no vehicle is found, isDoorClose
    // keeps its earlier value.
    setInteractType(1);
    if (anim) anim->SetVehicleTypeToEnter(-1);
    cachedWheeledVehicle = obj->GetComponentInParent<VehicleCFInput>();
    if (cachedWheeledVehicle) isDoorClose = cachedWheeledVehicle.get()->*closed;
  };
  auto carrySubAction = [&] {
    // Only the first sub-action is considered; any further ones are ignored here.
    if (!obj->subActions.empty()) SubActionCarryObject(obj->subActions.front().get());
  };
  if (has(type, "VehicleDoorL")) {
    vehicleType = GetVehicleType(type);
    // Numbers from 30 up are walkers, lower ones wheeled vehicles. The other reference is cleared
    // so that later code, which checks the wheeled one first, does not act on a vehicle used
    // before.
    if (vehicleType >= 30) {
      cachedWalkerVehicle = obj->GetComponentInParent<VehiclePedCFinput>();
      cachedWheeledVehicle = nullptr;
    } else {
      cachedWheeledVehicle = obj->GetComponentInParent<VehicleCFInput>();
      cachedWalkerVehicle = nullptr;
    }
    if (OSD_toggleButtons* hud = interactionhud::Hud()) hud->SetVehicleType(vehicleType);
    setInteractType(1);
    if (anim) anim->SetVehicleTypeToEnter(vehicleType);
  } else if (has(type, "DirectDrive")) {
    vehicleType = GetVehicleType(type);
    // A number outside 1 to 4 changes neither reference, so whatever vehicle was cached before
    // remains.
    if (vehicleType == 1 || vehicleType == 2 || vehicleType == 4) {
      cachedWheeledVehicle = obj->GetComponentInParent<VehicleCFInput>();
      cachedWalkerVehicle = nullptr;
    } else if (vehicleType == 3) {
      cachedWalkerVehicle = obj->GetComponentInParent<VehiclePedCFinput>();
      cachedWheeledVehicle = nullptr;
    }
    setInteractType(1);
    // The offset keeps direct entry apart from door entry in the animator: type 3 is sent as 93.
    // The field vehicleType keeps the plain 3.
    if (anim) anim->SetVehicleTypeToEnter(vehicleType + 90);
  } else if (has(type, "VehicleDoorR")) {
    otherDoorRow(&VehicleCFInput::isPassengerDoorClose);
  } else if (has(type, "VehicleDoorBack")) {
    otherDoorRow(&VehicleCFInput::isRearDoorClose);
  } else if (has(type, "VehicleDoorStorageL")) {
    // This type also contains "Storage", so it must be matched before the weapon rack branch
    // further down.
    otherDoorRow(&VehicleCFInput::isLeftStorageClose);
  } else if (has(type, "VehicleDoorStorageR")) {
    otherDoorRow(&VehicleCFInput::isRightStorageClose);
  } else if (has(type, "VehicleRampSwitch")) {
    otherDoorRow(&VehicleCFInput::isTruckRampClose);
  } else if (has(type, "CrateDoor")) {
    if (word == "OPEN" || word == "CLOSE") {
      ObjectCrate* crate = onParent<ObjectCrate>(*obj);
      // Leaves before anything is written, so the cached crate, door state and interact type all
      // keep their previous values.
      if (!crate) return;
      cachedObjectCrate = crate;
      isDoorClose = crate->isClosed;
      if (anim) anim->SetDoorClose(isDoorClose);
      setInteractType(2);
    } else if (word == "CARRY") {
      carrySubAction();
    }
  } else if (has(type, "Storage")) {
    if (word == "STORE" || word == "MOUNT") {
      cachedObjectStorage = obj->GetComponent<WeaponStorage>();
      WeaponStorage* rack = cachedObjectStorage.get();
      bool armed = playerControl && playerControl->weaponType > 0;
      // Storing is offered only with a rack, an empty slot in it and a weapon in hand; if one is
      // lacking, the type goes to 0 and no store clip is offered.
      setInteractType(rack && rack->emptySlot && armed ? 3 : 0);
    } else if (word == "CARRY") {
      carrySubAction();
    }
  } else if (has(type, "SecurityDoor")) {
    // left as it was
  } else if (has(type, "VehiclePullUp")) {
    setInteractType(21);
    if (anim) anim->SetVehicleTypeToEnter(-1);
    cachedWheeledVehicle = obj->GetComponentInParent<VehicleCFInput>();
  } else if (has(type, "TerePod")) {
    if (anim) anim->SetObjectToPick(false);
    if (word == "CARRY") {
      carrySubAction();
    } else {
      Transform* parent = obj->transform().parent();
      // The pod component sits on the selection's parent, and GeneralInteractionCall later checks
      // that same parent before it acts on the pod.
      cachedTerePodObject = neighbour::Find(parent ? &parent->gameObject() : nullptr, "TeRePodObject");
      setInteractType(5);
      isDoorClose = neighbour::GetBool(cachedTerePodObject.get(), "isClosed", true);
    }
  } else if (has(type, "SlideDoor")) {
    if (anim) anim->SetObjectToPick(false);
    // Shares interact type 5 with the pod. The door state is not read here because the slide door
    // handler goes by the action word alone.
    setInteractType(5);
  }
}

// Prepares the carry record and animator for a pick-up without moving anything. Interact types 31
// to 34 become carry types 1 to 4, so 34 is stored as 4, a large object.
void PlayerInteractions::SubActionCarryObject(ObjectTypeScript* sub) {
  if (!sub) return;
  int k = carryInteractType(*sub);
  // A carry handle without a readable interact type is not carried at all.
  if (k < 31 || k > 34) return;
  setInteractType(k);
  if (anim) anim->SetCarryObjectType(k - 30);
  carryObjectCache.type = k - 30;
  // Cleared before the lookup, so a failed search leaves nothing to carry rather than the previous
  // object.
  carryObjectCache.objectToCarryCache = nullptr;
  Transform* parent = sub->transform().parent();
  if (k == 31) {
    // For a body, the selection's parent leads to a hit collider, which in turn gives the root
    // that is carried. A missing link anywhere leaves the record empty and the grounded flag
    // unchanged.
    auto* hit = parent ? parent->GetComponentInChildren<A_HitCollissions>(true) : nullptr;
    Transform* bodyRoot = hit ? hit->GetRootBodyObject() : nullptr;
    carryObjectCache.objectToCarryCache = bodyRoot;
    auto* ragdoll = bodyRoot ? bodyRoot->gameObject().GetComponent<BasicRagdoll>() : nullptr;
    if (anim && ragdoll) anim->SetObjectToPickGrounded(ragdoll->IsBodyOnGround(transform().position()));
  } else if (k == 33) {
    // A loose limb is itself the thing carried; for types 32 and 34 the handle's parent is.
    carryObjectCache.objectToCarryCache = &sub->transform();
  } else {
    carryObjectCache.objectToCarryCache = parent;
  }
}

void PlayerInteractions::ResetInteractionCollider() {
  if (interactCollider) interactCollider->ResetCollider();
}

// The tween serves only as a timer; its value is never used. It ignores the time scale, so the
// delay stays the same in slow motion, and the reference is checked at the end because the
// component may be gone by then.
void PlayerInteractions::ResetInteractionColliderDelay(float delay) {
  Ref<PlayerInteractions> self(this);
  Tween::Value(gameObject(), 0.1f, 1.0f, delay)
      .setEase(Ease::InOutSine)
      .setIgnoreTimeScale(true)
      .setOnComplete([self] {
        if (self) self->ResetInteractionCollider();
      });
}

void PlayerInteractions::LookAtTargetObject() {
  // Asks the collider directly instead of using objectToInteract, so the turn follows the
  // collider's current selection.
  ObjectTypeScript* sel = interactCollider ? interactCollider->GetSelectedObject() : nullptr;
  if (!sel) return;
  Vector3 to = sel->transform().position() - transform().position();
  // With the target directly above, below or on the player there is no horizontal direction to
  // face, so the rotation is kept.
  if (to.x * to.x + to.z * to.z < 1e-12f) return;
  // Yaw is measured from the z axis towards x: an offset of (1, 0, 1) gives 45 degrees and (1, 0,
  // 0) gives 90. Height is ignored, so the player stays upright.
  float yaw = std::atan2(to.x, to.z) * 57.29578f;
  transform().setRotation(Quaternion::Euler(Vector3{0, yaw, 0}));
}

// Relies on the door state from the last dispatch pass, which a pass without a selection sets back
// to closed.
void PlayerInteractions::OpenCloseCrate() {
  if (isDoorClose) OpenCrate();
  else CloseCrate();
}

void PlayerInteractions::OpenCrate() {
  // The collider is reset even if the crate has gone, so the selection can be refreshed either
  // way.
  if (cachedObjectCrate) cachedObjectCrate->OpenCrate();
  ResetInteractionCollider();
}

void PlayerInteractions::CloseCrate() {
  if (cachedObjectCrate) cachedObjectCrate->CloseCrate();
  ResetInteractionCollider();
}

void PlayerInteractions::StoreObject() {
  if (!cachedObjectStorage) return;
  if (auto* weapons = GetComponent<PlayerWeapons>()) weapons->StoreWeapon(cachedObjectStorage.get());
}

void PlayerInteractions::GeneralInteractionCall() {
  // A cached vehicle outlives its selection, so this also runs at a pod or slide door. That does
  // nothing there, because otherDoor matches the type of the current selection first.
  if (cachedWheeledVehicle || cachedWalkerVehicle) {
    if (isDoorClose) OpenVehicleOtherDoor();
    else CloseVehicleOtherDoor();
  }
  ObjectTypeScript* sel = objectToInteract.get();
  std::string word = actionWord();
  // The pod step works the pod the selection belongs to, never one cached earlier.
  if (Component* pod = cachedTerePodObject.get()) {
    Transform* parent = sel ? sel->transform().parent() : nullptr;
    if (parent && &parent->gameObject() == &pod->gameObject()) {
      Component* user = neighbour::Find(&gameObject(), "TeRePodUser");
      if (word == "OPEN") {
        neighbour::Call(pod, "OpenPod");
        // Opening waits 0.8 before the collider is reset and closing 0.4; assigning and removing a
        // user leave the collider as it is.
        ResetInteractionColliderDelay(0.8f);
      } else if (word == "CLOSE") {
        neighbour::Call(pod, "ClosePod");
        ResetInteractionColliderDelay(0.4f);
      } else if (word == "ASSIGN") {
        neighbour::Call(pod, "AssignPod", Value(user));
      } else if (word == "REMOVE") {
        neighbour::Call(pod, "RemoveAssignment", Value(user));
      }
    }
  }
  if (sel && has(sel->objectType, "SlideDoor"))
    if (auto* door = onParent<DoorAnimatedSlide>(*sel)) {
      if (word == "LOCK") door->LockDoor(true, false);
      else if (word == "UNLOCK") door->LockDoor(false, false);
    }
}

void PlayerInteractions::OpenVehicleOtherDoor() { otherDoor(true); }
void PlayerInteractions::CloseVehicleOtherDoor() { otherDoor(false); }

// Needs both a live selection and a wheeled vehicle. The texts are stricter than in Dispatch:
// "VehicleDoorR" without " Type_" gets the interact type there but moves nothing here. The
// driver's door is absent because the entry and exit handlers work it.
void PlayerInteractions::otherDoor(bool open) {
  ObjectTypeScript* sel = objectToInteract.get();
  VehicleCFInput* car = cachedWheeledVehicle.get();
  if (!sel || !car) return;
  const std::string& type = sel->objectType;
  if (has(type, "VehicleDoorR Type_")) open ? car->OpenDoorR() : car->CloseDoorR();
  else if (has(type, "VehicleDoorBack Type_")) open ? car->OpenDoorBack() : car->CloseDoorBack();
  else if (has(type, "VehicleDoorStorageL Type_")) open ? car->OpenLeftSideStorage() : car->CloseLeftSideStorage();
  else if (has(type, "VehicleDoorStorageR Type_")) open ? car->OpenRightSideStorage() : car->CloseRightSideStorage();
  else if (has(type, "VehicleRampSwitch Type_")) open ? car->OpenTruckRamp() : car->CloseTruckRamp();
  else return;
  // Reached only when a door, hatch or ramp was matched, as the last branch above returns.
  ResetInteractionCollider();
}

void PlayerInteractions::Fields(FieldVisitor& v) { v("interactCollider", interactCollider); }

void PlayerInteractions::RuntimeState(FieldVisitor& v) const {
  // Local copies let this const method hand values to the visitor without exposing the component's
  // own fields to change.
  int type = carryObjectCache.type, vt = vehicleType;
  bool closed = isDoorClose;
  v("carryType", type);
  v("vehicleType", vt);
  v("isDoorClose", closed);
}

}  // namespace game
