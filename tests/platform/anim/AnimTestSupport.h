// Shared fixture pieces for the animation tests: a journal that records hook and
// event calls with their frame, a receiver component for clip events, and a
// recording state behaviour.
#pragma once
#include <string>
#include <vector>
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform::animtest {

// "frame:what" lines, in call order.
std::vector<std::string>& Journal();
void Note(const std::string& what);

// Receives the handlers the test clips call.
class AnimTestEventSink : public Component {
  HC_COMPONENT(AnimTestEventSink, Component)
  static void Register(TypeBuilder<AnimTestEventSink>& t);
  void Mark(std::string what) { Note("event " + what); }
  void Lift(float height) { Note("lift " + std::to_string(height).substr(0, 4)); }
  void Footstep(int foot) { Note("step " + std::to_string(foot)); }
  void Swap() { GetComponent<Animator>()->setController(swapTo); }
  void Freeze() { GetComponent<Animator>()->setEnabled(false); }
  void PlayWave();
  std::string swapTo;
};

// Logs enter and exit with the state name it was given; counts updates.
class AnimTestHookRecorder : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override;
  void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int layer) override;
  void OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) override;
  static int updates;
};

// Asks for "Loop" as soon as its state is entered.
class AnimTestPlayOnEnter : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.Play("Loop"); }
};

// An engine at 1/16 s per frame (exact in binary) with the journal cleared.
class AnimFixture {
 public:
  AnimFixture() {
    engine.setFrameTime(1.0f / 16.0f);
    Journal().clear();
    AnimTestHookRecorder::updates = 0;
    Log::Clear();
  }
  ~AnimFixture() { Time::setTimeScale(1); }
  AnimationLibrary& library() { return AnimationSystem::current().library(); }
  void addClip(const std::string& json) {
    if (LoadStatus s = library().addClip(json, "clip.json"); !s) throw std::runtime_error(s.error);
  }
  void addController(const std::string& json) {
    if (LoadStatus s = library().addController(json, "controller.json"); !s) throw std::runtime_error(s.error);
  }
  Engine engine;
};

}  // namespace platform::animtest
