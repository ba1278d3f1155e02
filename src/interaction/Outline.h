// The outlines drawn by appending one material to every renderer of a model and
// removing it again: the selection highlight (Outline), the fill placed on
// objects in the scene (OutlineFill), and the switch for a list of outline
// objects (ObjectOutline).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "interaction/OutlineMode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {
class Renderer;
}  // namespace platform

namespace game {

// The renderers of a model and its own copy of the fill material.
class OutlineRenderers {
 public:
  void Collect(platform::Component& owner);
  void SetFill(std::unique_ptr<platform::Material> fill) { fill_ = std::move(fill); }
  platform::Material* fill() const { return fill_.get(); }
  // Appends the fill to every recorded renderer that `keep` accepts.
  template <class Keep>
  void Append(Keep keep) {
    for (auto& ref : renderers_)
      if (platform::Renderer* r = ref.get(); r && keep(*r)) appendTo(*r);
  }
  // Removes the fill from every recorded renderer that still exists.
  void RemoveAll();

 private:
  void appendTo(platform::Renderer& r);
  std::vector<platform::Ref<platform::Renderer>> renderers_;
  std::unique_ptr<platform::Material> fill_;
};

// The highlight of the selected object: off when created, switched by the selection.
class Outline : public platform::Component {
  HC_COMPONENT(Outline, platform::Component)
  using Mode = OutlineMode;
  Mode outlineMode = Mode::SilhouetteOnly;

  Outline();
  ~Outline() override;
  Mode OutlineModeValue() const { return outlineMode; }
  void SetOutlineMode(Mode m) { outlineMode = m; }
  platform::Material* outlineFillMaterial() const { return renderers_.fill(); }
  void UpdateMaterialProperties();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  OutlineRenderers renderers_;
};

// A fill outline authored on an object; it also sets the shared mask's depth test.
class OutlineFill : public platform::Component {
  HC_COMPONENT(OutlineFill, platform::Component)
  using Mode = OutlineMode;
  Mode outlineMode = Mode::SilhouetteOnly;

  OutlineFill();
  ~OutlineFill() override;
  platform::Material* outlineFillMaterial() const { return renderers_.fill(); }
  platform::Material* outlineMaskMaterial() const { return mask_.get(); }
  void UpdateMaterialProperties();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  OutlineRenderers renderers_;
  platform::Ref<platform::Material> mask_;
};

// Switches a list of outline objects on and off.
class ObjectOutline : public platform::Component {
  HC_COMPONENT(ObjectOutline, platform::Component)
  std::vector<platform::Ref<platform::GameObject>> outlineObjects;
  bool isOutlineOn = false;

  void ShowOutlines(bool show);
  bool IsOutlineOn() const { return isOutlineOn; }
  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
