/*
 * Puts each paired foot effector on the floor under its rig origin in LateUpdate: a sphere cast
 * down from just above the root's height gives a floor distance, and the foot is set that far
 * below the origin.
 */
#include "player/ik/SimpleFootIK.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/physics/Physics.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(SimpleFootIK)

namespace {
constexpr float kProbeRadius = 0.4f;
}

float SimpleFootIK::DistanceFromHit(bool hit, float hitDistance) const {
  // The sphere starts effectorSpacing above the root and meets the floor with its underside, so
  // the drop below the root is the travel minus the spacing plus the radius: with a spacing of
  // 0.3, a travel of 0.5 gives 0.6.
  float d = hit ? hitDistance - effectorSpacing + kProbeRadius : 0.0f;
  return std::min(d, maxGroundDistance);
}

float SimpleFootIK::GetFloorDistance(Vector3 origin) {
  float rootY = rootBone ? rootBone->position().y : origin.y;
  RaycastHit hit;
  bool got = Physics::SphereCast({origin.x, rootY + effectorSpacing, origin.z}, kProbeRadius, Vector3::down(), hit,
                                 effectorSpacing + maxGroundDistance, layerMask, QueryTriggerInteraction::Ignore);
  isGrounded = got;
  return DistanceFromHit(got, hit.distance);
}

void SimpleFootIK::LateUpdate() {
  // Pairs beyond the shorter list have nothing to follow.
  size_t n = std::min(footEffectors.size(), ikRigOrigins.size());
  for (size_t i = 0; i < n; ++i) {
    Transform* foot = footEffectors[i].get();
    Transform* origin = ikRigOrigins[i].get();
    if (!foot || !origin) continue;
    float d = GetFloorDistance(origin->position());
    foot->setPosition(origin->position() - Vector3{0, d, 0});
  }
}

void SimpleFootIK::Fields(FieldVisitor& v) {
  v("rootBone", rootBone);
  v("footEffectors", footEffectors);
  v("ikRigOrigins", ikRigOrigins);
  v("effectorSpacing", effectorSpacing);
  v("maxGroundDistance", maxGroundDistance);
  v("layerMask", layerMask);
  v("isGrounded", isGrounded);
}

}  // namespace game
