// Materials: colour, float and vector properties by name. Shared materials
// come from assets/render/materials.json; a renderer that asks for its own
// copy gets an instance named "<name> (Instance)".
#pragma once
#include <map>
#include <memory>
#include <string>
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace platform {

class Material : public Object {
 public:
  explicit Material(std::string name) { setName(std::move(name)); }
  std::unique_ptr<Material> Instantiate() const;  // a copy named "<name> (Instance)"

  bool HasProperty(const std::string& p) const {
    return colors.count(p) || floats.count(p) || vectors.count(p);
  }
  void SetColor(const std::string& p, Color c) { colors[p] = c; }
  Color GetColor(const std::string& p) const;  // (0, 0, 0, 0) when unset
  void SetFloat(const std::string& p, float v) { floats[p] = v; }
  float GetFloat(const std::string& p) const;  // 0 when unset
  void SetVector(const std::string& p, Vector4 v) { vectors[p] = v; }
  Vector4 GetVector(const std::string& p) const;
  // The main colour ("_Color").
  Color color() const { return GetColor("_Color"); }
  void setColor(Color c) { SetColor("_Color", c); }

  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;
  std::map<std::string, Vector4> vectors;
};

// Textures by name and size (no pixels); render textures are made at run time.
class Texture : public Object {
 public:
  Texture(std::string name, int w, int h) : width(w), height(h) { setName(std::move(name)); }
  int width, height;
};

}  // namespace platform
