// A_MeleeCollissions: the melee trigger on a hand, foot or blade; it records
// the last hit collider it touched while the attacker has it switched on.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace game {

class A_MeleeCollissions : public platform::Component {
  HC_COMPONENT(A_MeleeCollissions, platform::Component)
  bool isHit = false;

  platform::Collider* GetCollider() const { return collider_.get(); }
  void ResetTargetHits();
  platform::GameObject* GetTarget() const { return target_.get(); }
  // The body behind the target: its hit collider's root body, else the target's root.
  platform::Transform* GetTargetRootBody() const;

  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  platform::Ref<platform::Collider> collider_;
  platform::Ref<platform::GameObject> target_;
};

}  // namespace game
