// Conversions between screen pixels and interface rectangles. `camera` is the
// canvas's camera for camera-space and world-space canvases, null for overlays.
#pragma once
#include "platform/math/Vector.h"

namespace platform {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The point of the rectangle's plane under the screen point, in its local
  // space; false when the line of sight misses the plane.
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector3& worldPoint);
  static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint, const Camera* camera);
  // Screen pixels of a world point (for overlays the world point already is in pixels).
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace platform
