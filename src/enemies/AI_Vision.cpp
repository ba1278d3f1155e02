// The brain's sight: how far it sees by light and scope, its field of view and
// the line-of-sight rays to a target's head and torso.
#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_Weapons.h"
#include "platform/physics/Physics.h"
#include "weapons/WeaponType.h"
#include "state/GameVocabulary.h"
#include "world/DayNightCycle.h"

namespace game {

// Decides whether a target can be seen by casting a ray at its head and then its torso.
// IsTargetVisible sends the rays as far as GetExtendedVisionDist allows, and judgeSightHit accepts
// a hit only if it lies inside the view cone and belongs to the right body. BodyRoot climbs from
// the struck part to the object that carries the enemy tag, or to the top of the hierarchy when no
// parent has a life record.
platform::Transform& AI_MainControl::BodyRoot(platform::Transform& t) {
  // Bodies may sit under an area object, so the top of the hierarchy is not
  // always the body: the nearest object with a life record is.
  for (platform::Transform* p = &t; p; p = p->parent())
    if (p->GetComponent<LifeSys>()) return *p;
  return t.root();
}

float AI_MainControl::GetExtendedVisionDist() const {
  float d = visionMaxDistance;
  if (aiWeapons && aiWeapons->currentWeaponType) d += aiWeapons->GetExtVisionDistance();
  if (limbsParts && limbsParts->abilityManager.activeHeadAbilities.hd_NightVision) return d;
  const DayNightCycle* cycle = DayNightCycle::instance.get();
  if (!cycle) return d;  // no world clock: day, outdoors
  if (cycle->isIndoors) return cycle->isPitchBlack ? d * 0.6f : d;
  // The scope bonus is dimmed along with the base range: 40 plus a 30 scope gives 70, or 49 at
  // night. Night vision has already returned the full 70 above.
  return cycle->isNightTime ? d * 0.7f : d;
}

bool AI_MainControl::IsOnFieldOfView(const platform::Transform* target) const {
  if (!target) return false;
  const platform::Transform& head = headTransform ? *headTransform : transform();
  platform::Vector3 toTarget = target->position() - head.position();
  platform::Vector3 forward = head.forward();
  // A target at the head's own position has no direction, so the angle stays 0 and it counts as
  // straight ahead.
  float angle = 0;
  if (toTarget.magnitude() * forward.magnitude() >= 1e-15f) angle = platform::Vector3::Angle(toTarget, forward);
  // The angle is measured from the forward axis, so a setting of 60 admits 60 degrees to either
  // side.
  return angle <= visionFieldOfViewDegrees && toTarget.magnitude() <= GetExtendedVisionDist();
}

bool AI_MainControl::judgeSightHit(platform::Transform* hitObject, platform::Transform& targetRoot,
                                   bool checkInsideVehicles) const {
  if (!hitObject) return false;
  const int targetLayer = targetRoot.root().gameObject().layer();
  if (checkInsideVehicles && (targetLayer == layer::Vehicles || targetLayer == layer::Walker)) {
    platform::Transform& hitRoot = hitObject->root();
    // Once the vehicle's root is in view, only root identity decides. If the root is out of view,
    // the struck part still gets the tag test below.
    if (IsOnFieldOfView(&hitRoot)) return &hitRoot == &targetRoot.root();
  }
  return IsOnFieldOfView(hitObject) && BodyRoot(*hitObject).gameObject().CompareTag(enemyTag);
}

bool AI_MainControl::IsTargetVisible(platform::Transform* target, bool checkInsideVehicles) const {
  if (!target) return false;
  const platform::Transform& head = headTransform ? *headTransform : transform();
  platform::Vector3 eye = head.position();
  if (damageSys && damageSys->boxHeadType) eye = eye + platform::Vector3::up();
  const float reach = GetExtendedVisionDist();
  auto* targetBody = target->GetComponent<HumanoidDamageSys>();

  platform::Vector3 aim = target->position();
  if (targetBody && target->gameObject().CompareTag(enemyTag) && targetBody->colliderHead)
    aim = targetBody->colliderHead->transform().position();
  platform::RaycastHit hit;
  if (platform::Physics::Raycast(eye, (aim - eye).normalized(), hit, reach, targetingLayers) &&
      judgeSightHit(hit.transform(), *target, checkInsideVehicles))
    return true;

  // Only a humanoid gets the second ray, which can still find the torso when the head is behind
  // cover.
  if (!targetBody) return false;
  platform::Vector3 torso = targetBody->colliderTorso ? targetBody->colliderTorso->transform().position()
                                                      : target->position();
  if (!platform::Physics::Raycast(eye, (torso - eye).normalized(), hit, reach, targetingLayers)) return false;
  return judgeSightHit(hit.transform(), *target, checkInsideVehicles);
}

}  // namespace game
