/*
 * Exchanges the controller on the Animator found at the first enable, through two handlers
 * registered by name; both do nothing until that lookup has succeeded.
 */
#include "player/animscripts/AnimatorControllerManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(AnimatorControllerManager)

void AnimatorControllerManager::Register(TypeBuilder<AnimatorControllerManager>& t) {
  t.handler("SetMainController", &AnimatorControllerManager::SetMainController);
  t.handler("SetCrawlController", &AnimatorControllerManager::SetCrawlController);
}

void AnimatorControllerManager::Fields(FieldVisitor& v) {
  v("playerMainFullController", playerMainFullController);
  v("playerCrawlController", playerCrawlController);
  v("testTransition", testTransition);
}

void AnimatorControllerManager::OnEnable() {
  // Later enables stop here and keep the Animator found the first time.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  animator = GetComponent<Animator>();
}

void AnimatorControllerManager::SetMainController() {
  if (!animator || animator->controllerName() == playerMainFullController) return;
  animator->StopPlayback();
  animator->setController(playerMainFullController);
}

void AnimatorControllerManager::SetCrawlController() {
  if (!animator || animator->controllerName() == playerCrawlController) return;
  animator->StopPlayback();
  // Of the two swaps only this one switches the animator off around the change. It ends enabled
  // even if it was disabled before the call.
  animator->setEnabled(false);
  animator->setController(playerCrawlController);
  animator->setEnabled(true);
}

}  // namespace game
