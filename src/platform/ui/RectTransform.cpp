/*
 * Keeps the anchored position and the Transform's local position in step. adopt() takes in a local
 * position moved from outside, write() derives the local position from the anchored one, and
 * written_ tells whether anything moved in between. A change to the anchored position therefore
 * adopts first and writes last. Rectangles are computed from the parents on demand, but a child's
 * local position follows a parent's resize only at its next write().
 */
#include "platform/ui/RectTransform.h"

#include <vector>
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace platform {

HC_REGISTER_COMPONENT(RectTransform)

void RectTransform::Fields(FieldVisitor& v) {
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("sizeDelta", sizeDelta);
  if (awoken()) adopt();  // a dump shows where the rectangle is now
  Vector2 a = anchored_;
  v("anchoredPosition", a);
  // Only a value the visitor changed is written back. Before Awake it is just stored, and Awake
  // applies it.
  if (!(a == anchored_)) {
    anchored_ = a;
    if (awoken()) write();
  }
}

// The anchored position is what places a rectangle; the local position follows it.
void RectTransform::Awake() { write(); }

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject().parentObject();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  Vector2 size = sizeDelta;
  if (const RectTransform* parent = parentRect()) {
    // Anchors that span the parent add its size: 0 to 1 in an 800 wide parent with a sizeDelta of
    // -20 gives 780.
    const Vector2 ps = parent->rect().size();
    size += Vector2{(anchorMax.x - anchorMin.x) * ps.x, (anchorMax.y - anchorMin.y) * ps.y};
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchorOffset() const {
  const RectTransform* parent = parentRect();
  if (!parent) return {};
  const Rect pr = parent->rect();
  const Vector2 ref{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                    anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
  return {pr.x + ref.x * pr.width, pr.y + ref.y * pr.height};
}

void RectTransform::adopt() {
  const Vector3 local = transform().localPosition();
  // An unmoved object keeps its anchored position. Recomputing it here would turn a parent's
  // resize into a shift of the anchored position.
  if (hasWritten_ && local == written_) return;
  const Vector2 off = anchorOffset();
  anchored_ = {local.x - off.x, local.y - off.y};
  written_ = local;
  hasWritten_ = true;
}

void RectTransform::write() {
  const Vector2 off = anchorOffset();
  const Vector3 local{anchored_.x + off.x, anchored_.y + off.y, transform().localPosition().z};
  transform().setLocalPosition(local);
  written_ = local;
  hasWritten_ = true;
}

void RectTransform::Refresh() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  // Parents come first, so the root canvas has its size before the offsets below it are computed.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    RectTransform* r = *it;
    if (auto* c = r->GetComponent<Canvas>(); c && c->isRootCanvas()) {
      c->Place();
      // Clearing the flag makes the next adopt() read the position that Place() set.
      r->hasWritten_ = false;  // the canvas owns its own placement
      continue;
    }
    r->adopt();
    r->write();
  }
}

Vector2 RectTransform::anchoredPosition() {
  adopt();
  return anchored_;
}

void RectTransform::setAnchoredPosition(Vector2 p) {
  adopt();
  anchored_ = p;
  write();
}

Vector2 RectTransform::offsetMin() {
  const Vector2 a = anchoredPosition();
  return {a.x - sizeDelta.x * pivot.x, a.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() {
  const Vector2 a = anchoredPosition();
  return {a.x + sizeDelta.x * (1 - pivot.x), a.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMin(Vector2 v) {
  // The opposite corner is read before sizeDelta changes, since it depends on it. With size 100,
  // pivot 0.5 and position 0, a new minimum of -30 gives size 80 and position 10, and the maximum
  // stays at 50.
  const Vector2 max = offsetMax();
  sizeDelta = max - v;
  setAnchoredPosition({v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y});
}

void RectTransform::setOffsetMax(Vector2 v) {
  const Vector2 min = offsetMin();
  sizeDelta = v - min;
  setAnchoredPosition({min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const RectTransform* parent = parentRect();
  const Vector2 ps = parent ? parent->rect().size() : Vector2{};
  // Inverse of the sum in rect(). No write() is needed, as the local position does not depend on
  // the rectangle's own sizeDelta.
  if (axis == 0) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * ps.x;
  else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * ps.y;
}

}  // namespace platform
