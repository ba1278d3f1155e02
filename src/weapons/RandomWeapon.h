// RandomWeapon: a marker component of the weapon scenes; it has no behaviour.
#pragma once
#include "platform/core/Component.h"

namespace game {

class RandomWeapon : public platform::Component {
  HC_COMPONENT(RandomWeapon, platform::Component)
};

}  // namespace game
