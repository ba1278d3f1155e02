/*
 * Copies a material's property maps and reads single properties, using find so that reading an
 * unset name returns zeros without adding an entry.
 */
#include "platform/render/Material.h"

namespace platform {

std::unique_ptr<Material> Material::Instantiate() const {
  auto m = std::make_unique<Material>(name() + " (Instance)");
  // The maps are copied by value, so later changes to the instance leave its source alone.
  m->colors = colors;
  m->floats = floats;
  m->vectors = vectors;
  return m;
}

Color Material::GetColor(const std::string& p) const {
  auto it = colors.find(p);
  return it == colors.end() ? Color(0, 0, 0, 0) : it->second;
}

float Material::GetFloat(const std::string& p) const {
  auto it = floats.find(p);
  return it == floats.end() ? 0.0f : it->second;
}

Vector4 Material::GetVector(const std::string& p) const {
  auto it = vectors.find(p);
  return it == vectors.end() ? Vector4{} : it->second;
}

}  // namespace platform
