// VehImpactDamage: one melee hit per touched object.
#include "vehicles/VehImpactDamage.h"

#include "body/A_HitCollissions.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehImpactDamage)

void VehImpactDamage::OnTriggerEnter(Collider& other) {
  GameObject& go = other.gameObject();
  if (hitObjects_.count(go.instanceId())) return;
  auto* hit = go.GetComponent<A_HitCollissions>();
  if (!hit) return;
  // A sphere (a wheel or a round bumper) only grazes: every later hit is 1 too.
  if (dynamic_cast<SphereCollider*>(&other)) hitDamage = 1;
  hitObjects_.insert(go.instanceId());
  hit->MeleeHit(hitDamage);
  transform().SetParent(&other.transform());
}

void VehImpactDamage::Fields(FieldVisitor& v) { v("hitDamage", hitDamage); }

}  // namespace game
