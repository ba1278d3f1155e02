/*
 * Drives an orthographic camera that is found by name at wake-up, given a texture shaped like the
 * screen and put at its home view. Each update applies zoom first, then pans by a step that
 * depends on the new size, and may start a tween that glides the same camera home. The camera
 * reference is tested before use, so without a camera there is no zoom, pan or reset.
 */
#include "world/map/FullMapManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "player/hud/OSD_toggleButtons.h"
#include "world/map/MapReadouts.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(FullMapManager)

namespace {
constexpr float kGamepadPan = -3;
constexpr float kResetGlide = 8;
}  // namespace

void FullMapManager::Fields(FieldVisitor& v) {
  v("statusText", statusText);
  v("currentTimeText", currentTimeText);
  v("temperatureText", temperatureText);
  v("fullMapRawImage", fullMapRawImage);
  v("viewPortTexture1080", viewPortTexture1080);
  v("screenButtons", screenButtons);
  v("pinchZoom", pinchZoom);
  v("cameraH_Axis", cameraH_Axis);
  v("cameraV_Axis", cameraV_Axis);
  v("zoom_Axis", zoom_Axis);
  v("pinMarker", pinMarker);
  v("resetButton", resetButton);
}

void FullMapManager::RuntimeState(FieldVisitor& v) const {
  // Derived from the tween handle, so there is no separate flag to keep in step with the glide.
  bool resetting = Tween::IsTweening(resetTween_);
  v("isResetting", resetting);
}

Texture* FullMapManager::texture() const {
  return viewPortTexture1080.empty() ? nullptr : RenderSystem::current().FindTexture(viewPortTexture1080);
}

void FullMapManager::Awake() {
  // The lookup comes first because both calls below work on the camera it finds.
  if (GameObject* cam = GameObject::Find(kCameraName)) fullMapCamera = cam->GetComponent<Camera>();
  SetViewPort();
  ResetCamera();
}

int FullMapManager::ViewPortWidth(int height, int screenW, int screenH) {
  // Using the long and short sides makes the result independent of orientation: a height of 1080
  // gives 1920 on both 1920x1080 and 1080x1920. The 64-bit types keep the product below from
  // overflowing int.
  const int64_t shortSide = std::min(screenW, screenH), longSide = std::max(screenW, screenH);
  // A screen side of zero would divide by zero, so the height is returned as the width; a negative
  // height becomes 0.
  if (height <= 0 || shortSide <= 0) return std::max(height, 0);
  const int64_t width = static_cast<int64_t>(height) * longSide / shortSide;
  return static_cast<int>(std::min<int64_t>(width, INT_MAX));
}

void FullMapManager::SetViewPort() {
  Texture* tex = texture();
  if (!tex) return;
  tex->width = ViewPortWidth(tex->height, Screen::width(), Screen::height());
  if (RawImage* image = fullMapRawImage.get()) image->setTexture(tex);
  if (Camera* cam = fullMapCamera.get()) cam->setTargetTexture(tex);
}

void FullMapManager::ResetCamera() {
  Camera* cam = fullMapCamera.get();
  if (!cam) return;
  cam->transform().setLocalPosition(Vector3::zero());
  cam->orthographicSize = kHomeSize;
}

// One glide at a time: holding the reset button does not stack tweens that
// would fight over the size.
void FullMapManager::ResetCameraLerp() {
  Camera* cam = fullMapCamera.get();
  if (!cam || Tween::IsTweening(resetTween_)) return;
  // One handle shared by both callbacks (copies in each trip release builds' use-after-free check).
  auto c = std::make_shared<Ref<Camera>>(cam);
  // The tween drives only the size; the position decays by its own rule in the update callback.
  // Ignoring the time scale lets the glide run while game time is stopped.
  resetTween_ = Tween::Value(gameObject(), cam->orthographicSize, kHomeSize, kResetTime)
                    .setEase(Ease::OutQuad)
                    .setIgnoreTimeScale(true)
                    .setOnUpdate([c](float size) {
                      Camera* m = c->get();
                      if (!m) return;
                      const Vector3 p = m->transform().localPosition();
                      // Removes a share of the remaining offset: a frame of 0.05 s takes 8 * 0.05
                      // = 0.4 of it. The clamp stops a long frame from overshooting the origin.
                      m->transform().setLocalPosition(p - p * Mathf::Clamp01(kResetGlide * Time::unscaledDeltaTime()));
                      m->orthographicSize = size;
                    })
                    .setOnComplete([c] {
                      if (Camera* m = c->get()) {
                        // The decay above only approaches the origin, so the end of the glide sets
                        // the exact home view.
                        m->transform().setLocalPosition(Vector3::zero());
                        m->orthographicSize = kHomeSize;
                      }
                    })
                    .id();
}

void FullMapManager::Update() {
  Camera* cam = fullMapCamera.get();
  if (!cam) return;
  float z = Input::GetAxis(pinchZoom);
  // The second axis counts only when the pinch axis reads exactly zero, so the two never add up.
  if (z == 0) z = Input::GetAxis(zoom_Axis);
  // Positive input shrinks the size and so zooms in: from 73, an input of 1 gives 67.
  cam->orthographicSize = std::clamp(cam->orthographicSize - kZoomStep * z, kMinSize, kMaxSize);

  float h = Input::GetAxis(cameraH_Axis), v = Input::GetAxis(cameraV_Axis);
  if (const OSD_toggleButtons* o = screenButtons.get(); o && o->hasGamePad) {
    h *= kGamepadPan;
    v *= kGamepadPan;
  }
  const float f = PanFactor(cam->orthographicSize);
  const Vector3 p = cam->transform().localPosition();
  // At size 73 the factor is 1.575, so h = 0.5 moves x by -0.7875; with a gamepad h becomes -1.5
  // and x moves by +2.3625.
  cam->transform().setLocalPosition({p.x - h * f, p.y - v * f, 0});

  if (Input::GetButton(pinMarker)) Log::Info("Add Map PIN");
  if (Input::GetButton(resetButton)) ResetCameraLerp();
}

void FullMapManager::LateUpdate() { map::WriteReadouts(currentTimeText.get(), temperatureText.get()); }

}  // namespace game
