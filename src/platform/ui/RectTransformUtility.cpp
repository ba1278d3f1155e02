/*
 * Carries screen points onto the plane of a rectangle and world points back to the screen. The
 * containment test uses the local point, which in turn comes from the world point; that innermost
 * step refreshes the rectangle, so the outer ones read a current transform.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace platform {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  rect.Refresh();
  const Transform& t = rect.transform();
  if (!camera) {
    // Overlay: world units are pixels; the screen point lies straight in front of the plane.
    const Vector3 n = t.forward();
    // A plane seen edge-on has no single depth under the point, and the division below would blow
    // up.
    if (std::abs(n.z) < 1e-6f) return false;
    const Vector3 p0 = t.position();
    // Solves n . (p - p0) = 0 for z; an unrotated plane, with n = (0, 0, 1), simply gives p0.z.
    const float z = p0.z - (n.x * (screenPoint.x - p0.x) + n.y * (screenPoint.y - p0.y)) / n.z;
    worldPoint = {screenPoint.x, screenPoint.y, z};
    return true;
  }
  const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  const Vector3 n = t.forward();
  const float denom = Vector3::Dot(ray.direction, n);
  if (std::abs(denom) < 1e-6f) return false;
  const float d = Vector3::Dot(t.position() - ray.origin, n) / denom;
  // A negative distance puts the plane behind the ray's origin.
  if (d < 0) return false;
  worldPoint = ray.GetPoint(d);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Vector3 local = rect.transform().InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  // Both the point and rect() are relative to the pivot, so they compare directly.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  const Vector3 s = camera->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

}  // namespace platform
