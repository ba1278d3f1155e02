// Hazard costs: the frames of a shell blast among 20 robot bodies while its
// sphere grows (trigger enters, level damage, knock-downs and throws).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>
#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "weapons/SpBulletShellExplosion.h"

namespace {

using namespace platform;

constexpr int kBodies = 20;
constexpr int kFramesPerBlast = 60;  // the sphere reaches its full radius in about a second

GameObject* Blast(Engine& engine, Vector3 at) {
  GameObject& go = engine.CreateObject("SpBullet_ShellExplosion");
  go.transform().setPosition(at);
  go.AddComponent<SphereCollider>()->setIsTrigger(true);
  auto* sound = go.AddComponent<AudioSource>();
  sound->playOnAwake = false;
  sound->setClip("Demo_Loop");
  auto* blast = go.AddComponent<game::SpBulletShellExplosion>();
  blast->radiusLevels = {2, 5};
  blast->damageLevels = {1, 1, 1};  // the bodies outlast the run
  return &go;
}

void BM_ShellBlastAmongTwentyBodies(benchmark::State& state) {
  std::string error;
  if (!LoadProjectFile(Application::assetsPath() + "/project.json", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Random::InitState(5);
  Engine engine;
  GameObject& ground = engine.CreateObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>()->setSize({100, 1, 100});
  // Two rings of bodies, 3 m and 7 m from the blast.
  for (int i = 0; i < kBodies; ++i) {
    float r = i % 2 ? 7.0f : 3.0f;
    float a = 6.2831853f * static_cast<float>(i) / kBodies;
    GameObject* body = InstantiateTemplate("RobotBody", {r * std::cos(a), 0, r * std::sin(a)}, Quaternion::identity());
    if (!body) {
      state.SkipWithError("no robot body template");
      return;
    }
    for (auto* part : body->GetComponentsInChildren<game::A_HitCollissions>())
      part->maxLifeValue = part->lifeValue = 1 << 30;
  }
  engine.RunFrames(150);  // the bodies finish loading
  Log::Clear();
  Ref<GameObject> blast;
  int frames = 0;
  for (auto _ : state) {
    if (frames % kFramesPerBlast == 0) {
      if (GameObject* old = blast.get()) Destroy(*old);
      blast = Blast(engine, {0, 1.2f, 0});
    }
    engine.Frame();
    if (++frames % 600 == 0) Log::Clear();
  }
  state.counters["bodies"] = kBodies;
}
BENCHMARK(BM_ShellBlastAmongTwentyBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
