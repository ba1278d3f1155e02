// One frame of the game with 100 robot bodies from the bundled template, each
// polling its ten hit colliders after the frame, no damage happening; and the
// same frame with the polling switched off, to show its share of the frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "body/HumanoidDamageSys.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneData.h"

namespace {

using namespace platform;

struct World {
  std::unique_ptr<Engine> engine;
  std::vector<game::HumanoidDamageSys*> bodies;
};

World MakeWorld(int count) {
  World w;
  std::string error;
  Application::setAssetsPath(HC_SOURCE_ASSETS);
  LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error);
  w.engine = std::make_unique<Engine>();
  for (int i = 0; i < count; ++i) {
    Vector3 at{static_cast<float>(i % 10) * 4.0f, 0, static_cast<float>(i / 10) * 4.0f};
    if (GameObject* go = InstantiateTemplate("RobotBody", at, Quaternion::identity()))
      w.bodies.push_back(go->GetComponent<game::HumanoidDamageSys>());
  }
  w.engine->RunFrames(70);  // past the bodies' start-up
  return w;
}

void BM_Frame100Bodies(benchmark::State& state) {
  World w = MakeWorld(100);
  for (auto _ : state) w.engine->Frame();
  state.counters["bodies"] = static_cast<double>(w.bodies.size());
}
BENCHMARK(BM_Frame100Bodies)->Unit(benchmark::kMicrosecond);

void BM_Frame100BodiesWithoutPolling(benchmark::State& state) {
  World w = MakeWorld(100);
  for (auto* b : w.bodies) b->setEnabled(false);
  for (auto _ : state) w.engine->Frame();
}
BENCHMARK(BM_Frame100BodiesWithoutPolling)->Unit(benchmark::kMicrosecond);

}  // namespace
