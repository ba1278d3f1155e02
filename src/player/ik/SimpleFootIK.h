// SimpleFootIK: a self-contained foot placer for machines that walk on their
// own rig (the walker vehicle, the crawler droid). After each frame's updates
// every foot effector is put on the floor below its rig origin; the machine's
// controller reads whether any foot found ground.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class SimpleFootIK : public platform::Component {
  HC_COMPONENT(SimpleFootIK, platform::Component)

  platform::Ref<platform::Transform> rootBone;
  std::vector<platform::Ref<platform::Transform>> footEffectors;
  std::vector<platform::Ref<platform::Transform>> ikRigOrigins;
  float effectorSpacing = 0.3f;
  float maxGroundDistance = 1;
  int layerMask = ~(1 << 2);
  bool isGrounded = true;

  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

  bool IsGrounded() const { return isGrounded; }
  // The floor distance below `origin` (sets or clears isGrounded).
  float GetFloorDistance(platform::Vector3 origin);
  // The distance from the probe's answer: capped at maxGroundDistance, 0 on a miss.
  float DistanceFromHit(bool hit, float hitDistance) const;
};

}  // namespace game
