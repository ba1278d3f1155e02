// SpBulletPlasmaBlackHole: a shrinking plasma sphere that swallows what it
// touches: robots and loose props shrink, fall into its centre, spin and go.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class SphereCollider;
}

namespace game {

class SpBulletPlasmaBlackHole : public platform::Component {
  HC_COMPONENT(SpBulletPlasmaBlackHole, platform::Component)

  std::vector<platform::Ref<platform::Transform>> objectsInRadius;  // roots already handled
  platform::Ref<platform::SphereCollider> hitTrigger;
  float bulletTravelDistance = 0;

  static void Register(platform::TypeBuilder<SpBulletPlasmaBlackHole>& t);
  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

  void SetBulletTravelDistance(float distance) { bulletTravelDistance = distance; }
  void Swallow(platform::GameObject& victim);
};

}  // namespace game
