/*
 * Both callbacks pass the collider through the same torso test, then write one flag on the shared
 * day and night cycle, which is fetched on each call and skipped when absent.
 */
#include "world/camera/CameraShortFarDistance.h"

#include "body/A_HitCollissions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "state/GameVocabulary.h"
#include "world/DayNightCycle.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(CameraShortFarDistance)

bool CameraShortFarDistance::IsPlayerTorso(const Collider& other) {
  const auto* hit = other.GetComponent<A_HitCollissions>();
  if (!hit || hit->gameObject().name().find("Torso") == std::string::npos) return false;
  const Transform* root = hit->GetRootBodyObject();
  return root && root->gameObject().CompareTag(tag::Player);
}

void CameraShortFarDistance::OnTriggerStay(Collider& other) {
  if (!IsPlayerTorso(other)) return;
  // Writing the flag on each stay call means it returns if another volume's exit clears it while
  // the torso is still inside this one.
  if (DayNightCycle* c = DayNightCycle::instance.get()) c->isShortFarCamera = true;
}

void CameraShortFarDistance::OnTriggerExit(Collider& other) {
  if (!IsPlayerTorso(other)) return;
  if (DayNightCycle* c = DayNightCycle::instance.get()) c->isShortFarCamera = false;
}

}  // namespace game
