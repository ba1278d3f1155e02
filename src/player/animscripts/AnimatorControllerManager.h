// AnimatorControllerManager: swaps the player's animator between its full
// controller and its crawl controller when the player's clips ask. A swap to
// the controller already set leaves the animator alone.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace game {

class AnimatorControllerManager : public platform::Component {
  HC_COMPONENT(AnimatorControllerManager, platform::Component)

  std::string playerMainFullController;
  std::string playerCrawlController;
  bool testTransition = false;  // no behaviour

  void OnEnable() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<AnimatorControllerManager>& t);

  void SetMainController();
  void SetCrawlController();

 private:
  platform::Ref<platform::Animator> animator;
  bool enabledOnce_ = false;
};

}  // namespace game
