// SpBulletDismember: a cutting charge. The first body part it reaches loses
// its limb (a torso hit takes every limb but the torso), a hit weapon is
// knocked away. Each effect cuts once.
#pragma once
#include <optional>
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace game {

class A_HitCollissions;
class HumanoidDamageSys;

class SpBulletDismember : public platform::Component {
  HC_COMPONENT(SpBulletDismember, platform::Component)

  // Kept per effect: two live effects must not block or re-arm each other.
  bool isTriggered = false;
  platform::Ref<platform::Collider> hitTrigger;
  float bulletTravelDistance = 0;

  static void Register(platform::TypeBuilder<SpBulletDismember>& t);
  void Awake() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

  void SetBulletTravelDistance(float distance) { bulletTravelDistance = distance; }

  // What a hit collider's object name stands for, by the part words in their
  // testing order; "W_" marks a weapon. Nothing for any other name.
  enum class Target { Head, Torso, ArmL, ArmR, LegL, LegR, Weapon };
  static std::optional<Target> TargetOfName(const std::string& colliderName);

 private:
  bool cut(Target target, A_HitCollissions& part, HumanoidDamageSys& body);
};

}  // namespace game
