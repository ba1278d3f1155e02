// DamagedFillColor: the dark damage fill laid over a destroyed torso. Enabled,
// it appends its own copy of the scene's damage fill material to every
// renderer of its object; disabled, it takes it off again.
#pragma once
#include <memory>
#include <set>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class Material;
class Renderer;
}

namespace game {

class MaterialsCollection;

class DamagedFillColor : public platform::Component {
  HC_COMPONENT(DamagedFillColor, platform::Component)
  enum class Mode { OutlineAll = 0, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };
  // Declared with the class and not used.
  struct ListVector3 {
    std::vector<platform::Vector3> data;
  };

  static inline std::set<const void*> registeredMeshes;
  static inline platform::Ref<MaterialsCollection> materialCollection;

  DamagedFillColor();
  ~DamagedFillColor() override;

  Mode OutlineMode() const { return outlineMode_; }
  void setOutlineMode(Mode m) { outlineMode_ = m; }
  platform::Material* fillMaterial() const { return fillMaterial_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Mode outlineMode_ = Mode::OutlineAll;
  std::vector<platform::Ref<platform::Renderer>> renderers_;
  std::unique_ptr<platform::Material> fillMaterial_;
};

}  // namespace game
