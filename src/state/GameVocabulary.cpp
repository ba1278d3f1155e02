// The player test the hit, drop, save point and area code share.
#include "state/GameVocabulary.h"

#include "platform/core/GameObject.h"

namespace game {

bool IsPlayerBody(const platform::GameObject& go) { return go.layer() == layer::PlayerBody; }

}  // namespace game
