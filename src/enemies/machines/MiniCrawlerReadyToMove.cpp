/*
 * Brackets an animator state with SetReadyToMove messages to the animator's own object, true on
 * entry and false on exit; no receiver is required, so an object without a handler is no error.
 */
#include "enemies/machines/MiniCrawlerReadyToMove.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace game {

using namespace platform;

HC_REGISTER_STATE_BEHAVIOUR(MiniCrawlerReadyToMove)

void MiniCrawlerReadyToMove::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.gameObject().SendMessage("SetReadyToMove", Value(true), SendMessageOptions::DontRequireReceiver);
}

void MiniCrawlerReadyToMove::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  animator.gameObject().SendMessage("SetReadyToMove", Value(false), SendMessageOptions::DontRequireReceiver);
}

}  // namespace game
