// SpBulletForceImpact: a knock-back charge. Its first contact knocks a body
// down with a hit and pushes it, or pushes a vehicle or any loose rigid body.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

namespace game {

class SpBulletForceImpact : public platform::Component {
  HC_COMPONENT(SpBulletForceImpact, platform::Component)

  int forceDamage = 200;
  float forceMultiplier = 4;
  platform::Ref<platform::Rigidbody> bodyToPush;
  platform::Ref<platform::Collider> hitTrigger;
  float bulletTravelDistance = 0;

  static void Register(platform::TypeBuilder<SpBulletForceImpact>& t);
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

  void SetBulletTravelDistance(float distance) { bulletTravelDistance = distance; }
  platform::Routine AddImpulseForce(float seconds);

 private:
  void pushLater(platform::Rigidbody& body);
};

}  // namespace game
