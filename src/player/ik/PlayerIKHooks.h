// Hooks on the player's animator states that switch parts of the IK off for
// the length of a state: the weapon's look at the aim point, either hand and
// the foot pass of states that lock the action buttons.
#pragma once
#include "platform/anim/StateMachineBehaviour.h"

namespace game {

using IKHookBase = platform::StateMachineBehaviour;
using IKStateInfo = platform::AnimatorStateInfo;

class DisableGunIK : public IKHookBase {
 public:
  void OnStateEnter(platform::Animator&, const IKStateInfo&, int) override;
  void OnStateExit(platform::Animator&, const IKStateInfo&, int) override;
};

class DisableLeftHandIK : public IKHookBase {
 public:
  void OnStateUpdate(platform::Animator&, const IKStateInfo&, int) override;
  void OnStateExit(platform::Animator&, const IKStateInfo&, int) override;
};

// Keeps the gun hand free for the whole state: the pause is set again every
// frame, since the prone tilt may clear it in between.
class DisableRightHandIK : public IKHookBase {
 public:
  void OnStateEnter(platform::Animator&, const IKStateInfo&, int) override;
  void OnStateUpdate(platform::Animator&, const IKStateInfo&, int) override;
  void OnStateExit(platform::Animator&, const IKStateInfo&, int) override;
};

class FootIKPBPassEnableDisable : public IKHookBase {
 public:
  void OnStateEnter(platform::Animator&, const IKStateInfo&, int) override;
  void OnStateExit(platform::Animator&, const IKStateInfo&, int) override;
};

}  // namespace game
