// VehicleObjectTransporter and TransportColliders.
#include "vehicles/VehicleObjectTransporter.h"

#include <algorithm>

#include "body/A_HitCollissions.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "vehicles/RigidBodyHitEnabler.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/VehicleOrientationManager.h"

namespace game {

using namespace platform;

// Carries objects on a vehicle's bed by making them children of this trigger's transform. Entering
// objects are parented and listed while the engine is off, and leaving ones are released; with the
// engine running both events are ignored, so the load stays fixed during a drive. The list and the
// parent link must agree, and ContentsRemovedCheck drops entries for which they no longer do.
// TransportColliders separately sets the layer of the vehicle's colliders and holds its body still
// while the rear door is open.
HC_REGISTER_COMPONENT(VehicleObjectTransporter)
HC_REGISTER_COMPONENT(TransportColliders)

namespace {
// Large objects are told by their save component, found by its type name so
// that scenes without it still load.
bool IsLargeObject(const GameObject& go) {
  // If the type is not registered, no object counts as large.
  const TypeInfo* t = TypeRegistry::Find("LargeObjectSaveState");
  return t && go.GetComponent(*t);
}
}  // namespace

void VehicleObjectTransporter::Register(TypeBuilder<VehicleObjectTransporter>& t) {
  t.routine(routine::Initialize, &VehicleObjectTransporter::Initialize);
}

void VehicleObjectTransporter::Awake() {
  gameObject().setLayer(layer::IgnoreRaycast);
  // Only the direct parent is searched, so the trigger must sit right below the object with these
  // components unless the references are already set.
  if (GameObject* parent = gameObject().parentObject()) {
    if (!vehCFinput) vehCFinput = parent->GetComponent<VehicleCFInput>();
    if (!vehOrientManager) vehOrientManager = parent->GetComponent<VehicleOrientationManager>();
  }
}

void VehicleObjectTransporter::Start() { StartRoutine(routine::Initialize, kStartDelay); }

// While the collider is off, nothing can be taken aboard. It is fetched again after the wait
// because it may have been removed in the meantime.
Routine VehicleObjectTransporter::Initialize(float seconds) {
  Collider* c = GetComponent<Collider>();
  if (c) c->setEnabled(false);
  co_await Wait(seconds);
  if (Collider* again = GetComponent<Collider>()) again->setEnabled(true);
}

bool VehicleObjectTransporter::CheckEngineOn() const {
  VehicleCFInput* v = vehCFinput.get();
  return v && v->isEngineON;
}

// The engine check comes first and applies in any position; being upside down matters only if
// disableWhenUpsideDown is set and an orientation manager exists.
bool VehicleObjectTransporter::ignoresNewRiders() const {
  if (CheckEngineOn()) return true;
  VehicleOrientationManager* o = vehOrientManager.get();
  return disableWhenUpsideDown && o && o->isUpsideDown;
}

bool VehicleObjectTransporter::isOnBed(const GameObject& go) const { return go.transform().parent() == &transform(); }

bool VehicleObjectTransporter::Contains(const GameObject& go) const {
  return std::any_of(objectsToTranport.begin(), objectsToTranport.end(),
                     [&go](const Ref<GameObject>& r) { return r.get() == &go; });
}

void VehicleObjectTransporter::erase(const GameObject& go) {
  std::erase_if(objectsToTranport, [&go](const Ref<GameObject>& r) { return r.get() == &go; });
}

// Drops at most one stale entry per call, the first that is null, about to be destroyed or no
// longer a child of the bed. It returns right after erasing because the iterator is then invalid;
// true means that something was dropped.
bool VehicleObjectTransporter::ContentsRemovedCheck() {
  for (auto it = objectsToTranport.begin(); it != objectsToTranport.end(); ++it) {
    GameObject* go = it->get();
    if (!go || go->destroyPending() || !isOnBed(*go)) {
      objectsToTranport.erase(it);
      return true;
    }
  }
  return false;
}

void VehicleObjectTransporter::RemoveFromList(GameObject& go, bool unparent) {
  ContentsRemovedCheck();
  erase(go);
  // The object goes to the scene root. OnTriggerEnter takes aboard only objects that had no parent
  // or were already on the bed, so no earlier parent is lost that way.
  if (unparent) go.transform().SetParent(nullptr);
}

void VehicleObjectTransporter::AddToList(GameObject& go, bool parent) {
  ContentsRemovedCheck();
  // The check keeps one entry per object even on repeated calls. An object added without
  // parenting, and not already on the bed, will be dropped by a later ContentsRemovedCheck.
  if (!Contains(go)) objectsToTranport.emplace_back(&go);
  if (parent) go.transform().SetParent(&transform());
}

// Objects that are not large, or that have no RigidBodyHitEnabler, are left as they are. For the
// rest, boarding removes the rigid body and leaving restores it.
void VehicleObjectTransporter::LargeObjectRigidBodyCheck(GameObject& obj, bool enable) {
  if (!IsLargeObject(obj)) return;
  auto* enabler = obj.GetComponent<RigidBodyHitEnabler>();
  if (!enabler) return;
  if (enable) enabler->RestoreRigidBody();
  else enabler->RemoveRigidBody();
}

GameObject* VehicleObjectTransporter::torsoBody(Collider& c) {
  auto* hit = c.gameObject().GetComponent<A_HitCollissions>();
  // Only the torso collider speaks for a humanoid, so an arm or leg crossing the edge of the
  // trigger does not move the whole body on or off. The result is the root body, not the
  // collider's object.
  if (!hit || c.gameObject().name().find("ColliderTorso") == std::string::npos) return nullptr;
  Transform* root = hit->GetRootBodyObject();
  if (!root) return nullptr;
  const int l = root->gameObject().layer();
  return l == layer::PlayerBody || l == layer::RobotBody ? &root->gameObject() : nullptr;
}

void VehicleObjectTransporter::OnTriggerEnter(Collider& other) {
  if (ignoresNewRiders()) return;
  auto* hit = other.gameObject().GetComponent<A_HitCollissions>();
  if (!hit) return;
  if (GameObject* body = torsoBody(other)) {
    // Carried, driving or in another vehicle: it already has a parent.
    if (body->transform().parent() && !isOnBed(*body)) return;
    if (!Contains(*body)) AddToList(*body, true);
    return;
  }
  GameObject& obj = other.gameObject();
  // An object attached elsewhere is left there; taking it would tear it from its holder. One
  // already on the bed but missing from the list may still be added.
  if (obj.transform().parent() && !isOnBed(obj)) return;
  if (Contains(obj)) return;
  AddToList(obj, true);
  LargeObjectRigidBodyCheck(obj, false);
}

void VehicleObjectTransporter::OnTriggerExit(Collider& other) {
  if (CheckEngineOn()) return;
  if (!other.gameObject().GetComponent<A_HitCollissions>()) return;
  if (GameObject* body = torsoBody(other)) {
    // Both tests are needed: a body that was listed but has since been attached elsewhere must not
    // lose its new parent.
    if (isOnBed(*body) && Contains(*body)) RemoveFromList(*body, true);
    return;
  }
  GameObject& obj = other.gameObject();
  if (!Contains(obj) || !isOnBed(obj)) return;
  RemoveFromList(obj, true);
  // The rigid body comes back only after the object has been detached from the bed.
  LargeObjectRigidBodyCheck(obj, true);
}

void VehicleObjectTransporter::LateUpdate() {
  if (!CheckEngineOn()) return;
  // Riders with a body of their own keep their place on the moving bed.
  for (auto& r : objectsToTranport) {
    GameObject* go = r.get();
    if (!go || !go->GetComponent<Rigidbody>()) continue;
    go->transform().setLocalPosition(go->transform().localPosition());
  }
}

void VehicleObjectTransporter::Fields(FieldVisitor& v) {
  v("disableWhenUpsideDown", disableWhenUpsideDown);
  v("objectsToTranport", objectsToTranport);
  v("vehCFinput", vehCFinput);
  v("vehOrientManager", vehOrientManager);
}

void TransportColliders::Awake() {
  gameObject().setLayer(layer::IgnoreRaycast);
  if (GameObject* parent = gameObject().parentObject()) {
    if (!vehCfInput) vehCfInput = parent->GetComponent<VehicleCFInput>();
    if (!rigidBody) rigidBody = parent->GetComponent<Rigidbody>();
  }
}

// Runs after Awake and overrides whatever layer the listed colliders had in the scene.
void TransportColliders::Start() { SetCollidersLayer(layer::Default); }

void TransportColliders::SetCollidersLayer(int newLayer) {
  for (auto& c : vehColliders)
    if (c) c->setLayer(newLayer);
}

void TransportColliders::LateUpdate() {
  VehicleCFInput* v = vehCfInput.get();
  Rigidbody* rb = rigidBody.get();
  // Repeated every frame while the door is open, so other code cannot leave the body non-kinematic
  // for long. Closing the door only ends the repetition; nothing here clears the flag.
  if (v && rb && !v->isRearDoorClose) rb->setIsKinematic(true);
}

void TransportColliders::Fields(FieldVisitor& v) {
  v("vehColliders", vehColliders);
  v("vehCfInput", vehCfInput);
  v("rigidBody", rigidBody);
}

}  // namespace game
