/*
 * Converts points between world, viewport and pixel coordinates for a camera, and finds its target
 * texture and the enabled cameras. Viewport coordinates are the middle step: world-to-screen,
 * screen-to-world and screen rays all pass through them. The pixel size, taken from the target
 * texture or else the screen, feeds both the pixel scaling and the aspect ratio.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"

namespace platform {

HC_REGISTER_COMPONENT(Camera)

void Camera::Fields(FieldVisitor& v) {
  v("fieldOfView", fieldOfView);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  v("orthographic", orthographic);
  v("orthographicSize", orthographicSize);
  v("depth", depth);
  v("cullingMask", cullingMask);
  v("backgroundColor", backgroundColor);
  // Only the name is visited; the texture pointer is looked up from it in Awake.
  v("targetTexture", targetTextureName);
  v("renderPostProcessing", renderPostProcessing);
}

// A target already set through setTargetTexture wins over the name. If the lookup fails, the
// camera stays without a target and uses the screen's size.
void Camera::Awake() {
  if (targetTextureName.empty() || target_) return;
  target_ = RenderSystem::current().FindTexture(targetTextureName);
  if (!target_) Log::Warning("Camera on " + transform().path() + ": no texture named \"" + targetTextureName + "\"");
}

int Camera::pixelWidth() const {
  // A size of zero or less counts as 1, which keeps the divisions in aspect() and
  // ScreenToViewportPoint finite.
  if (const Texture* t = target_.get()) return t->width > 0 ? t->width : 1;
  return Screen::width();
}

int Camera::pixelHeight() const {
  if (const Texture* t = target_.get()) return t->height > 0 ? t->height : 1;
  return Screen::height();
}

// Viewport: (0, 0) bottom left to (1, 1) top right; z the depth along the view.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  // Moves the point into the camera's own axes, so v.z is its depth along the view.
  const Vector3 v = Quaternion::Inverse(t.rotation()) * (world - t.position());
  float nx, ny;
  if (orthographic) {
    nx = v.x / (orthographicSize * aspect());
    ny = v.y / orthographicSize;
  } else {
    // Half the view height at depth 1. With a 60 degree field it is about 0.577, so at depth 10 a
    // point 5.77 up gives ny = 1, the top edge.
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // On the camera plane the projection has no finite answer; keep it at the centre.
    const float z = v.z != 0 ? v.z : 1e-20f;
    nx = v.x / (z * tanHalf * aspect());
    ny = v.y / (z * tanHalf);
  }
  // Depth is passed on with its sign. In perspective a point behind the camera comes out mirrored,
  // so callers must check z.
  return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
  const float nx = p.x * 2 - 1, ny = p.y * 2 - 1;
  Vector3 v;
  if (orthographic) {
    v = {nx * orthographicSize * aspect(), ny * orthographicSize, p.z};
  } else {
    // In perspective the offset grows with depth, so at p.z = 0 every viewport point lands on the
    // camera itself.
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    v = {nx * tanHalf * aspect() * p.z, ny * tanHalf * p.z, p.z};
  }
  const Transform& t = transform();
  return t.position() + t.rotation() * v;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 p) const {
  // The incoming z is ignored. In perspective nearClipPlane must be above 0, because the direction
  // runs from the camera to this point.
  const Vector3 nearPoint = ViewportToWorldPoint({p.x, p.y, nearClipPlane});
  if (orthographic) return Ray(nearPoint, transform().forward());
  return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera* Camera::main() {
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled() && c->CompareTag("MainCamera")) return c;
  // Callers must expect null when no enabled camera has the tag.
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled()) out.push_back(c);
  return out;
}

}  // namespace platform
