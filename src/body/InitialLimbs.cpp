// Starting loose limbs become free limbs of their own; debug bodies on demand.
#include "body/InitialLimbs.h"

#include "body/A_HitCollissions.h"
#include "body/LimbAbilities.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(InitialPickupLimbs)
HC_REGISTER_COMPONENT(InitialLimbsManager)
HC_REGISTER_COMPONENT(AToolBodySetReplace)

namespace {
std::vector<ObjectTypeScript*> childLimbs(const Transform& parent) {
  std::vector<ObjectTypeScript*> out;
  for (Transform* child : parent.children())
    if (auto* info = child->GetComponent<ObjectTypeScript>()) out.push_back(info);
  return out;
}
}  // namespace

LimbsCollection* InitialPickupLimbs::catalogue() {
  if (!collection)
    if (GameObject* go = GameObject::Find("0A_LimbsCollection")) collection = go->GetComponent<LimbsCollection>();
  return collection.get();
}

void InitialPickupLimbs::Start() {
  // The list is taken first: each detach changes the children being walked.
  for (ObjectTypeScript* limb : childLimbs(transform())) {
    limb->transform().SetParent(nullptr);
    // A loose limb is its own body: damage to it reaches no one else.
    if (auto* hit = limb->GetComponent<A_HitCollissions>()) hit->SetRootBodyObject(&limb->transform());
  }
}

void InitialPickupLimbs::UpdateLimbData() {
  LimbsCollection* cat = catalogue();
  for (ObjectTypeScript* limb : childLimbs(transform())) {
    std::vector<std::string> words = base::Split(limb->objectType, ' ');
    LimbData data = cat && words.size() > 1 ? cat->GetLimbData(words[1]) : LimbData{};
    if (auto* own = limb->GetComponent<LimbAbilities>(); own && data.limbAbilities) {
      own->standardAbilities = data.limbAbilities->standardAbilities;
      own->fullSetAbilities = data.limbAbilities->fullSetAbilities;
      own->headAbilities = data.limbAbilities->headAbilities;
    }
    if (data.objType) limb->objectName = data.objType->objectName;
  }
  Log::Info(">>> UpdateLimbData");
}

void InitialPickupLimbs::SetCollidersAndRbody() {
  for (ObjectTypeScript* limb : childLimbs(transform())) {
    if (auto* rb = limb->GetComponent<Rigidbody>()) {
      rb->setUseGravity(true);
      rb->setIsKinematic(false);
      rb->setCollisionDetectionMode(
          static_cast<platform::CollisionDetectionMode>(static_cast<int>(GameDataScript::activeCollisionType)));
    }
    if (auto* c = limb->GetComponent<Collider>()) c->setEnabled(true);
  }
  Log::Info(">>> SetCollidersAndRbody");
}

void InitialPickupLimbs::Fields(FieldVisitor& v) { v("collection", collection); }

void InitialLimbsManager::EnableDebugBodies() {
  for (auto& body : debugBodies)
    if (body) body->SetActive(true);
}

void InitialLimbsManager::Fields(FieldVisitor& v) { v("debugBodies", debugBodies); }

void AToolBodySetReplace::Fields(FieldVisitor& v) {
  v("bodyPartsArray", bodyPartsArray);
  v("limbPartManagers", limbPartManagers);
}

}  // namespace game
