// The animation system of one engine: its asset library and the animators and
// legacy clip players it steps each frame in the animate phase.
#pragma once
#include <vector>
#include "platform/anim/AnimationLibrary.h"
#include "platform/core/EngineModule.h"

namespace platform {

class Animator;
class Animation;

class AnimationSystem : public EngineModule {
 public:
  static AnimationSystem& current();

  AnimationLibrary& library() { return library_; }
  void onAnimate() override;

  // Enabled players register themselves; stepping order is enable order.
  void add(Animator& a);
  void remove(Animator& a);
  void add(Animation& a);
  void remove(Animation& a);

 private:
  template <class T>
  static void addTo(std::vector<T*>& list, T& item);
  template <class T>
  static void removeFrom(std::vector<T*>& list, T& item, bool& dirty);
  template <class T>
  static void compact(std::vector<T*>& list);
  void prefetchAhead(size_t i) const;

  AnimationLibrary library_;
  std::vector<Animator*> animators_;
  std::vector<Animation*> clipPlayers_;
  bool animatorsDirty_ = false;
  bool playersDirty_ = false;
};

}  // namespace platform
