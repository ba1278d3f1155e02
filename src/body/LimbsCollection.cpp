// Catalogue lookups by part ID and fresh copies of catalogue limbs.
#include "body/LimbsCollection.h"

#include "body/A_HitCollissions.h"
#include "body/CharacterMeshParts.h"
#include "body/LimbAbilities.h"
#include "body/LimbTexts.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Fields.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(LimbsCollection)

void LimbsCollection::Awake() { collection = this; }

// Picks sets whose object name contains the model text, then asks them for the part. This is a
// substring match, so a set with a longer name also counts; when several match, the last one's
// answer is returned, even if it is null.
GameObject* LimbsCollection::FindCatalogPart(const std::string& partID) const {
  std::string model = LimbModelOf(partID);
  GameObject* found = nullptr;
  bool matched = false;
  for (auto& set : charLimbCollection) {
    if (!set || set->gameObject().name().find(model) == std::string::npos) continue;
    found = set->GetLimbPartObject(partID);
    matched = true;
  }
  return matched ? found : nullptr;
}

// The pointers belong to the catalogue part itself, not to a copy, so writing through them changes
// the catalogue. Each may be null if the part lacks that component.
LimbData LimbsCollection::GetLimbData(const std::string& partID) const {
  GameObject* part = FindCatalogPart(partID);
  if (!part) return {};
  return {part->GetComponent<ObjectTypeScript>(), part->GetComponent<A_HitCollissions>(),
          part->GetComponent<LimbAbilities>()};
}

GameObject* LimbsCollection::GetLimb(const std::string& partID, LimbAbilities** limbAbility) const {
  // Cleared first so that a failed lookup leaves the caller with null and not an old pointer.
  if (limbAbility) *limbAbility = nullptr;
  GameObject* part = FindCatalogPart(partID);
  if (!part) return nullptr;
  // This is the catalogue part's component, not the one on the returned copy.
  if (limbAbility) *limbAbility = part->GetComponent<LimbAbilities>();
  GameObject* copy = Instantiate(*part, part->transform().position(), Quaternion::identity());
  // The catalogue part points at the last body part worn from it; a loose copy
  // shows its own outline, never that body's.
  if (copy)
    if (auto* info = copy->GetComponent<ObjectTypeScript>()) info->remoteOutline = nullptr;
  return copy;
}

// Builds on GetLimb and makes the copy a body that falls and collides. A copy that already has a
// Rigidbody keeps its mass; only a newly added one gets 10.
GameObject* LimbsCollection::GetLimbWithMeshCollider(const std::string& partID, LimbAbilities** limbAbility) const {
  GameObject* copy = GetLimb(partID, limbAbility);
  if (!copy) return nullptr;
  if (auto* c = copy->GetComponent<Collider>()) c->setEnabled(true);
  auto* rb = copy->GetComponent<Rigidbody>();
  if (!rb) {
    rb = copy->AddComponent<Rigidbody>();
    rb->setMass(10);
  }
  // Set for both cases, since a body copied from the catalogue may carry other settings.
  rb->setIsKinematic(false);
  rb->setUseGravity(true);
  return copy;
}

std::string LimbsCollection::GetLimbName(const std::string& partID) const {
  LimbData d = GetLimbData(partID);
  return d.objType ? d.objType->objectName : std::string();
}

// Both outputs are written on every call, as 0 when the part or its hit data is not found.
void LimbsCollection::GetLimbLifeValues(const std::string& partID, int& lifeValue, int& lifeMax) const {
  LimbData d = GetLimbData(partID);
  lifeValue = d.hitCollData ? d.hitCollData->lifeValue : 0;
  lifeMax = d.hitCollData ? d.hitCollData->maxLifeValue : 0;
}

void LimbsCollection::Fields(FieldVisitor& v) {
  v("charLimbCollection", charLimbCollection);
  v("dummyBodyPrefab", dummyBodyPrefab);
}

}  // namespace game
