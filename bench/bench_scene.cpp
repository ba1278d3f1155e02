// Frame cost of the bundled game scene as it grows: N robot bodies from the
// bundled template standing on the scene's ground, per frame after start-up;
// the same with every robot's brain and senses off, and with them on, each
// robot on a navigation agent and able to see.
// And lookups that should cost in proportion to what they find, not to the
// number of objects: tags and the main camera among 10k untagged objects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "BundledScene.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/data/LoadResult.h"
#include "platform/data/SceneData.h"
#include "platform/render/Camera.h"
#include "state/GameStateReset.h"

namespace {

using namespace platform;

// A square grid 3 m apart around the origin, clear of each other.
Vector3 PlaceOf(int i, int side) {
  return {static_cast<float>(i % side - side / 2) * 3.0f, 0, static_cast<float>(i / side - side / 2) * 3.0f + 40.0f};
}

struct GameScene : benchsupport::BundledScene {
  // Brains: -1 as the template has them, 0 brain and senses off, 1 on with an agent and sight.
  explicit GameScene(int robots, int brains = -1) : BundledScene("scene") {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(robots))));
    if (brains < 0) {
      for (int i = 0; i < robots; ++i) InstantiateTemplate("RobotBody", PlaceOf(i, side), Quaternion::identity());
    } else {
      // As the scene file gives its robots their agents and senses.
      const std::string parts =
          brains ? R"("": {"components": [{"type": "NavAgent", "speed": 1, "radius": 0.4, "height": 2},
                                           {"type": "AI_MainControl", "targetingLayers": 1793}]})"
                 : R"("": {"components": [{"type": "AI_MainControl", "enabled": false}]},
                      "AI_Senses": {"components": [{"type": "AI_SensingAbility", "enabled": false}]})";
      std::string text = R"({"objects": [)";
      for (int i = 0; i < robots; ++i) {
        const Vector3 at = PlaceOf(i, side);
        text += std::string(i ? "," : "") + R"({"name": "Robot)" + std::to_string(i) +
                R"(", "template": "RobotBody", "position": [)" + std::to_string(at.x) + ", 0, " +
                std::to_string(at.z) + R"(], "overrides": {)" + parts + "}}";
      }
      LoadResult r = LoadSceneText(text + "]}", "bench-robots.json");
      if (!r.ok) Log::Error(r.error);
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

void BM_GameSceneFrameBrains(benchmark::State& state) {
  const int robots = static_cast<int>(state.range(0));
  GameScene scene(robots, static_cast<int>(state.range(1)));
  for (auto _ : state) scene.engine->Frame();
  state.counters["objects"] = static_cast<double>(scene.engine->objects().size());
  state.counters["per_robot"] = benchmark::Counter(static_cast<double>(state.iterations()) * robots,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 500 and 1,500 show where the scene outgrows the shared last-level cache.
BENCHMARK(BM_GameSceneFrameBrains)
    ->ArgsProduct({{500, 1000, 1500, 2000}, {0, 1}})
    ->ArgNames({"robots", "brains"})
    ->Unit(benchmark::kMillisecond);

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
