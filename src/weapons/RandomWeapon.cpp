#include "weapons/RandomWeapon.h"

namespace game {
HC_REGISTER_COMPONENT(RandomWeapon)
}  // namespace game
