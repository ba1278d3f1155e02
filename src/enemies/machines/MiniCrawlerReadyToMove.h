// MiniCrawlerReadyToMove: on the crawlers' animator states that allow walking;
// tells the crawler when such a state starts and ends ("SetReadyToMove").
#pragma once
#include "platform/anim/StateMachineBehaviour.h"

namespace game {

class MiniCrawlerReadyToMove : public platform::StateMachineBehaviour {
 public:
  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
};

}  // namespace game
