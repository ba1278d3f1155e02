/*
 * Applies text, colour, position and size to the crosshair widgets, skipping those that aren't
 * set. The size depends on hasTargetCache, which ShowCrosshairHasTarget stores and both the shot
 * kick and the reset read. A kick stays at its enlarged size until a reset is called, either
 * directly or through ShowCrosshairHasTarget.
 */
#include "player/hud/MainCrosshair.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace game {

using platform::Color;
using platform::FieldVisitor;
using platform::Vector2;
using platform::Vector3;

HC_REGISTER_COMPONENT(MainCrosshair)

void MainCrosshair::SetInfoText(const std::string& infoText) {
  if (targetInfoText) targetInfoText->text = infoText;
}

void MainCrosshair::SetCrosshairColor(Color color) {
  for (const auto& image : {gunCrossHairImage, scopeExtraCrosshair, animCrosshair1, animCrosshair2,
                            animCrosshair3, animCrosshair4})
    if (image) image->color = color;
}

void MainCrosshair::SetCrosshairPosition(Vector3 uiPos) {
  if (crossHairTButton) crossHairTButton->transform().setPosition(uiPos);
}

void MainCrosshair::SetVehicleCrosshairPosition(Vector3 uiPos) {
  if (crossHairVehicleTButton) crossHairVehicleTButton->transform().setPosition(uiPos);
}

void MainCrosshair::tweenSize(float size) {
  platform::RectTransform* rect = crossHairAnimRect.get();
  if (!rect) return;
  // The tween outlives this call, so the callback holds its own reference and tests it on each
  // step in case the rectangle is gone by then.
  platform::Ref<platform::RectTransform> target(rect);
  platform::Tween::Size(rect->gameObject(), rect->sizeDelta, Vector2{size, size}, kSizeTweenSeconds,
                        [target](Vector2 s) {
                          if (target) target->sizeDelta = s;
                        })
      .setIgnoreTimeScale(true);
}

void MainCrosshair::CrossHairShootAnimation(float scaleValue) {
  // The scale applies to the rest size, not the current one, so repeated shots don't build up:
  // 1.25 gives 100 over a target and 125 otherwise.
  tweenSize((hasTargetCache ? kTargetSize : kFreeSize) * scaleValue);
}

void MainCrosshair::ShowCrosshairHasTarget(bool hasTarget) {
  hasTargetCache = hasTarget;
  CrossHairShootAnimationReset();
}

void MainCrosshair::CrossHairShootAnimationReset() {
  if (!crossHairAnimRect) return;
  float width = crossHairAnimRect->sizeDelta.x;
  if (hasTargetCache) {
    // Over a target the size only shrinks: a width of 100 goes to 80, while 81 or less is left
    // alone. The width is enough to test because tweenSize gives both sides the same value.
    if (width > kTargetSize + 1) tweenSize(kTargetSize);
  } else if (!(width > kFreeSize - 1 && width < kFreeSize + 1)) {
    // Strictly within a unit of the rest size counts as at rest (100 stays,
    // 99 and 101 settle back); an exact-inequality test would tween every time.
    tweenSize(kFreeSize);
  }
}

void MainCrosshair::Fields(FieldVisitor& v) {
  v("crossHairTButton", crossHairTButton);
  v("crossHairMeleeTButton", crossHairMeleeTButton);
  v("crossHairVehicleTButton", crossHairVehicleTButton);
  v("gunCrossHairImage", gunCrossHairImage);
  v("scopeExtraCrosshair", scopeExtraCrosshair);
  v("crossHairAnimRect", crossHairAnimRect);
  v("animCrosshair1", animCrosshair1);
  v("animCrosshair2", animCrosshair2);
  v("animCrosshair3", animCrosshair3);
  v("animCrosshair4", animCrosshair4);
  v("targetInfoText", targetInfoText);
  v("hasTargetCache", hasTargetCache);
}

}  // namespace game
