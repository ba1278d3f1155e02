// Renderer switches used when an object is taken apart.
#include "body/RenderParts.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace game {

bool HasRenderer(const platform::GameObject& go) { return go.GetComponent<platform::Renderer>() != nullptr; }

void DisableRenderersInChildren(platform::GameObject& go) {
  for (platform::Renderer* r : go.GetComponentsInChildren<platform::Renderer>(true)) r->setEnabled(false);
}

}  // namespace game
