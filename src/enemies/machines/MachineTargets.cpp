/*
 * Judges targets by switches and life where there is a hit collider, and by tag where there is
 * none.
 */
#include "enemies/machines/MachineTargets.h"

#include "body/A_HitCollissions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game::machines {

using namespace platform;

bool HitColliderEnabled(const A_HitCollissions& hit) {
  if (!hit.isActiveAndEnabled()) return false;
  const Collider* c = hit.GetCollider();
  // A part without a physics collider passes on its own active state.
  return !c || c->enabled();
}

bool IsTargetAlive(const Transform* target) {
  if (!target) return false;
  if (const auto* hit = target->GetComponent<A_HitCollissions>())
    return HitColliderEnabled(*hit) && hit->lifeValue > 0;
  return !target->CompareTag("DeadTag");
}

}  // namespace game::machines
