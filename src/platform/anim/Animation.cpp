// The legacy clip player: plays, fades, queues and stops clip states.
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

// Plays named clips by advancing a list of states, one permanent state per known clip plus a
// temporary copy for each queued play. The play, fade and stop calls only set flags, weights and
// rates; Step then moves time, applies fades, fires clip events and ends clips. Event handlers may
// call back into the player during Step, so ended copies are just marked and sweep removes them
// afterwards. A serial number, renewed on each start and halt, lets Step notice that a handler
// changed the state it is working on.
HC_REGISTER_COMPONENT(Animation)

bool AnimationState::loop() const { return clip_ && clip_->loop; }
// The fallback of 1 keeps normalizedTime from dividing by zero when a state has no clip.
float AnimationState::length() const { return clip_ ? clip_->length : 1.0f; }

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::Fields(FieldVisitor& v) {
  v("clip", clip);
  v("clips", clips);
  v("playAutomatically", playAutomatically);
}

void Animation::Awake() {
  std::vector<std::string> names = clips;
  if (!clip.empty() && std::find(names.begin(), names.end(), clip) == names.end())
    names.push_back(clip);
  for (const std::string& n : names) AddClip(n);
}

void Animation::OnEnable() {
  AnimationSystem::current().add(*this);
  // autoPlayed_ limits this to the first enable, so switching the object off and on does not start
  // the clip again.
  if (playAutomatically && !autoPlayed_ && !clip.empty()) {
    autoPlayed_ = true;
    Play();
  }
}

void Animation::OnDisable() { AnimationSystem::current().remove(*this); }
void Animation::OnDestroy() { AnimationSystem::current().remove(*this); }

void Animation::AddClip(const std::string& name) {
  // A second add of the same name is ignored, which keeps the existing state's time and speed.
  if (base(name)) return;
  const AnimationClip* c = AnimationSystem::current().library().clip(name);
  if (!c) return;  // the library reported it
  auto s = std::make_unique<AnimationState>();
  s->name_ = name;
  s->clip_ = c;
  states_.push_back(std::move(s));
}

int Animation::clipCount() const {
  int n = 0;
  for (auto& s : states_) n += !s->queued_;
  return n;
}

// Skips queued copies, so callers get the permanent state. The list holds pointers, so the address
// stays valid when the list grows.
AnimationState* Animation::base(const std::string& name) {
  for (auto& s : states_)
    if (!s->queued_ && s->name_ == name) return s.get();
  return nullptr;
}

AnimationState* Animation::state(const std::string& name) { return base(name); }

// Leaves time and weight alone: callers set the weight, and time may have been set beforehand.
// firstStep_ lets an event lying exactly at the starting time fire.
void Animation::start(AnimationState& s) {
  s.enabled_ = true;
  s.waiting_ = false;
  s.firstStep_ = true;
  s.fadeTarget_ = 1;
  s.fadeRate_ = 0;
  s.serial_ = ++serial_;
}

void Animation::halt(AnimationState& s) {
  s.enabled_ = false;
  s.waiting_ = false;
  s.time = 0;
  s.weight = 0;
  s.fadeRate_ = 0;
  s.serial_ = ++serial_;
  // Marked, not erased, because Step may be walking the list right now.
  if (s.queued_) s.dead_ = true;
}

void Animation::stopAllBut(const AnimationState* keep) {
  for (auto& s : states_)
    if (s.get() != keep && (s->enabled_ || s->waiting_)) halt(*s);
}

bool Animation::Play() {
  if (clip.empty()) return false;
  return Play(clip);
}

bool Animation::Play(const std::string& name) {
  AnimationState* s = base(name);
  if (!s) {
    Log::Warning("Animation on '" + gameObject().name() + "': no clip '" + name + "'");
    return false;
  }
  stopAllBut(s);
  // A clip that is already running keeps its time. The lines below still cancel a fade and restore
  // full weight.
  if (!s->enabled_) start(*s);
  s->weight = 1;
  s->fadeTarget_ = 1;
  s->fadeRate_ = 0;
  sweep();
  return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
  AnimationState* s = base(name);
  if (!s) {
    Log::Warning("Animation on '" + gameObject().name() + "': no clip '" + name + "'");
    return;
  }
  // Written as a negation so that NaN is caught along with zero and negative lengths, before the
  // division below.
  if (!(fadeLength > 0)) {
    Play(name);
    return;
  }
  const float rate = 1.0f / fadeLength;
  for (auto& o : states_) {
    if (o.get() == s) continue;
    if (o->waiting_) halt(*o);
    if (o->enabled_) {
      // Fades run at a fixed rate, not for a fixed time. With a length of 0.5 the rate is 2 per
      // second, so weight 1 is gone after 0.5 s and weight 0.5 after 0.25 s.
      o->fadeTarget_ = 0;
      o->fadeRate_ = rate;
    }
  }
  // A target already playing, perhaps fading out, keeps its weight and rises from there instead of
  // dropping to 0.
  if (!s->enabled_) {
    start(*s);
    s->weight = 0;
  }
  s->fadeTarget_ = 1;
  s->fadeRate_ = rate;
  sweep();
}

AnimationState* Animation::PlayQueued(const std::string& name, QueueMode mode) {
  AnimationState* b = base(name);
  if (!b) {
    Log::Warning("Animation on '" + gameObject().name() + "': no clip '" + name + "'");
    return nullptr;
  }
  // A separate copy lets a clip be queued behind itself, with its own time and speed.
  auto copy = std::make_unique<AnimationState>();
  copy->name_ = b->name_;
  copy->clip_ = b->clip_;
  copy->speed = b->speed;
  copy->queued_ = true;
  copy->waiting_ = true;
  AnimationState* raw = copy.get();
  states_.push_back(std::move(copy));
  if (mode == QueueMode::PlayNow || !isPlaying()) {
    stopAllBut(raw);
    start(*raw);
    raw->weight = 1;
  }
  sweep();
  return raw;
}

void Animation::Stop() {
  for (auto& s : states_) halt(*s);
  sweep();
}

void Animation::Stop(const std::string& name) {
  for (auto& s : states_)
    if (s->name_ == name) halt(*s);
  sweep();
}

bool Animation::IsPlaying(const std::string& name) const {
  for (auto& s : states_)
    if (s->enabled_ && !s->dead_ && s->name_ == name) return true;
  return false;
}

bool Animation::isPlaying() const {
  for (auto& s : states_)
    if (s->enabled_ && !s->dead_) return true;
  return false;
}

void Animation::startQueueHead() {
  for (auto& s : states_)
    if (s->waiting_ && !s->dead_) {
      AnimationState* head = s.get();
      stopAllBut(head);
      start(*head);
      head->weight = 1;
      return;
    }
}

// Queued copies that ended are dropped here, never while the states are iterated.
void Animation::sweep() {
  if (busy_) return;
  states_.erase(std::remove_if(states_.begin(), states_.end(),
                               [](const std::unique_ptr<AnimationState>& s) { return s->dead_; }),
                states_.end());
}

void Animation::Step(float dt) {
  // Ignores a nested Step from an event handler, which would advance the states twice.
  if (busy_) return;
  busy_ = true;
  bool waiting = false, anyPlaying = false, allReachedEnd = true;
  // Indexed because a handler may queue a clip and grow the list, which would invalidate
  // iterators.
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = *states_[i];
    waiting = waiting || (s.waiting_ && !s.dead_);
    if (!s.enabled_ || s.dead_) continue;
    anyPlaying = true;
    const uint64_t serial = s.serial_;
    const double prev = s.time;
    s.time += dt * s.speed;
    const bool first = s.firstStep_;
    s.firstStep_ = false;
    if (s.fadeRate_ > 0) {
      const float step = s.fadeRate_ * std::fabs(dt);
      // Clamping to the target makes the equality test below reliable. At rate 2 and a step of 0.1
      // s the weight goes from 1 to 0.8.
      s.weight = s.fadeTarget_ > s.weight ? std::min(s.fadeTarget_, s.weight + step)
                                          : std::max(s.fadeTarget_, s.weight - step);
      if (s.weight == s.fadeTarget_) s.fadeRate_ = 0;
    }
    const float len = s.length();
    const bool ended = s.speed >= 0 ? s.time >= len : s.time <= 0;
    // True when the step crosses a cycle boundary: with length 2, going from 1.9 to 2.1 changes
    // the floor from 0 to 1.
    const bool cycleEnded = s.loop() && std::floor(s.time / len) != std::floor(prev / len);
    allReachedEnd = allReachedEnd && (s.loop() ? cycleEnded : ended);
    if (s.clip_) {
      auto keepGoing = [this, &s, serial] { return isActiveAndEnabled() && s.serial_ == serial; };
      // If a handler stopped or restarted this state, or disabled the player, the ending test
      // below must not act on outdated values.
      if (!FireClipEvents(gameObject(), *s.clip_, s.loop(), prev, s.time, first, keepGoing)) continue;
    }
    if ((!s.loop() && ended) || (s.fadeTarget_ == 0 && s.weight == 0)) halt(s);
  }
  if (waiting && (!anyPlaying || allReachedEnd)) startQueueHead();
  // Cleared before sweep, which does nothing while it is set.
  busy_ = false;
  sweep();
}

}  // namespace platform
