// World objects at rest: 2,000 loose objects lying on the ground after their
// rest check dropped their rigid bodies, one engine frame per iteration; the
// same with the player's interaction sensor holding 50 of them as candidates
// (its per-frame upkeep, visibility checks and selection on top).
#include <benchmark/benchmark.h>

#include <string>

#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/ZK_PlayerControls.h"
#include "state/GameStateReset.h"
#include "state/GameVocabulary.h"

namespace {

using namespace platform;

constexpr int kObjects = 2000;
constexpr int kCandidates = 50;

void LooseObject(Engine& engine, Vector3 at, int i) {
  GameObject& go = engine.CreateObject("Prop" + std::to_string(i));
  go.setTag(game::tag::ObjectTag);
  go.setLayer(16);
  go.transform().setPosition(at);
  go.AddComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
  go.AddComponent<Rigidbody>()->setMass(5);
  auto* info = go.AddComponent<game::ObjectTypeScript>();
  info->objectType = "Rack Storage Interaction";
  info->objectName = "Prop";
}

// The ground, the objects (the first 50 in a cluster in front of the sensor
// when there is one) and, when asked, the player with its sensor; then enough
// time for every object to settle and lose its rigid body.
game::ObjectInteraction* Build(Engine& engine, bool withSensor) {
  GameObject& ground = engine.CreateObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>()->setSize({400, 1, 400});
  for (int i = 0; i < kCandidates; ++i)
    LooseObject(engine, {(i % 10) * 0.35f - 1.6f, 0.15f, 1.0f + (i / 10) * 0.35f}, i);
  for (int i = kCandidates; i < kObjects; ++i) {
    const int k = i - kCandidates;
    LooseObject(engine, {(k % 45) * 1.5f - 33, 0.15f, 8.0f + (k / 45) * 1.5f}, i);
  }
  game::ObjectInteraction* sensor = nullptr;
  if (withSensor) {
    GameObject& player = engine.CreateObject("Player");
    player.setTag("Player");
    auto* controls = player.AddComponent<game::ZK_PlayerControls>();
    GameObject& s = engine.CreateObject("Sensor", &player.transform());
    s.transform().setLocalPosition({0, 0.5f, 1.9f});
    auto* box = s.AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({3.8f, 1.2f, 2.2f});
    sensor = s.AddComponent<game::ObjectInteraction>();
    sensor->playerControls = controls;
  }
  engine.RunSeconds(5);
  return sensor;
}

int Resting() {
  int n = 0;
  for (auto* info : FindObjectsOfType<game::ObjectTypeScript>())
    n += info->GetComponent<Rigidbody>() == nullptr;
  return n;
}

void BM_RestingObjectsPerFrame(benchmark::State& state) {
  game::ResetGameState();
  Engine engine;
  Build(engine, false);
  for (auto _ : state) engine.Frame();
  state.counters["resting"] = Resting();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects);
}
BENCHMARK(BM_RestingObjectsPerFrame)->Unit(benchmark::kMicrosecond);

void BM_RestingObjectsAndSensorPerFrame(benchmark::State& state) {
  game::ResetGameState();
  Engine engine;
  game::ObjectInteraction* sensor = Build(engine, true);
  for (auto _ : state) engine.Frame();
  state.counters["resting"] = Resting();
  state.counters["candidates"] = static_cast<double>(sensor->objectTypeList.size());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects);
}
BENCHMARK(BM_RestingObjectsAndSensorPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
