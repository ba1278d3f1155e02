/*
 * Entering the state turns off the NavAgent beside the animator, if there is one; leaving it does
 * not restore it.
 */
#include "enemies/DisableNavAgentBehavior.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"

namespace game {

HC_REGISTER_STATE_BEHAVIOUR(DisableNavAgentBehavior)

void DisableNavAgentBehavior::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
  if (auto* agent = animator.GetComponent<platform::NavAgent>()) agent->setEnabled(false);
}

}  // namespace game
