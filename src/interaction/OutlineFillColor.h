// OutlineFillColor: a coloured, pulsing fill added at run time to a model (the
// red damage fill, the warnings); one extra material on each of its renderers.
#pragma once
#include <memory>
#include <vector>
#include "interaction/OutlineMode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace platform {
class Material;
class Renderer;
}

namespace game {

class OutlineFillColor : public platform::Component {
  HC_COMPONENT(OutlineFillColor, platform::Component)
  using Mode = OutlineMode;

  float fadeCycleMultiplier = 0.003f;
  Mode outlineMode = Mode::OutlineVisible;
  float lerpColorAlpha = 0;
  bool goingUp = false;
  bool readyForDestruction = false;

  OutlineFillColor();
  ~OutlineFillColor() override;

  platform::Color FillColor() const { return fillColor_; }
  // Also sets the top of the pulse to the colour's alpha.
  void SetFillColor(platform::Color c);
  float defaultAlpha() const { return defaultAlpha_; }
  void SetSilhouetteMode();
  void FadeToDestroy();
  void JustDestroy();
  void UpdateMaterialProperties();
  platform::Material* material() const { return material_.get(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  platform::Color fillColor_{1, 0, 0, 0.13f};
  float defaultAlpha_ = 1;
  std::unique_ptr<platform::Material> material_;
  std::vector<platform::Ref<platform::Renderer>> renderers_;
  bool fading_ = false;
};

}  // namespace game
