// The destroyed torso's dark fill: one extra material on each renderer while enabled.
#include "body/DamagedFillColor.h"

#include "interaction/MaterialsCollection.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(DamagedFillColor)

DamagedFillColor::DamagedFillColor() = default;
DamagedFillColor::~DamagedFillColor() = default;

void DamagedFillColor::Awake() {
  for (Renderer* r : GetComponentsInChildren<Renderer>(true)) renderers_.emplace_back(r);
  if (!materialCollection) materialCollection = MaterialsCollection::Find();
  Material* shared = materialCollection ? MaterialsCollection::Resolve(materialCollection->damageFillMaterial) : nullptr;
  // Without the scene's material the fill still marks the renderers, in plain black.
  if (shared) fillMaterial_ = shared->Instantiate();
  else fillMaterial_ = std::make_unique<Material>("DamageFillColor");
  fillMaterial_->setName("DamageFillColor (Instance)");
}

void DamagedFillColor::OnEnable() {
  for (auto& ref : renderers_) {
    Renderer* r = ref.get();
    if (!r) continue;
    std::vector<Material*> list = r->materials();
    list.push_back(fillMaterial_.get());
    r->setSharedMaterials(list);
  }
}

void DamagedFillColor::OnDisable() {
  for (auto& ref : renderers_)
    if (Renderer* r = ref.get()) r->RemoveMaterial(fillMaterial_.get());
}

}  // namespace game
