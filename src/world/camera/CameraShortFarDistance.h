// CameraShortFarDistance: a trigger volume where the orbit camera's far clip
// must stay short. While the player's torso collider is inside, the day and
// night cycle's short-view flag is set; it clears when the torso leaves.
#pragma once
#include "platform/core/Component.h"

namespace game {

class CameraShortFarDistance : public platform::Component {
  HC_COMPONENT(CameraShortFarDistance, platform::Component)
 public:
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // Whether the collider is the player's torso hit collider.
  static bool IsPlayerTorso(const platform::Collider& other);
};

}  // namespace game
