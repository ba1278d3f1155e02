// Frame cost of the bundled game scene with the player walking, running and
// turning on a scripted stick, next to the same scene with the player removed.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BundledScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace {

using namespace platform;

struct PlayerScene : benchsupport::BundledScene {
  explicit PlayerScene(bool withPlayer) : BundledScene("player") {
    if (!withPlayer)
      if (GameObject* player = GameObject::Find("MainPlayer")) Destroy(*player);
    engine->RunFrames(120);  // past start-up
    Log::Clear();
  }
};

// The stick sweeps round a circle every four seconds at 60 frames a second,
// pushed half (walk) for a second, then fully (run).
void BM_PlayerSceneFrame(benchmark::State& state) {
  PlayerScene scene(state.range(0) != 0);
  InputSystem& input = InputSystem::current();
  int frame = 0;
  for (auto _ : state) {
    float angle = static_cast<float>(frame % 240) / 240.f * 6.2831853f;
    float push = frame % 240 < 60 ? 0.5f : 1.f;
    input.SetAxis("Horizontal", std::sin(angle) * push);
    input.SetAxis("Vertical", std::cos(angle) * push);
    scene.engine->Frame();
    ++frame;
  }
  state.counters["player"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PlayerSceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
