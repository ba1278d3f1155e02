// The tween facade and descriptor, forwarding to the current engine's manager.
#include "platform/tween/Tween.h"

#include "platform/tween/TweenManager.h"

namespace platform {

namespace {
using Kind = TweenManager::Kind;
// These overloads pack each value type into four floats, with unused parts at zero, so one record
// layout and one lerp serve value tweens and moves alike.
Vector4 v4(float f) { return {f, 0, 0, 0}; }
Vector4 v4(Vector2 v) { return {v.x, v.y, 0, 0}; }
Vector4 v4(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Vector4 v4(Color c) { return {c.r, c.g, c.b, c.a}; }

// Starts a tween on the current engine's manager. The descriptor keeps a plain pointer to that
// manager and the id, so later setters reach the same manager whichever engine is current, and it
// must not be used after the manager is gone.
TweenDescriptor make(GameObject& owner, Kind kind, Vector4 from, Vector4 to, float duration) {
  TweenManager& m = TweenManager::current();
  return {&m, m.create(owner, kind, from, to, duration)};
}
}  // namespace

// A default descriptor has no manager, so its setters do nothing. Otherwise the manager looks the
// id up on each call, which is why a call after the tween's end has no effect.
TweenDescriptor& TweenDescriptor::setEase(Ease ease) {
  if (manager_) manager_->setEase(id_, ease);
  return *this;
}
TweenDescriptor& TweenDescriptor::setDelay(float seconds) {
  if (manager_) manager_->setDelay(id_, seconds);
  return *this;
}
TweenDescriptor& TweenDescriptor::setIgnoreTimeScale(bool ignore) {
  if (manager_) manager_->setIgnoreTimeScale(id_, ignore);
  return *this;
}
// The overload chosen names the value type, and the manager checks it against the tween's kind. A
// tween uses one step callback, so a second matching call replaces the first.
TweenDescriptor& TweenDescriptor::setOnUpdate(std::function<void(float)> fn) {
  if (manager_) manager_->setOnUpdate(id_, std::move(fn));
  return *this;
}
TweenDescriptor& TweenDescriptor::setOnUpdate(std::function<void(Vector2)> fn) {
  if (manager_) manager_->setOnUpdate(id_, std::move(fn));
  return *this;
}
TweenDescriptor& TweenDescriptor::setOnUpdate(std::function<void(Vector3)> fn) {
  if (manager_) manager_->setOnUpdate(id_, std::move(fn));
  return *this;
}
TweenDescriptor& TweenDescriptor::setOnUpdate(std::function<void(Color)> fn) {
  if (manager_) manager_->setOnUpdate(id_, std::move(fn));
  return *this;
}
TweenDescriptor& TweenDescriptor::setOnComplete(std::function<void()> fn) {
  if (manager_) manager_->setOnComplete(id_, std::move(fn));
  return *this;
}

TweenDescriptor Tween::Value(GameObject& owner, float from, float to, float duration) {
  return make(owner, Kind::Float, v4(from), v4(to), duration);
}
TweenDescriptor Tween::Value(GameObject& owner, Vector3 from, Vector3 to, float duration) {
  return make(owner, Kind::Vector3, v4(from), v4(to), duration);
}
TweenDescriptor Tween::Value(GameObject& owner, Color from, Color to, float duration) {
  return make(owner, Kind::Color, v4(from), v4(to), duration);
}
TweenDescriptor Tween::Move(GameObject& owner, Vector3 to, float duration) {
  // The empty start value is a placeholder: begin() fills it from the transform once the delay has
  // passed.
  return make(owner, Kind::Move, {}, v4(to), duration);
}
TweenDescriptor Tween::MoveLocal(GameObject& owner, Vector3 to, float duration) {
  return make(owner, Kind::MoveLocal, {}, v4(to), duration);
}
TweenDescriptor Tween::Rotate(GameObject& owner, Vector3 toEuler, float duration) {
  // begin() turns these Euler degrees into a quaternion, so the tween blends orientations, not
  // three separate angles.
  return make(owner, Kind::Rotate, {}, v4(toEuler), duration);
}
TweenDescriptor Tween::RotateLocal(GameObject& owner, Vector3 toEuler, float duration) {
  return make(owner, Kind::RotateLocal, {}, v4(toEuler), duration);
}
TweenDescriptor Tween::Scale(GameObject& owner, Vector3 to, float duration) {
  return make(owner, Kind::Scale, {}, v4(to), duration);
}
TweenDescriptor Tween::Size(GameObject& owner, Vector2 from, Vector2 to, float duration,
                            std::function<void(Vector2)> setSize) {
  TweenDescriptor d = make(owner, Kind::Vector2, v4(from), v4(to), duration);
  // This takes the tween's one Vector2 callback, so calling setOnUpdate with another on the
  // returned descriptor replaces setSize.
  d.setOnUpdate(std::move(setSize));
  return d;
}

void Tween::Cancel(GameObject& owner, bool callOnComplete) {
  TweenManager::current().cancel(owner, callOnComplete);
}
void Tween::Cancel(uint64_t id, bool callOnComplete) { TweenManager::current().cancel(id, callOnComplete); }
bool Tween::IsTweening(GameObject& owner) { return TweenManager::current().isTweening(owner); }
bool Tween::IsTweening(uint64_t id) { return TweenManager::current().isTweening(id); }
int Tween::Count() { return TweenManager::current().count(); }

}  // namespace platform
