// Transform: position, rotation and scale of an object, relative to its parent.
// World values are computed through the parent chain on demand.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {

enum class Space { Self, World };

class Transform : public Component {
  HC_COMPONENT(Transform, Component)

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  Transform& root();
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // "A/B/C" below this transform; nothing when any step is missing.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& other) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  std::string path() const;  // "Root/Child/This"

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    touch();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    touch();
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    touch();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) {
    localRotation_ = Quaternion::Euler(e);
    touch();
  }

  // Change stamps, from one counter that only grows: when this transform's
  // local values, parent or object layer last changed, and when anything at or
  // below it last did. Systems keep the counter's value from their last look
  // and skip what has not changed since.
  uint64_t changeStamp() const { return stamp_; }
  uint64_t subtreeStamp() const { return subtreeStamp_; }
  static uint64_t currentStamp() { return stampCounter_; }
  // True when neither this transform nor any parent changed after `since`.
  bool unchangedSince(uint64_t since) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->stamp_ > since) return false;
    return true;
  }
  void touch() {
    stamp_ = ++stampCounter_;
    for (Transform* t = this; t; t = t->parent_) t->subtreeStamp_ = stamp_;
  }

  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(Vector3 f) { setRotation(Quaternion::LookRotation(f)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const;
  Vector3 TransformVector(Vector3 local) const;  // with scale

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulers, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
    LookAt(target.position(), worldUp);
  }

  void Fields(FieldVisitor& v) override;

 private:
  friend class GameObject;
  friend class Engine;
  void detachFromParent();
  Transform* parent_ = nullptr;          // non-owning; objects own their subtree's lifetime
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  uint64_t stamp_ = 0;
  uint64_t subtreeStamp_ = 0;
  static inline uint64_t stampCounter_ = 0;
};

}  // namespace platform
