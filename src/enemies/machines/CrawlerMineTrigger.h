// CrawlerMineTrigger: the volume that wakes a burrowed crawler bomb. The first
// body of the hunted side to step in sets the bomb after the limb that did.
#pragma once
#include <string>
#include "platform/core/Component.h"

namespace platform {
class Collider;
}

namespace game {

class CrawlerMineTrigger : public platform::Component {
  HC_COMPONENT(CrawlerMineTrigger, platform::Component)

  std::string targetTag = "Player";
  bool isTriggered = false;

  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
