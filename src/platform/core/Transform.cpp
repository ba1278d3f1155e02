/*
 * Keeps the parent and child links of objects and converts between local and world space. Only
 * local values are stored; world values are worked out by climbing the parents, and world setters
 * convert back to local. Changes to the parent or to local values call touch, so that systems
 * comparing stamps notice them.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace platform {

// The macro's static initializer registers the type at start-up, even if nothing asks for it.
HC_REGISTER_COMPONENT(Transform)

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  // Must come before parent_ is cleared, since touch climbs through it to stamp the old ancestors.
  touch();  // the old parents' subtrees change too
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf is true for the transform itself, so this refuses self-parenting as well as loops,
  // which would make every climb to the root endless.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("Cannot parent '" + gameObject().name() + "' under its own child");
    return;
  }
  // World values are taken before the links change, because afterwards they would be computed
  // through the new parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  touch();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 2 under a parent scale of 4 gives a local 0.5. On an axis where the
    // parent's scale is 0, the world value is kept as the local one.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    touch();
  }
  // Having no parent counts as having an active one, so a root depends only on its own state.
  gameObject().updateActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  // For "A/B" the first pass looks for "A" among the children and the second for "B" below it.
  // Each step takes the first match in sibling order and does not go back to try another child of
  // the same name.
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (!c->gameObject().destroyPending() && c->gameObject().name() == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // Removed before inserting, so the index is the final position: in A, B, C, moving A to 1 gives
  // B, A, C. Anything past the end puts it last.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

std::string Transform::path() const {
  std::string p = gameObject().name();
  for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject().name() + "/" + p;
  return p;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  touch();
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // stops rounding errors from building up.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
  touch();
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  setPosition(p);
  setRotation(q);
}

// Scales, rotates, then moves, and hands the result to the parent as a point in its space.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost parent first. With position 5, scale 2 and no
// rotation or parent, world 9 gives (9 - 5) / 2 = 2. An axis with zero scale gives 0, as its
// original value is lost.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 v = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
  return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(Vector3 local) const {
  Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformVector(v) : v;
}

void Transform::Translate(Vector3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space space) {
  Quaternion q = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  // A target within about a millionth of a unit gives no usable direction, so the rotation is left
  // alone.
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Fields(FieldVisitor& v) {
  v("position", localPosition_);
  v("rotation", localRotation_);
  v("scale", localScale_);
  touch();  // a loader or a clone may have written them
}

}  // namespace platform
