// The ground sensor's small companions: the fall trigger under the player
// that knocks robots over when the player lands on them, the kill volume
// under the world, a two-point facing test and the empty contact effects.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace game {

class FallHitCollider : public platform::Component {
  HC_COMPONENT(FallHitCollider, platform::Component)

  platform::Ref<platform::Collider> col;

  void Awake() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void EnableCollider(bool enable);
};

class GroundLimits : public platform::Component {
  HC_COMPONENT(GroundLimits, platform::Component)

  void OnTriggerEnter(platform::Collider& other) override;
};

class GroundFaceCheck : public platform::Component {
  HC_COMPONENT(GroundFaceCheck, platform::Component)

  platform::Ref<platform::Transform> frontPoint;
  platform::Ref<platform::Transform> backPoint;

  bool IsObjectFacingDown() const;
  void Fields(platform::FieldVisitor& v) override;
};

// Kept so scenes that carry it load; it has no behaviour.
class GroundContactEffects : public platform::Component {
  HC_COMPONENT(GroundContactEffects, platform::Component)
};

}  // namespace game
