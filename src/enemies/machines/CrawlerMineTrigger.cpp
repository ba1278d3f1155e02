/*
 * Passes the first limb whose root body carries targetTag to the AI_CrawlerBomb looked up from
 * this trigger's parent, then ignores later entries.
 */
#include "enemies/machines/CrawlerMineTrigger.h"

#include "body/A_HitCollissions.h"
#include "enemies/machines/AI_CrawlerBomb.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(CrawlerMineTrigger)

// Fires once in its life.
void CrawlerMineTrigger::OnTriggerEnter(Collider& other) {
  if (isTriggered) return;
  auto* hit = other.GetComponent<A_HitCollissions>();
  if (!hit) return;
  Transform* root = hit->GetRootBodyObject();
  if (!root || !root->CompareTag(targetTag)) return;
  // Set before the bomb is looked up, so a trigger with no parent or no bomb is spent all the
  // same.
  isTriggered = true;
  if (GameObject* parent = gameObject().parentObject())
    if (auto* bomb = parent->GetComponentInParent<AI_CrawlerBomb>()) bomb->AttackTarget(&hit->transform());
}

void CrawlerMineTrigger::Fields(FieldVisitor& v) {
  v("targetTag", targetTag);
  v("isTriggered", isTriggered);
}

}  // namespace game
