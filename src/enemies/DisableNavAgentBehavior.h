// DisableNavAgentBehavior: placed on a robot animator's state (a death or a
// lying pose), it switches off the navigation agent of the animator's object
// when the state is entered, so the agent no longer drags the body about.
#pragma once
#include "platform/anim/StateMachineBehaviour.h"

namespace game {

class DisableNavAgentBehavior : public platform::StateMachineBehaviour {
 public:
  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
};

}  // namespace game
