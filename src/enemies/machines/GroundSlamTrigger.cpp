/*
 * Turns the entry of a limb whose root carries targetTag into a TriggerGroundSlam message to the
 * parent, with animationString as its argument; nothing is latched, so further limbs send it
 * again.
 */
#include "enemies/machines/GroundSlamTrigger.h"

#include "body/A_HitCollissions.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(GroundSlamTrigger)

void GroundSlamTrigger::OnTriggerEnter(Collider& other) {
  auto* hit = other.GetComponent<A_HitCollissions>();
  if (!hit) return;
  Transform* root = hit->GetRootBodyObject();
  if (!root || !root->CompareTag(targetTag)) return;
  if (GameObject* droid = gameObject().parentObject())
    droid->SendMessage("TriggerGroundSlam", Value(animationString), SendMessageOptions::DontRequireReceiver);
}

// Switches the collider alone, leaving the component enabled, and does nothing on an object
// without one.
void GroundSlamTrigger::EnableCollider(bool enable) {
  if (auto* c = GetComponent<Collider>()) c->setEnabled(enable);
}

void GroundSlamTrigger::Fields(FieldVisitor& v) {
  v("targetTag", targetTag);
  v("animationString", animationString);
}

}  // namespace game
