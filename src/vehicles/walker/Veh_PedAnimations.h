// Veh_PedAnimations: the walker's animator driver, the one place that names
// the walker's animator parameters.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class Animator;
}

namespace game {

class Veh_PedAnimations : public platform::Component {
  HC_COMPONENT(Veh_PedAnimations, platform::Component)

  static constexpr const char* kIsOpen = "IsOpen";
  static constexpr const char* kMoveX = "MoveX";
  static constexpr const char* kMoveY = "MoveY";
  static constexpr const char* kIsBoost = "IsBoost";
  static constexpr const char* kBoostJump = "BoostJump";
  static constexpr const char* kIsImmobile = "IsImmobile";

  platform::Ref<platform::Animator> anim;

  void OpenEntry();
  void CloseEntry();
  // The aiming flag is taken for the clips' sake and not used.
  void Move(platform::Vector2 direction, bool isAiming = false);
  void Boost(bool isOn);
  void BoostJump();
  void Immobile(bool isImmobile);
  bool IsImmobile() const;
  platform::Animator* GetAnimator() const { return anim.get(); }

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
