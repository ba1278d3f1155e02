// Wheeled vehicles: twenty four-wheeled cars driving and steering on flat
// ground, one engine frame per iteration (physics steps included).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace {

using namespace platform;

VehicleController* MakeCar(Engine& engine, Vector3 at) {
  GameObject& root = engine.CreateObject("Car");
  root.transform().setPosition(at);
  root.AddComponent<Rigidbody>()->setMass(1000);
  auto* box = root.AddComponent<BoxCollider>();
  box->setCenter({0, 0.3f, 0});
  box->setSize({1.8f, 0.6f, 4});
  for (int i = 0; i < 4; ++i) {
    GameObject& w = engine.CreateObject("Wheel", &root.transform());
    w.transform().setLocalPosition({(i % 2) ? 0.8f : -0.8f, 0, i < 2 ? 1.3f : -1.3f});
    auto* wheel = w.AddComponent<VehicleWheel>();
    wheel->steers = i < 2;
    wheel->driven = i >= 2;
  }
  return root.AddComponent<VehicleController>();
}

void BM_TwentyVehiclesPerFrame(benchmark::State& state) {
  Engine engine;
  GameObject& ground = engine.CreateObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
  std::vector<VehicleController*> cars;
  for (int i = 0; i < 20; ++i) cars.push_back(MakeCar(engine, {(i % 5) * 12.0f, 0.8f, (i / 5) * 12.0f}));
  engine.RunSeconds(1);
  int frame = 0;
  for (auto _ : state) {
    const bool turn = (frame++ / 120) % 2 == 1;
    for (auto* c : cars) {
      c->setThrottleInput(0.7f);
      c->setSteerInput(turn ? 0.5f : 0);
    }
    engine.Frame();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 20);
}
BENCHMARK(BM_TwentyVehiclesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
