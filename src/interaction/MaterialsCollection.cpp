// Lookup of the scene's shared outline materials.
#include "interaction/MaterialsCollection.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace game {

HC_REGISTER_COMPONENT(MaterialsCollection)

MaterialsCollection* MaterialsCollection::Find() {
  // Searches by exact object name on every call and keeps no result, so code that runs each frame
  // should hold on to the pointer.
  platform::GameObject* go = platform::GameObject::Find("0A_MaterialCollection");
  return go ? go->GetComponent<MaterialsCollection>() : nullptr;
}

platform::Material* MaterialsCollection::Resolve(const std::string& name) {
  // An unset field is an empty name and skips the library search.
  if (name.empty()) return nullptr;
  return platform::RenderSystem::current().FindMaterial(name);
}

void MaterialsCollection::Fields(platform::FieldVisitor& v) {
  // These are material names, not materials; Resolve turns one into the material when it is
  // needed.
  v("outlineFillMaterial", outlineFillMaterial);
  v("outlineFillColorMaterial", outlineFillColorMaterial);
  v("outlineMaskMaterial", outlineMaskMaterial);
  v("damageFillMaterial", damageFillMaterial);
}

}  // namespace game
