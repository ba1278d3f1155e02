// MaterialsCollection: the shared outline and fill materials of the game scene,
// on the object named "0A_MaterialCollection" (material names, scene data).
#pragma once
#include <string>
#include "platform/core/Component.h"

namespace platform {
class Material;
}

namespace game {

class MaterialsCollection : public platform::Component {
  HC_COMPONENT(MaterialsCollection, platform::Component)
  std::string outlineFillMaterial;
  std::string outlineFillColorMaterial;
  std::string outlineMaskMaterial;
  std::string damageFillMaterial;

  // The scene's collection, found by its object name; null when absent.
  static MaterialsCollection* Find();
  // A material of the render library by name; null when unnamed or missing.
  static platform::Material* Resolve(const std::string& name);
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
