// The HUD crosshair set: the gun crosshair (its toggle state is fine aim), the
// blade and throw crosshair, the vehicle crosshair, and the rectangle whose
// size kicks on a shot and settles back (80 over a target, 100 otherwise).
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace game {

class MainCrosshair : public platform::Component {
  HC_COMPONENT(MainCrosshair, platform::Component)
 public:
  static constexpr float kTargetSize = 80;
  static constexpr float kFreeSize = 100;
  static constexpr float kSizeTweenSeconds = 0.15f;

  platform::Ref<platform::TouchButton> crossHairTButton;
  platform::Ref<platform::TouchButton> crossHairMeleeTButton;
  platform::Ref<platform::TouchButton> crossHairVehicleTButton;
  platform::Ref<platform::Image> gunCrossHairImage;
  platform::Ref<platform::Image> scopeExtraCrosshair;
  platform::Ref<platform::RectTransform> crossHairAnimRect;
  platform::Ref<platform::Image> animCrosshair1, animCrosshair2, animCrosshair3, animCrosshair4;
  platform::Ref<platform::Text> targetInfoText;
  bool hasTargetCache = false;

  void SetInfoText(const std::string& infoText);
  bool IsCrosshairactivated() const { return crossHairTButton && crossHairTButton->toggleState(); }
  void SetCrosshairColor(platform::Color color);
  void SetCrosshairPosition(platform::Vector3 uiPos);
  void SetVehicleCrosshairPosition(platform::Vector3 uiPos);
  void CrossHairShootAnimation(float scaleValue);
  void CrossHairShootAnimationReset();
  void ShowCrosshairHasTarget(bool hasTarget);

  void Fields(platform::FieldVisitor& v) override;

 private:
  void tweenSize(float size);
};

}  // namespace game
