// DestructibleBodyPart: part life, hiding, destruction message and repair.
#include "vehicles/DestructibleBodyPart.h"

#include <algorithm>
#include <climits>

#include "body/A_HitCollissions.h"
#include "interaction/OutlineFillColor.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

int DestructibleBodyPart::GetLifeValue() const {
  if (isDead) return 0;
  int lowest = INT_MAX;
  bool any = false;
  for (const auto& h : hitColliders) {
    // Empty references are skipped, so a list holding nothing else counts as having no colliders.
    // Lives of 40, 10 and 70 give 10.
    if (!h) continue;
    any = true;
    lowest = std::min(lowest, h->lifeValue);
  }
  return any ? lowest : kNoColliderLife;
}

void DestructibleBodyPart::SetLifeValue(int life) {
  for (auto& h : hitColliders)
    if (h) h->lifeValue = life;
}

// The colliders are marked along with the part because Repair switches back on just those whose
// own flag is set.
void DestructibleBodyPart::SetAsDead() {
  isDead = true;
  for (auto& h : hitColliders)
    if (h) h->isDead = true;
}

// This query writes to the part, and Repair does not lower the flag, so a part brought back to
// full life still answers true.
bool DestructibleBodyPart::HasDamage() {
  for (const auto& h : hitColliders)
    if (h && h->lifeValue < h->maxLifeValue) hasDamage = true;
  return hasDamage;
}

int DestructibleBodyPart::GetLifeValues() const {
  int sum = 0;
  for (const auto& h : hitColliders)
    if (h) sum += h->lifeValue;
  return sum;
}

int DestructibleBodyPart::GetMaxLifeValues() const {
  int sum = 0;
  for (const auto& h : hitColliders)
    if (h) sum += h->maxLifeValue;
  return sum;
}

// Lives and flags stay as they are; Repair later undoes the hiding from them.
void DestructibleBodyPart::HideBodyPart() {
  for (auto& m : displayMeshes)
    if (m) m->SetActive(false);
  for (auto& h : hitColliders)
    if (h)
      if (Collider* c = h->GetCollider()) c->setEnabled(false);
}

void DestructibleBodyPart::SendDestroyMessage(GameObject& target) const {
  if (callBackFunction.empty()) return;
  target.SendMessage(callBackFunction, {}, SendMessageOptions::DontRequireReceiver);
}

bool DestructibleBodyPart::Repair(int repairValue, Vector3& colliderPosition) {
  colliderPosition = Vector3();
  for (auto& h : hitColliders) {
    if (!h) continue;
    // With 90 of 100 and a step of 25, the sum of 115 is held at 100. When several colliders stay
    // short, the last in the list gives the position.
    h->lifeValue = std::clamp(h->lifeValue + repairValue, 0, h->maxLifeValue);
    if (h->lifeValue < h->maxLifeValue) colliderPosition = h->transform().position();
  }
  // No life exceeds its maximum after the clamp, so equal sums mean that no collider is short: 100
  // + 80 against 100 + 100 is not whole yet. Without colliders, 0 against 0 passes.
  if (GetLifeValues() < GetMaxLifeValues()) return false;
  for (auto& h : hitColliders) {
    if (!h || !h->isDead) continue;
    h->isDead = false;
    if (Collider* c = h->GetCollider()) c->setEnabled(true);
  }
  for (auto& m : displayMeshes) {
    if (!m) continue;
    m->SetActive(true);
    // Removes just the outline component; the mesh object stays and is shown again.
    if (auto* outline = m->GetComponent<OutlineFillColor>()) Destroy(outline);
  }
  isDead = false;
  return true;
}

void DestructibleBodyPart::Fields(FieldVisitor& v) {
  v("hitColliders", hitColliders);
  v("displayMeshes", displayMeshes);
  v("callBackFunction", callBackFunction);
  v("isGlass", isGlass);
  v("isLeg", isLeg);
  v("isCabin", isCabin);
  v("isFrontLights", isFrontLights);
  v("isRearLights", isRearLights);
  v("isDead", isDead);
  v("hasDamage", hasDamage);
}

}  // namespace game
