// The few renderer operations body code needs, kept in their own unit so body
// files need not see the render headers.
#pragma once

namespace platform {
class GameObject;
}

namespace game {

bool HasRenderer(const platform::GameObject& go);
void DisableRenderersInChildren(platform::GameObject& go);

}  // namespace game
