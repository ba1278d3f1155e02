// SetReadyToFireAIBehavior: placed on a robot animator's firing states, it
// opens the robot's firing window on entry and closes it on exit unless a shot
// sequence is running; a pistol's window closes on every exit, so a pistol
// fires once per pass through a firing state.
#pragma once
#include "platform/anim/StateMachineBehaviour.h"

namespace game {

class SetReadyToFireAIBehavior : public platform::StateMachineBehaviour {
 public:
  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
};

}  // namespace game
