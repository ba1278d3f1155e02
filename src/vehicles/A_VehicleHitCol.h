// A_VehicleHitCol: a plain hit receiver on a vehicle collider outside the
// destructible parts (melee and push-back hits of players and robots).
#pragma once
#include "platform/core/Component.h"

namespace platform {
class Collider;
}

namespace game {

class A_VehicleHitCol : public platform::Component {
  HC_COMPONENT(A_VehicleHitCol, platform::Component)

  float lifeValue = 100;
  float maxLifeValue = 500;
  bool isDead = false;

  void MeleeHit(int damage);
  void BulletHit(int damage);
  void HitPushBack(int damage);
  void RestoreLifeDelay(float delay);
  void DestroyDelay(float delay);
  platform::Collider* GetCollider() const;

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<A_VehicleHitCol>& t);

  platform::Routine RestoreLifeDelayRoutine(float delay);
  platform::Routine DestroyDelayRoutine(float delay);

 private:
  // False when the receiver is already spent.
  bool takeDamage(int damage);
  void SetTorsoInfoAsDamaged();
  platform::Ref<platform::Collider> collider_;
};

}  // namespace game
