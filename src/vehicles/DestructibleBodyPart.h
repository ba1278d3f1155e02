// DestructibleBodyPart: one separately destroyed piece of a vehicle, large
// object or crawler (a wheel, a window, the lights), made of hit colliders.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace game {

class A_HitCollissions;

struct DestructibleBodyPart {
  // What a part without colliders reports; such a part never dies.
  static constexpr int kNoColliderLife = 99999;

  std::vector<platform::Ref<A_HitCollissions>> hitColliders;
  std::vector<platform::Ref<platform::GameObject>> displayMeshes;
  std::string callBackFunction;  // handler name sent to the owner on destruction
  bool isGlass = false;
  bool isLeg = false;
  bool isCabin = false;
  bool isFrontLights = false;
  bool isRearLights = false;
  bool isDead = false;
  bool hasDamage = false;  // sticky: some collider has been below its maximum

  // 0 when dead, else the lowest life among the colliders.
  int GetLifeValue() const;
  void SetLifeValue(int life);
  bool IsDead() const { return isDead; }
  void SetAsDead();
  // Also latches `hasDamage` from the colliders' current lives.
  bool HasDamage();
  int GetLifeValues() const;     // sum of the colliders' lives
  int GetMaxLifeValues() const;  // sum of their maxima
  void HideBodyPart();
  void SendDestroyMessage(platform::GameObject& target) const;
  // One repair step; true when the part is whole again. `colliderPosition` is
  // where a collider still short of its maximum sits (zero when none is).
  bool Repair(int repairValue, platform::Vector3& colliderPosition);

  void Fields(platform::FieldVisitor& v);
};

}  // namespace game
