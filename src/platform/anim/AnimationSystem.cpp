// Steps the enabled animators and clip players once per frame.
#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

HC_REGISTER_MODULE(AnimationSystem, Animation)

AnimationSystem& AnimationSystem::current() {
  return *Engine::current().module<AnimationSystem>();
}

template <class T>
void AnimationSystem::addTo(std::vector<T*>& list, T& item) {
  if (item.systemSlot_ >= 0) return;
  item.systemSlot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void AnimationSystem::removeFrom(std::vector<T*>& list, T& item, bool& dirty) {
  if (item.systemSlot_ < 0) return;
  list[static_cast<size_t>(item.systemSlot_)] = nullptr;
  item.systemSlot_ = -1;
  dirty = true;
}

template <class T>
void AnimationSystem::compact(std::vector<T*>& list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  for (size_t i = 0; i < list.size(); ++i) list[i]->systemSlot_ = static_cast<int>(i);
}

void AnimationSystem::add(Animator& a) { addTo(animators_, a); }
void AnimationSystem::remove(Animator& a) { removeFrom(animators_, a, animatorsDirty_); }
void AnimationSystem::add(Animation& a) { addTo(clipPlayers_, a); }
void AnimationSystem::remove(Animation& a) { removeFrom(clipPlayers_, a, playersDirty_); }

// Animators live apart on the heap, and a step reads the whole animator, its
// layer states and its object's switches: a miss each when taken in turn. So
// ask for the animator some places ahead and, once it has come, for what it
// points at, and the waits overlap.
void AnimationSystem::prefetchAhead(size_t i) const {
  constexpr size_t far = 8, near = 4;
  auto whole = [](const auto* object) {
    const char* p = reinterpret_cast<const char*>(object);
    for (size_t off = 0; off < sizeof(*object); off += 64) __builtin_prefetch(p + off);
  };
  if (i + far < animators_.size())
    if (const Animator* a = animators_[i + far]) whole(a);
  if (i + near < animators_.size())
    if (const Animator* a = animators_[i + near]) {
      __builtin_prefetch(a->layers_.data());
      __builtin_prefetch(a->params_.data());
      whole(&a->gameObject());
    }
}

void AnimationSystem::onAnimate() {
  const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
  // Players enabled during the loop wait for the next frame.
  const size_t animators = animators_.size();
  for (size_t i = 0; i < animators; ++i) {
    prefetchAhead(i);
    if (Animator* a = animators_[i])
      a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  const size_t players = clipPlayers_.size();
  for (size_t i = 0; i < players; ++i)
    if (Animation* p = clipPlayers_[i]) p->Step(scaled);
  if (animatorsDirty_) compact(animators_);
  if (playersDirty_) compact(clipPlayers_);
  animatorsDirty_ = playersDirty_ = false;
}

}  // namespace platform
