// Limb materials: the stealth camouflage and its undoing swap every worn part's
// skin at once.
#include "body/LimbsPartManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace game {

using namespace platform;

void LimbsPartManager::ChangeLimbsMaterial(Material& mat) {
  for (const Ref<GameObject>& part : parts_inUse) {
    if (!part) continue;
    for (Renderer* r : part->GetComponentsInChildren<Renderer>(true))
      if (r->sharedMaterial() != &mat) r->setSharedMaterial(&mat);
  }
}

}  // namespace game
