// Test actions on the player for a development scene: lose the right leg after
// a delay (dropped as a loose limb or destroyed in place), push the player back,
// break its running animation.
#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace game {

class HumanoidDamageSys;
class MusicManager;

class PlayerTests : public platform::Component {
  HC_COMPONENT(PlayerTests, platform::Component)
 public:
  static constexpr int kRightLegSlot = 5;

  platform::Ref<HumanoidDamageSys> damageSys;
  bool detachLimb = false;
  // Kept for the scene; the actions do not use them.
  platform::Ref<platform::Animator> animator;
  platform::Ref<MusicManager> musicManager;
  platform::Ref<platform::GameObject> cameraHub;

  void KillLeftLegDelay(float delay);
  void PushBackSequence(float duration);
  void BreakAnim();

  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<PlayerTests>& t);

  platform::Routine KillLegLDelay(float delay);
};

}  // namespace game
