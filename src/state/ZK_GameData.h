// Two game-wide sound switches.
#pragma once
#include "platform/core/Component.h"

namespace game {

class ZK_GameData : public platform::Component {
  HC_COMPONENT(ZK_GameData, platform::Component)
 public:
  static inline bool isSoundOn = true;
  static inline bool isMusicOn = true;
};

}  // namespace game
