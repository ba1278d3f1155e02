/*
 * Places a screen-space root canvas so that one of its units spans scaleFactor() pixels. Place()
 * works out the scale, the root test and the camera afresh on each call, so a changed screen or
 * setting shows only once it runs again, from Awake or from RectTransform::Refresh. Nested and
 * world-space canvases keep the transform they have.
 */
#include "platform/ui/Canvas.h"

#include <cmath>
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"

namespace platform {

HC_REGISTER_COMPONENT(Canvas)

void Canvas::Fields(FieldVisitor& v) {
  v("renderMode", renderMode);
  v("worldCamera", worldCamera);
  v("planeDistance", planeDistance);
  v("sortingOrder", sortingOrder);
  v("scaleMode", scaleMode);
  v("constantScaleFactor", constantScaleFactor);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  Place();
}

float Canvas::scaleFactor() const {
  // A reference side of zero or less has no usable logarithm below, so it falls back to the
  // constant factor.
  if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return constantScaleFactor > 0 ? constantScaleFactor : 1;
  // Blend width and height ratios in log space, so that matching half way
  // between a wide and a tall screen gives the same scale either way round.
  const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  const float m = Mathf::Clamp01(matchWidthOrHeight);
  // A 1600x600 screen against 800x600 gives w = 1 and h = 0; a match of 0.5 yields 2^0.5, about
  // 1.41.
  return std::pow(2.0f, w + (h - w) * m);
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // The walk goes on after a match, so the outermost canvas wins.
  for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

Camera* Canvas::screenCamera() const {
  return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

Vector2 Canvas::screenSizeInUnits() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::Place() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  Transform& t = transform();
  const float s = scaleFactor();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  auto* rt = GetComponent<RectTransform>();
  if (rt) {
    // The centred pivot lets the object's position below be the middle of the screen or of the
    // camera's view.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {w / s, h / s};
  }
  Camera* cam = screenCamera();
  if (!cam) {
    t.SetPositionAndRotation({w / 2, h / 2, 0}, Quaternion::identity());
    t.setLocalScale({s, s, s});
    return;
  }
  // A plane in front of the camera on which one pixel is worldPerPixel world units.
  const Transform& ct = cam->transform();
  float worldPerPixel;
  if (cam->orthographic) {
    worldPerPixel = 2 * cam->orthographicSize / static_cast<float>(cam->pixelHeight());
  } else {
    // The view is 2 * d * tan(fov / 2) high at distance d: with d = 100, 90 degrees and 1000
    // pixels, a pixel is 0.2 units.
    worldPerPixel = 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) /
                    static_cast<float>(cam->pixelHeight());
  }
  t.SetPositionAndRotation(ct.position() + ct.forward() * planeDistance, ct.rotation());
  const float k = worldPerPixel * s;
  t.setLocalScale({k, k, k});
  // The camera may cover fewer pixels than the screen, so its own size replaces the one set above.
  if (rt) rt->sizeDelta = {static_cast<float>(cam->pixelWidth()) / s, static_cast<float>(cam->pixelHeight()) / s};
}

}  // namespace platform
