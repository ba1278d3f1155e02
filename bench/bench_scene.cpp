// Frame cost of the bundled game scene as it grows: N robot bodies from the
// bundled template standing on the scene's ground, per frame after start-up.
// And lookups that should cost in proportion to what they find, not to the
// number of objects: tags and the main camera among 10k untagged objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "BundledScene.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/data/SceneData.h"
#include "platform/render/Camera.h"
#include "state/GameStateReset.h"

namespace {

using namespace platform;

struct GameScene : benchsupport::BundledScene {
  explicit GameScene(int robots) : BundledScene("scene") {
    // A square grid 3 m apart around the origin, clear of each other.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(robots))));
    for (int i = 0; i < robots; ++i) {
      Vector3 at{static_cast<float>(i % side - side / 2) * 3.0f, 0,
                 static_cast<float>(i / side - side / 2) * 3.0f + 40.0f};
      InstantiateTemplate("RobotBody", at, Quaternion::identity());
    }
    engine->RunFrames(120);  // past start-up and the bodies settling
    Log::Clear();
  }
};

void BM_GameSceneFrame(benchmark::State& state) {
  const int robots = static_cast<int>(state.range(0));
  GameScene scene(robots);
  for (auto _ : state) scene.engine->Frame();
  state.counters["robots"] = robots;
  state.counters["objects"] = static_cast<double>(scene.engine->objects().size());
  // Seconds of frame per robot ("13u" is 13 microseconds).
  if (robots > 0)
    state.counters["per_robot"] = benchmark::Counter(static_cast<double>(state.iterations()) * robots,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameSceneFrame)->Arg(0)->Arg(20)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// 10k untagged objects, `matching` tagged ones and one camera.
struct Crowd {
  Engine engine;
  explicit Crowd(int matching) {
    for (int i = 0; i < 10000; ++i) engine.CreateObject("Crowd");
    for (int i = 0; i < matching; ++i) engine.CreateObject("Tagged").setTag("Player");
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<Camera>();
    engine.Frame();
  }
};

void BM_FindGameObjectsWithTag(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GameObject::FindGameObjectsWithTag("Player"));
}
BENCHMARK(BM_FindGameObjectsWithTag)->Arg(1)->Arg(10)->Arg(100)->ArgNames({"matching"});

void BM_CameraMain(benchmark::State& state) {
  Crowd crowd(0);
  for (auto _ : state) benchmark::DoNotOptimize(Camera::main());
}
BENCHMARK(BM_CameraMain);

}  // namespace
