// One frame of the game with 100 robots from the bundled template on a baked
// floor, each with its brain, senses and navigation agent, two sides facing
// each other and every fifth robot patrolling; and the same frame with the
// brains and senses switched off, to show their share of the frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/AI_MainControl.h"
#include "enemies/AI_SensingAbility.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneData.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavStatic.h"
#include "platform/physics/Collider.h"
#include "state/GameVocabulary.h"

namespace {

using namespace platform;

constexpr int kSightLayers = (1 << game::layer::Default) | (1 << game::layer::PlayerBody) |
                             (1 << game::layer::RobotBody);

struct World {
  std::unique_ptr<Engine> engine;
  std::vector<game::AI_MainControl*> brains;
  std::vector<Transform*> points;
};

// The bundled game scene with everything but its catalogues asleep, so the
// robots' limbs load (and their brains run) without the level's own work.
void LoadCatalogues() {
  LoadResult scene = LoadSceneFile(std::string(HC_SOURCE_ASSETS) + "/scenes/game.json");
  for (GameObject* root : scene.roots) {
    const std::string& name = root->name();
    if (name != "0A_LimbsCollection" && name != "0A_WeaponsCollection") root->SetActive(false);
  }
}

World MakeWorld(int count) {
  World w;
  std::string error;
  Application::setAssetsPath(HC_SOURCE_ASSETS);
  LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error);
  w.engine = std::make_unique<Engine>();
  LoadCatalogues();
  GameObject& floor = w.engine->CreateObject("Floor");
  floor.transform().setPosition({20, -0.5f, 320});
  floor.AddComponent<BoxCollider>()->setSize({80, 1, 80});
  floor.AddComponent<NavStatic>();
  NavMesh::Bake();
  for (int i = 0; i < count; ++i) {
    const int row = i / 10;
    Vector3 at{static_cast<float>(i % 10) * 4.0f, 0, 300 + static_cast<float>(row) * 4.0f};
    // Even rows hunt toward +z, odd rows are the other side facing back.
    Quaternion facing = Quaternion::Euler(0, row % 2 ? 180.f : 0.f, 0);
    GameObject* go = InstantiateTemplate("RobotBody", at, facing);
    if (!go) continue;
    go->setTag(row % 2 ? game::tag::Player : game::tag::EnemyBot);
    go->AddComponent<NavAgent>()->speed = 1;
    auto* brain = go->GetComponent<game::AI_MainControl>();
    brain->navAgent = go->GetComponent<NavAgent>();
    brain->targetingLayers = kSightLayers;
    if (i % 5 == 0) {
      GameObject& a = w.engine->CreateObject("PatrolA");
      a.transform().setPosition(at + Vector3{0, 0, 2});
      GameObject& b = w.engine->CreateObject("PatrolB");
      b.transform().setPosition(at + Vector3{2, 0, 2});
      brain->patrolPoints = {&a.transform(), &b.transform()};
      brain->aiState = game::AI_State::Patroling;
    }
    w.brains.push_back(brain);
  }
  w.engine->RunFrames(150);  // past the limbs' loading and the first sense ticks
  return w;
}

void BM_Frame100RobotsWithBrains(benchmark::State& state) {
  World w = MakeWorld(100);
  for (auto _ : state) w.engine->Frame();
  int pursuing = 0;
  for (auto* b : w.brains) pursuing += b->aiState == game::AI_State::InPursuit;
  state.counters["robots"] = static_cast<double>(w.brains.size());
  state.counters["pursuing"] = pursuing;
}
BENCHMARK(BM_Frame100RobotsWithBrains)->Unit(benchmark::kMicrosecond);

void BM_Frame100RobotsBrainsOff(benchmark::State& state) {
  World w = MakeWorld(100);
  for (auto* b : w.brains) {
    b->setEnabled(false);
    b->GetComponentInChildren<game::AI_SensingAbility>()->setEnabled(false);
  }
  for (auto _ : state) w.engine->Frame();
  state.counters["robots"] = static_cast<double>(w.brains.size());
}
BENCHMARK(BM_Frame100RobotsBrainsOff)->Unit(benchmark::kMicrosecond);

}  // namespace
