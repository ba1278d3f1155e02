// Frame cost of the animation system and the tween manager at game-like loads:
// 500 animators on the two-layer demo controller with clip events, and 10,000
// live tweens.
#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

// Receives the demo clips' events so every event is a delivered message.
class BenchEventSink : public Component {
  // The handlers bind event names to methods whose parameters differ by event: an int, a float, a
  // string or none. Window and Breath each serve two events.
  HC_COMPONENT(BenchEventSink, Component)
  static void Register(TypeBuilder<BenchEventSink>& t) {
    t.handler("AnimFootstep", &BenchEventSink::Footstep);
    t.handler("AnimIdleBreath", &BenchEventSink::Breath);
    t.handler("EnableMeleeCollisionHR", &BenchEventSink::Window);
    t.handler("AnimAttackDone", &BenchEventSink::Done);
    t.handler("AnimJumpLift", &BenchEventSink::Window);
    t.handler("AnimJumpLanding", &BenchEventSink::Breath);
  }
  // Adding one makes foot 0 count too: foot 0 adds 1 and foot 1 adds 2.
  void Footstep(int foot) { count += foot + 1; }
  void Breath() { ++count; }
  void Window(float) { ++count; }
  void Done(std::string) { ++count; }
  long count = 0;
};
HC_REGISTER_COMPONENT(BenchEventSink)

void BM_Animators500(benchmark::State& state) {
  Engine engine;
  std::vector<Animator*> animators;
  for (int i = 0; i < 500; ++i) {
    GameObject& go = engine.CreateObject("Bot" + std::to_string(i));
    go.AddComponent<BenchEventSink>();
    Animator* a = go.AddComponent<Animator>();
    a->setController("DemoBot");
    // Layer index 1 is the second of the controller's two layers; full weight makes it take part
    // in the blend.
    a->SetLayerWeight(1, 1);
    animators.push_back(a);
  }
  int frame = 0;
  for (auto _ : state) {
    // Drive the parameters the way a game's drivers do every frame.
    for (size_t i = 0; i < animators.size(); ++i) {
      Animator* a = animators[i];
      // Each animator runs one frame ahead of the one before it in a 240-frame cycle, which
      // spreads state changes over frames. At frame 10, animator 235 has phase 245 % 240 = 5, so
      // it moves, aims and does not attack.
      const int phase = (frame + static_cast<int>(i)) % 240;
      a->SetFloat("ForwardMove", phase < 120 ? 1.0f : 0.0f);
      a->SetBool("IsAiming", phase % 80 < 40);
      a->SetInteger("AttackType", phase > 200 ? 1 : 0);
      // Phase 150 comes once per cycle, so with 500 animators two or three of them jump in any
      // frame.
      if (phase == 150) a->SetTrigger("Jump");
    }
    engine.Frame();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * 500);
  // A run that logged a warning or error is reported as failed, so its timing is not taken for a
  // valid result.
  if (Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error) > 0)
    state.SkipWithError(("the demo run logged: " + Log::Lines().front().text).c_str());
}
BENCHMARK(BM_Animators500)->Unit(benchmark::kMicrosecond);

void BM_Tweens10000(benchmark::State& state) {
  Engine engine;
  std::vector<GameObject*> owners;
  // Four divides 100, so owners whose index is a multiple of four receive only Move tweens and the
  // others only Value tweens. The first 10,000 tweens give each owner 100.
  for (int i = 0; i < 100; ++i) owners.push_back(&engine.CreateObject("Owner" + std::to_string(i)));
  float sink = 0;
  auto spawn = [&](int i) {
    GameObject& o = *owners[static_cast<size_t>(i) % owners.size()];
    // Durations run from 0.5 to 2.95 seconds in steps of 0.05, so completions are staggered. For i
    // = 52 it is 0.5 + 2 * 0.05 = 0.6.
    const float duration = 0.5f + static_cast<float>(i % 50) * 0.05f;
    if (i % 4 == 0) {
      Tween::Move(o, {1, 2, 3}, duration).setEase(Ease::InOutSine);
    } else {
      Tween::Value(o, 0.0f, 1.0f, duration)
          .setEase(static_cast<Ease>(i % 31))
          .setIgnoreTimeScale(i % 3 == 0)
          .setOnUpdate([&sink](float v) { sink += v; });
    }
  };
  for (int i = 0; i < 10000; ++i) spawn(i);
  // Numbering continues after the initial batch, so replacements keep the same mix of kinds,
  // durations and eases. Spawning them is part of the measured time.
  int next = 10000;
  for (auto _ : state) {
    engine.Frame();
    // Keep the population at 10,000: replace every tween that completed.
    while (Tween::Count() < 10000) spawn(next++);
  }
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Tweens10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
