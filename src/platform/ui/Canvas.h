// Canvas: the root of an interface tree. A screen-space canvas places its own
// object so that one of its units is scaleFactor pixels: over the screen
// (overlay, pixels from the bottom-left corner) or on a plane in front of its
// camera. Its rectangle covers the screen.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
  HC_COMPONENT(Canvas, Component)

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  int sortingOrder = 0;
  // Scaler.
  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  float constantScaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;  // 0 width, 1 height
  void Fields(FieldVisitor& v) override;
  void Awake() override;

  float scaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen-space canvases: the camera that sees them (null for an overlay).
  Camera* screenCamera() const;
  Vector2 screenSizeInUnits() const;  // the canvas rectangle's size
  void Place();                       // puts the canvas object over the screen
};

}  // namespace platform
