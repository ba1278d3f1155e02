// GroundSlamTrigger: a volume by a crawler droid's legs. A body of the hunted
// side stepping in asks the droid to jump in this trigger's direction.
#pragma once
#include <string>
#include "platform/core/Component.h"

namespace platform {
class Collider;
}

namespace game {

class GroundSlamTrigger : public platform::Component {
  HC_COMPONENT(GroundSlamTrigger, platform::Component)

  std::string targetTag = "Player";      // the droid sets its hunted side
  std::string animationString = "JumpUp";  // the droid's animator trigger

  void OnTriggerEnter(platform::Collider& other) override;
  void EnableCollider(bool enable);
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
