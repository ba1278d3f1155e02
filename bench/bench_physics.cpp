// Physics and particle costs: ray casts through our query layer against Bullet's
// own rayTest on the same world and rays, a frame of 500 resting bodies, a frame
// of 200 triggers with bodies resting in them, and a frame with 1,000 bullet
// particles in flight.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;

constexpr int kRays = 1024;
constexpr float kRayLength = 100;

struct Ray {
  Vector3 origin, direction;
};

// 1,000 boxes of mixed sizes in a 60 m cube, and rays crossing it.
void BuildBoxes(Engine& engine, std::vector<Ray>& rays) {
  Random::InitState(11);
  for (int i = 0; i < 1000; ++i) {
    GameObject& go = engine.CreateObject("Box");
    go.transform().setPosition({Random::Range(-30.f, 30.f), Random::Range(-30.f, 30.f), Random::Range(-30.f, 30.f)});
    go.transform().setRotation(Random::rotation());
    go.AddComponent<BoxCollider>()->setSize({Random::Range(0.5f, 3.f), Random::Range(0.5f, 3.f), Random::Range(0.5f, 3.f)});
  }
  for (int i = 0; i < kRays; ++i)
    rays.push_back({Random::insideUnitSphere() * 40.f, Random::onUnitSphere()});
  engine.Frame();
}

void BM_RaycastOurLayer(benchmark::State& state) {
  Engine engine;
  std::vector<Ray> rays;
  BuildBoxes(engine, rays);
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ % rays.size()];
    RaycastHit hit;
    hits += Physics::Raycast(r.origin, r.direction, hit, kRayLength);
    benchmark::DoNotOptimize(hit.distance);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RaycastOurLayer);

void BM_RaycastBulletRayTest(benchmark::State& state) {
  Engine engine;
  std::vector<Ray> rays;
  BuildBoxes(engine, rays);
  btCollisionWorld& world = detail::BulletWorld(PhysicsWorld::current());
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ % rays.size()];
    btVector3 from = detail::ToBt(r.origin), to = detail::ToBt(r.origin + r.direction * kRayLength);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    world.rayTest(from, to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RaycastBulletRayTest);

// 500 boxes dropped onto a floor and left to fall asleep; then one frame.
void BM_FrameOf500RestingBodies(benchmark::State& state) {
  Engine engine;
  GameObject& floor = engine.CreateObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>()->setSize({200, 1, 200});
  for (int i = 0; i < 500; ++i) {
    GameObject& go = engine.CreateObject("Crate");
    go.transform().setPosition({static_cast<float>(i % 25) * 3 - 36, 0.6f, static_cast<float>(i / 25) * 3 - 30});
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>();
  }
  engine.RunSeconds(6);
  int asleep = 0;
  for (Rigidbody* rb : FindObjectsOfType<Rigidbody>()) asleep += rb->IsSleeping();
  for (auto _ : state) engine.Frame();
  int after = 0;
  for (Rigidbody* rb : FindObjectsOfType<Rigidbody>()) after += rb->IsSleeping();
  state.counters["asleep"] = asleep;
  state.counters["asleepAfter"] = after;
}
BENCHMARK(BM_FrameOf500RestingBodies)->Unit(benchmark::kMicrosecond);

// N bodies of four colliders each resting on a floor (so their contacts are
// live), then all of them destroyed in one frame, as a scene unload does. The
// time per body should not grow with N.
void BM_DestroyRestingBodies(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    GameObject& floor = engine->CreateObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->setSize({1000, 1, 1000});
    std::vector<GameObject*> bodies;
    for (int i = 0; i < n; ++i) {
      GameObject& go = engine->CreateObject("Body");
      go.transform().setPosition({static_cast<float>(i % side) * 3 - side * 1.5f, 0.6f,
                                  static_cast<float>(i / side) * 3 - side * 1.5f});
      for (int k = 0; k < 4; ++k) {
        GameObject& part = engine->CreateObject("Part", &go.transform());
        part.transform().setLocalPosition({k * 0.3f - 0.45f, 0, 0});
        part.AddComponent<BoxCollider>()->setSize({0.25f, 1, 1});
      }
      go.AddComponent<Rigidbody>();
      bodies.push_back(&go);
    }
    engine->RunSeconds(0.5f);
    state.ResumeTiming();
    for (GameObject* go : bodies) engine->Destroy(go);
    engine->Frame();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["per_body"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyRestingBodies)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(2);

// 200 trigger zones on a floor, each with a crate asleep inside and a pillar
// standing in it, and a tenth of the crates kept moving: the overlaps of the
// resting ones should cost next to nothing.
void BM_FrameOf200OccupiedTriggers(benchmark::State& state) {
  Engine engine;
  GameObject& floor = engine.CreateObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>()->setSize({200, 1, 200});
  std::vector<Rigidbody*> movers;
  for (int i = 0; i < 200; ++i) {
    const Vector3 at{static_cast<float>(i % 20) * 6 - 60, 0, static_cast<float>(i / 20) * 6 - 30};
    GameObject& zone = engine.CreateObject("Zone");
    zone.transform().setPosition(at + Vector3{0, 1, 0});
    auto* box = zone.AddComponent<BoxCollider>();
    box->setSize({4, 2, 4});
    box->setIsTrigger(true);
    GameObject& pillar = engine.CreateObject("Pillar");
    pillar.transform().setPosition(at + Vector3{1.5f, 1, 1.5f});
    pillar.AddComponent<CapsuleCollider>();
    GameObject& crate = engine.CreateObject("Crate");
    crate.transform().setPosition(at + Vector3{0, 0.6f, 0});
    crate.AddComponent<BoxCollider>();
    auto* rb = crate.AddComponent<Rigidbody>();
    if (i % 10 == 0) movers.push_back(rb);
  }
  engine.RunSeconds(6);
  int frame = 0;
  for (auto _ : state) {
    const float push = (++frame / 30) % 2 ? 0.5f : -0.5f;
    for (Rigidbody* rb : movers) rb->setVelocity({push, 0, 0});
    engine.Frame();
  }
  state.counters["triggers"] = 200;
}
BENCHMARK(BM_FrameOf200OccupiedTriggers)->Unit(benchmark::kMicrosecond);

// 1,000 bullets (one colliding particle each) crossing a room of 100 boxes.
void BM_FrameWith1000BulletParticles(benchmark::State& state) {
  Engine engine;
  Random::InitState(5);
  for (int i = 0; i < 100; ++i) {
    GameObject& go = engine.CreateObject("Crate");
    go.transform().setPosition({Random::Range(-40.f, 40.f), Random::Range(0.f, 3.f), Random::Range(-40.f, 40.f)});
    go.AddComponent<BoxCollider>()->setSize({1, 1, 1});
  }
  std::vector<ParticleEmitter*> bullets;
  for (int i = 0; i < 1000; ++i) {
    GameObject& go = engine.CreateObject("Bullet");
    go.transform().setPosition({Random::Range(-40.f, 40.f), 1.5f, -60});
    auto* e = go.AddComponent<ParticleEmitter>();
    e->playOnAwake = false;
    e->emissionRate = 0;
    e->startSpeed = 60;
    e->startLifetime = 100;
    e->shapeAngle = 2;
    e->simulationSpace = ParticleSimulationSpace::World;
    e->collisionEnabled = true;
    bullets.push_back(e);
  }
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 60 == 0) {  // a fresh volley every second
      state.PauseTiming();
      for (ParticleEmitter* e : bullets) {
        e->Clear(false);
        e->Emit(1);
      }
      state.ResumeTiming();
    }
    engine.Frame();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_FrameWith1000BulletParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
