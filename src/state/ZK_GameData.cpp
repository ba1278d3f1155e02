#include "state/ZK_GameData.h"

namespace game {

HC_REGISTER_COMPONENT(ZK_GameData)

}  // namespace game
