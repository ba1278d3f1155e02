// Journal, event receiver and recording behaviour shared by the animation tests.
#include "AnimTestSupport.h"

#include "platform/anim/Animation.h"

namespace platform::animtest {

std::vector<std::string>& Journal() {
  // The list is built on the first call and then shared by every file that calls this. It outlives
  // single tests, so lines carry over until something clears it, as AnimFixture does on
  // construction.
  static std::vector<std::string> j;
  return j;
}

// The frame count is read at the time of the call, so an expected line such as "8:event door-end"
// checks both the order and the frame.
void Note(const std::string& what) { Journal().push_back(std::to_string(Time::frameCount()) + ":" + what); }

HC_REGISTER_COMPONENT(AnimTestEventSink)

void AnimTestEventSink::Register(TypeBuilder<AnimTestEventSink>& t) {
  t.handler("Mark", &AnimTestEventSink::Mark);
  t.handler("Lift", &AnimTestEventSink::Lift);
  // Clips look handlers up by the text given here, which need not match the method's name.
  t.handler("AnimFootstep", &AnimTestEventSink::Footstep);
  t.handler("Swap", &AnimTestEventSink::Swap);
  t.handler("Freeze", &AnimTestEventSink::Freeze);
  t.handler("PlayWave", &AnimTestEventSink::PlayWave);
}

void AnimTestEventSink::PlayWave() { GetComponent<Animation>()->Play("LWave"); }

int AnimTestHookRecorder::updates = 0;

void AnimTestHookRecorder::OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) {
  // Layer 0 gets no suffix: "1:enter Intro" there, but "1:enter Aim L1" on layer 1.
  Note("enter " + info.name() + (layer ? " L" + std::to_string(layer) : ""));
}
void AnimTestHookRecorder::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) { ++updates; }
void AnimTestHookRecorder::OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) {
  Note("exit " + info.name() + (layer ? " L" + std::to_string(layer) : ""));
}

HC_REGISTER_STATE_BEHAVIOUR(AnimTestHookRecorder)
HC_REGISTER_STATE_BEHAVIOUR(AnimTestPlayOnEnter)

}  // namespace platform::animtest
