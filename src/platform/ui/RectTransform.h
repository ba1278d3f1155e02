// Rectangles of the interface, on top of the object's Transform: anchors and
// pivot in the parent's rectangle, size delta, anchored position and offsets.
// The anchored position and the Transform's local position stay in step: moving
// either moves the other, and a parent's change of size keeps the anchored position.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
  HC_COMPONENT(RectTransform, Component)

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  void Fields(FieldVisitor& v) override;
  void Awake() override;

  Vector2 anchoredPosition();
  void setAnchoredPosition(Vector2 p);
  Vector2 offsetMin();
  Vector2 offsetMax();
  void setOffsetMin(Vector2 v);
  void setOffsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(int axis, float size);  // 0 horizontal, 1 vertical

  Rect rect() const;  // in local space, around the pivot
  Vector2 size() const { return rect().size(); }
  RectTransform* parentRect() const;

  // Brings the local position (and the root canvas placement) up to date, for
  // the chain from the root canvas down to this rectangle.
  void Refresh();

 private:
  Vector2 anchorOffset() const;  // anchor reference point relative to the parent's pivot
  void adopt();
  void write();
  Vector2 anchored_;
  Vector3 written_;
  bool hasWritten_ = false;
};

}  // namespace platform
