// GroundSlamHitEffect: the shockwave of a crawler droid's slam, an expanding
// sphere trigger. Once per body it reaches it throws robots into ragdoll (near)
// or pushes them back (far), kicks loose objects and vehicles away, and deals
// damage by distance bands to every hit collider it touches.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace platform {
class AudioSource;
class Collider;
class Rigidbody;
class SphereCollider;
}  // namespace platform

namespace game {

class A_HitCollissions;

class GroundSlamHitEffect : public platform::Component {
  HC_COMPONENT(GroundSlamHitEffect, platform::Component)

  static constexpr float kRagdollBand = 0.8f;  // share of the radius inside which robots fall
  static constexpr float kRobotImpulse = 30, kObjectImpulse = 7, kVehicleImpulse = 5, kPropImpulse = 3;

  float maxHitRadius = 5;
  std::vector<float> radiusLevels;
  std::vector<int> damageLevels;
  std::vector<platform::Ref<platform::Transform>> objectsInRadius;
  bool isMoveTarget = false;
  platform::Vector3 targetMoveToLerp;
  float bulletTravelDistance = 0;

  static void Register(platform::TypeBuilder<GroundSlamHitEffect>& t);
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  void SetBulletTravelDistance(float distance) { bulletTravelDistance = distance; }
  bool AddObjectToList(platform::Transform& root);
  void ApplyImpulseForce(platform::Rigidbody* body, float forceScale);
  void KnockBackTarget(platform::Transform& target, platform::Collider& hitCol, float duration);
  void InflictDamage(A_HitCollissions& hitColl);
  void MoveTargetOnImpactUpdate(platform::Transform* target, float easeValue);
  float GetFPSMultiplier() const;

  // The impulse's share of its scale at a distance: halved beyond the ragdoll
  // band, times 1 - d clamped to 0.4..1 (d the distance over the radius).
  static float ImpulseShare(float distance, float maxRadius);
  // The damage of the band a distance falls in; beyond every band the last
  // level; none without levels.
  static int BandDamage(const std::vector<float>& radii, const std::vector<int>& damage, float distance);

 private:
  platform::Ref<platform::SphereCollider> sphere_;
  platform::Ref<platform::AudioSource> audio_;
  bool triggerOff_ = false;
  float startTime_ = 0;
  int startFrame_ = 0;
};

}  // namespace game
