// Stepping, completion and cancellation of tweens.
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace platform {

HC_REGISTER_MODULE(TweenManager, Tweens)

namespace {
// Slerp that keeps going past its ends, so back and elastic curves overshoot rotations too.
Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (t >= 0 && t <= 1) return Quaternion::Slerp(a, b, t);
  // d is the turn from a to b; its angle is scaled and applied to a again, so a 90 degree turn at
  // t = 1.1 reaches 99 degrees.
  Quaternion d = b * Quaternion::Inverse(a);
  // A quaternion and its negative are the same rotation. Making w positive keeps the angle at 180
  // degrees or less, the short way round.
  if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
  // Rounding can push w just past 1, where acos would give NaN.
  const float angle = 2 * std::acos(std::clamp(d.w, -1.0f, 1.0f)) * 57.2957795f;
  const Vector3 axis{d.x, d.y, d.z};
  if (axis.sqrMagnitude() < 1e-12f) return a;
  return (Quaternion::AngleAxis(angle * t, axis.normalized()) * a).normalized();
}

Vector4 lerp4(const Vector4& a, const Vector4& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Vector3 xyz(const Vector4& v) { return {v.x, v.y, v.z}; }
}  // namespace

TweenManager& TweenManager::current() { return *Engine::current().module<TweenManager>(); }

uint64_t TweenManager::create(GameObject& owner, Kind kind, Vector4 from, Vector4 to, float duration) {
  // Ids rise and records are appended, so tweens_ stays sorted by id. The binary search in find()
  // depends on that order.
  Record& r = tweens_.emplace_back();
  r.id = ++nextId_;
  r.kind = kind;
  r.owner = Ref<GameObject>(&owner);
  // A negative or non-finite duration becomes 0, and the tween then completes at its first step.
  r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  const TimeState& t = Engine::current().time();
  // Both clocks are noted because setIgnoreTimeScale can pick either after creation.
  r.bornScaled = t.time;
  r.bornUnscaled = t.unscaledTime;
  r.from = from;
  r.to = to;
  ++live_;
  return r.id;
}

// A killed record can still be in the list; returning null for it is what makes setters on ended
// tweens do nothing.
TweenManager::Record* TweenManager::find(uint64_t id) {
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const Record& r, uint64_t v) { return r.id < v; });
  return it != tweens_.end() && it->id == id && it->alive ? &*it : nullptr;
}

const TweenManager::Record* TweenManager::find(uint64_t id) const {
  return const_cast<TweenManager*>(this)->find(id);
}

void TweenManager::setEase(uint64_t id, Ease e) {
  if (Record* r = find(id)) r->ease = e;
}
void TweenManager::setDelay(uint64_t id, float seconds) {
  // The pass subtracts the delay anew each time, so changing it on a running tween shifts its
  // progress.
  if (Record* r = find(id)) r->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}
void TweenManager::setIgnoreTimeScale(uint64_t id, bool ignore) {
  if (Record* r = find(id)) r->ignoreTimeScale = ignore;
}

namespace {
void mismatch(const char* type) {
  Log::Warning(std::string("Tween step callback taking ") + type + " does not suit this tween; ignored");
}
}  // namespace

void TweenManager::setOnUpdate(uint64_t id, std::function<void(float)> fn) {
  Record* r = find(id);
  if (!r) return;
  if (r->kind != Kind::Float) return mismatch("a float");
  r->onFloat = std::move(fn);
}
void TweenManager::setOnUpdate(uint64_t id, std::function<void(Vector2)> fn) {
  Record* r = find(id);
  if (!r) return;
  if (r->kind != Kind::Vector2) return mismatch("a Vector2");
  r->onVector2 = std::move(fn);
}
void TweenManager::setOnUpdate(uint64_t id, std::function<void(Vector3)> fn) {
  Record* r = find(id);
  if (!r) return;
  if (r->kind == Kind::Float || r->kind == Kind::Vector2 || r->kind == Kind::Color)
    return mismatch("a Vector3");
  r->onVector3 = std::move(fn);
}
void TweenManager::setOnUpdate(uint64_t id, std::function<void(Color)> fn) {
  Record* r = find(id);
  if (!r) return;
  if (r->kind != Kind::Color) return mismatch("a Color");
  r->onColor = std::move(fn);
}
void TweenManager::setOnComplete(uint64_t id, std::function<void()> fn) {
  if (Record* r = find(id)) r->onComplete = std::move(fn);
}

// Only marks the record, since erasing it here would shift the list under a running pass or cancel
// loop. A second call changes nothing, which keeps live_ and dead_ right.
void TweenManager::kill(Record& r) {
  if (!r.alive) return;
  r.alive = false;
  --live_;
  ++dead_;
}

void TweenManager::cancel(GameObject& owner, bool callOnComplete) {
  // Completions run after the loop because they may create tweens and so change the list being
  // walked.
  std::vector<std::function<void()>> completions;
  for (Record& r : tweens_) {
    if (!r.alive || r.owner.get() != &owner) continue;
    kill(r);
    if (callOnComplete && r.onComplete) completions.push_back(std::move(r.onComplete));
  }
  for (auto& fn : completions) fn();
}

void TweenManager::cancel(uint64_t id, bool callOnComplete) {
  Record* r = find(id);
  if (!r) return;
  // Killed first, so the completion already sees this tween as ended and cannot complete it again.
  kill(*r);
  if (callOnComplete && r->onComplete) {
    auto fn = std::move(r->onComplete);
    fn();
  }
}

bool TweenManager::isTweening(const GameObject& owner) const {
  for (const Record& r : tweens_)
    if (r.alive && r.owner.get() == &owner) return true;
  return false;
}

bool TweenManager::isTweening(uint64_t id) const { return find(id) != nullptr; }

// Transform tweens start from where the owner is once their delay has passed.
void TweenManager::begin(Record& r, GameObject& owner) {
  // Keeps the start pose from being read again on later steps, when the owner has already moved.
  r.started = true;
  Transform& t = owner.transform();
  switch (r.kind) {
    case Kind::Move: {
      Vector3 p = t.position();
      r.from = {p.x, p.y, p.z, 0};
      break;
    }
    case Kind::MoveLocal: {
      Vector3 p = t.localPosition();
      r.from = {p.x, p.y, p.z, 0};
      break;
    }
    case Kind::Scale: {
      Vector3 s = t.localScale();
      r.from = {s.x, s.y, s.z, 0};
      break;
    }
    case Kind::Rotate:
      r.rotFrom = t.rotation();
      r.rotTo = Quaternion::Euler(xyz(r.to));
      break;
    case Kind::RotateLocal:
      r.rotFrom = t.localRotation();
      r.rotTo = Quaternion::Euler(xyz(r.to));
      break;
    default:
      break;
  }
}

// Writes one eased step; e can lie outside 0 to 1. Transform kinds change the owner first and call
// back after, so the callback sees the new pose. Value kinds only call back.
void TweenManager::apply(Record& r, GameObject& owner, float e, bool done) {
  const Vector4 v = lerp4(r.from, r.to, e);
  Transform& t = owner.transform();
  switch (r.kind) {
    case Kind::Float:
      if (r.onFloat) r.onFloat(v.x);
      return;
    case Kind::Vector2:
      if (r.onVector2) r.onVector2({v.x, v.y});
      return;
    case Kind::Color:
      if (r.onColor) r.onColor({v.x, v.y, v.z, v.w});
      return;
    case Kind::Vector3:
      break;
    case Kind::Move:
      t.setPosition(xyz(v));
      break;
    case Kind::MoveLocal:
      t.setLocalPosition(xyz(v));
      break;
    case Kind::Scale:
      t.setLocalScale(xyz(v));
      break;
    case Kind::Rotate:
    case Kind::RotateLocal: {
      const Quaternion q = done ? r.rotTo : slerpUnclamped(r.rotFrom, r.rotTo, e);
      if (r.kind == Kind::Rotate)
        t.setRotation(q);
      else
        t.setLocalRotation(q);
      if (r.onVector3) r.onVector3(q.eulerAngles());
      return;
    }
  }
  if (r.onVector3) r.onVector3(xyz(v));
}

void TweenManager::onTweens() {
  if (stepping_) return;
  stepping_ = true;
  const TimeState& clock = Engine::current().time();
  // Tweens created during this pass (by callbacks) wait for the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Record& r = tweens_[i];
    if (!r.alive) continue;
    GameObject* owner = r.owner.get();
    if (!owner) {
      kill(r);  // owner destroyed: no more calls
      continue;
    }
    // For a tween born at 10 with delay 0.5 and duration 2, clock 11.5 gives elapsed 1 and
    // progress 0.5; it is done at 12.5.
    const double elapsed =
        (r.ignoreTimeScale ? clock.unscaledTime - r.bornUnscaled : clock.time - r.bornScaled) - r.delay;
    // In the frame of creation elapsed is 0 or less, so the tween waits for its clock to move.
    if (elapsed <= 1e-9) continue;
    if (!r.started) begin(r, *owner);
    // The small tolerance avoids an extra frame caused by rounding. A duration of 0 is done at
    // once, so the division below never sees it.
    const bool done = elapsed >= r.duration - 1e-9;
    const float progress = done ? 1.0f : static_cast<float>(elapsed / r.duration);
    apply(r, *owner, done ? 1.0f : EaseValue(r.ease, progress), done);
    if (!done || !r.alive) continue;  // the step callback may have cancelled it
    // Killed before its completion runs, so that call can start a follow-up or cancel the owner
    // without ending this tween twice.
    kill(r);
    if (r.onComplete) {
      auto fn = std::move(r.onComplete);
      fn();
    }
  }
  stepping_ = false;
  // Drop finished records once they are a good share of the list.
  if (dead_ > 64 && dead_ * 4 > static_cast<int>(tweens_.size())) {
    // Done after the loop so that its indices stay valid. With 65 dead records, it runs if the
    // list holds fewer than 260. remove_if keeps the order that find() needs.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Record& r) { return !r.alive; }),
                  tweens_.end());
    dead_ = 0;
  }
}

}  // namespace platform
