// Wheeled vehicles: twenty four-wheeled cars driving and steering on flat
// ground, one engine frame per iteration (physics steps included); the same
// with twenty of the bundled trucks with their game components and drivers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "body/LifeSys.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/SceneData.h"
#include "platform/input/InputSystem.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "state/GameStateReset.h"
#include "vehicles/VehicleCFInput.h"

namespace {

using namespace platform;

// Builds one car as a root carrying the mass and the body collider, with four child wheel objects,
// and returns the controller the benchmark steers it by.
VehicleController* MakeCar(Engine& engine, Vector3 at) {
  GameObject& root = engine.CreateObject("Car");
  root.transform().setPosition(at);
  root.AddComponent<Rigidbody>()->setMass(1000);
  auto* box = root.AddComponent<BoxCollider>();
  // A centre of 0.3 with a height of 0.6 puts the underside of the box level with the root, which
  // is also the height of the wheel objects.
  box->setCenter({0, 0.3f, 0});
  box->setSize({1.8f, 0.6f, 4});
  for (int i = 0; i < 4; ++i) {
    GameObject& w = engine.CreateObject("Wheel", &root.transform());
    // Odd wheels sit at +x and the first two at +z: wheel 1 is at (0.8, 0, 1.3) and steers, wheel
    // 2 at (-0.8, 0, -1.3) and is driven.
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
  // Half the 1 m thickness below zero, so the top of the ground lies at y = 0.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
  std::vector<VehicleController*> cars;
  // Rows of five, 12 m apart both ways: car 7 starts at x = 24, z = 12.
  for (int i = 0; i < 20; ++i) cars.push_back(MakeCar(engine, {(i % 5) * 12.0f, 0.8f, (i / 5) * 12.0f}));
  // The drop from the 0.8 m starting height stays out of the timing.
  engine.RunSeconds(1);
  int frame = 0;
  for (auto _ : state) {
    // Frames 0 to 119 go straight, 120 to 239 steer, and so on.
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

void Ground(Engine& engine) {
  GameObject& ground = engine.CreateObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
}

// The bundled truck without the rest of its area, with a driver in the seat.
game::VehicleCFInput* MakeTruck(Engine& engine, int i) {
  // Looked up by path on each call, so the motorpool area must still exist when this runs.
  GameObject* truck = GameObject::Find("Area_Motorpool/VEH_DL-01_Truck");
  GameObject* copy = Instantiate(*truck, {(i % 5) * 12.0f, 0.8f, (i / 5) * 12.0f}, Quaternion::identity());
  auto* input = copy->GetComponent<game::VehicleCFInput>();
  GameObject& driver = engine.CreateObject("Driver" + std::to_string(i));
  driver.setTag("Player");
  driver.AddComponent<game::LifeSys>();
  input->SetDriver(&driver);
  driver.transform().SetParent(&copy->transform());
  input->StartEngine(true);
  return input;
}

void BM_TwentyDrivenTrucksWithGameComponents(benchmark::State& state) {
  Application::setAssetsPath(HC_SOURCE_ASSETS);
  std::string error;
  LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error);
  game::ResetGameState();
  Engine engine;
  Ground(engine);
  // Held 100 m down, clear of the ground the copies are placed over.
  GameObject* area = InstantiateTemplate("Area_Motorpool", {0, -100, 0}, Quaternion::identity());
  if (!area) {
    state.SkipWithError("no Area_Motorpool template");
    return;
  }
  std::vector<game::VehicleCFInput*> trucks;
  for (int i = 0; i < 20; ++i) trucks.push_back(MakeTruck(engine, i));
  // Only after the last copy, since MakeTruck finds its original inside the area.
  Destroy(*area);
  engine.RunSeconds(1.5f);
  InputSystem::current().PressButton("P2");
  int frame = 0;
  for (auto _ : state) {
    const bool turn = (frame++ / 120) % 2 == 1;
    // No truck is addressed directly here; steering goes through the shared input system.
    InputSystem::current().SetAxis("Horizontal", turn ? 0.5f : 0);
    engine.Frame();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 20);
}
BENCHMARK(BM_TwentyDrivenTrucksWithGameComponents)->Unit(benchmark::kMicrosecond);


}  // namespace
