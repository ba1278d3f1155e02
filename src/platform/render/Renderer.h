// Renderers: enabled state, a list of materials and bounds. The shared
// materials are the library's; asking for `material()` / `materials()` gives
// this renderer its own instances ("<name> (Instance)"), made once.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"

namespace platform {

class Renderer : public Component {
  HC_COMPONENT(Renderer, Component)

  // Scene data: shared material names and the local bounds box.
  std::vector<std::string> materialNames;
  Vector3 boundsCenter;
  Vector3 boundsSize{1, 1, 1};
  bool isVisible = true;
  void Fields(FieldVisitor& v) override;
  // The material in each slot now, by name (instances read "<name> (Instance)";
  // slots appended at run time, such as outlines and fills, included).
  void RuntimeState(FieldVisitor& v) const override;
  void Awake() override;

  Material* sharedMaterial() const;
  std::vector<Material*> sharedMaterials() const;
  void setSharedMaterial(Material* m);
  void setSharedMaterials(const std::vector<Material*>& list);
  Material* material();  // instance of the first material (null without materials)
  std::vector<Material*> materials();
  void AddMaterial(Material* m);
  // The first slot holding it, or holding this renderer's instance of it.
  void RemoveMaterial(Material* m);
  void RemoveMaterialAt(int index);
  int materialCount() const { return static_cast<int>(slots_.size()); }

  Bounds bounds() const;  // world-space box around the transformed local bounds

 private:
  Material* instanceAt(size_t i);
  std::vector<Ref<Material>> slots_;
  std::vector<std::unique_ptr<Material>> instances_;
  std::vector<Ref<Material>> instanceSources_;  // what each instance was made from
};

class MeshRenderer : public Renderer {
  HC_COMPONENT(MeshRenderer, Renderer)
};

class SkinnedMeshRenderer : public Renderer {
  HC_COMPONENT(SkinnedMeshRenderer, Renderer)
};

// A flat sprite in the world (map markers, the crosshair point): a renderer
// kind with a sprite by name and a tint.
class SpriteRenderer : public Renderer {
  HC_COMPONENT(SpriteRenderer, Renderer)
  std::string sprite;  // "" for none
  Color color{1, 1, 1, 1};
  bool flipX = false, flipY = false;
  void Fields(FieldVisitor& v) override;
};

}  // namespace platform
