// Cameras: projection state and world <-> screen conversion in the engine's
// left-handed, Y-up convention (the camera looks along its local +Z). Screen
// points are pixels from the bottom-left corner with z the distance in front
// of the camera; the pixel size is the target texture's, else the screen's.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"

namespace platform {

class Camera : public Component {
  HC_COMPONENT(Camera, Component)

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, world units
  float depth = 0;
  int cullingMask = -1;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
  std::string targetTextureName;
  bool renderPostProcessing = true;  // whether the post-processing volumes apply to its picture
  void Fields(FieldVisitor& v) override;
  void Awake() override;

  Texture* targetTexture() const { return target_.get(); }
  void setTargetTexture(Texture* t) { target_ = t; }
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;  // from the near plane through the point
  Ray ViewportPointToRay(Vector3 viewport) const;

  // The first enabled camera on an active object tagged "MainCamera".
  static Camera* main();
  static std::vector<Camera*> allCameras();

 private:
  Ref<Texture> target_;
};

}  // namespace platform
