// Weapon costs: a frame of 100 held rifles firing automatically into a target
// wall of hit colliders (shots, bullet emitters, particle hits, damage, noise),
// and what one shot's objects cost to make from their templates.
#include <benchmark/benchmark.h>

#include <string>
#include "body/A_HitCollissions.h"
#include "body/SoundSensingFlags.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using game::WeaponType;

constexpr int kWeapons = 100;

void BM_HundredRiflesFiringIntoAWall(benchmark::State& state) {
  std::string error;
  if (!LoadProjectFile(Application::assetsPath() + "/project.json", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Random::InitState(3);
  Engine engine;
  // The wall: a 10 x 10 grid of hit colliders 30 m ahead, the bodies they report to.
  GameObject& wall = engine.CreateObject("TargetWall");
  for (int i = 0; i < kWeapons; ++i) {
    GameObject& tile = engine.CreateObject("ColliderTorso", &wall.transform());
    tile.transform().setPosition({(i % 10) * 1.0f, 1 + (i / 10) * 1.0f, 30});
    tile.AddComponent<BoxCollider>()->setSize({0.9f, 0.9f, 0.5f});
    auto* hit = tile.AddComponent<game::A_HitCollissions>();
    hit->maxLifeValue = hit->lifeValue = 1 << 30;
    hit->rootBody = &wall.transform();
  }
  std::vector<WeaponType*> rifles;
  std::vector<Vector3> aims;
  for (int i = 0; i < kWeapons; ++i) {
    GameObject& holder = engine.CreateObject("Shooter");
    holder.setTag("Player");
    holder.transform().setPosition({(i % 10) * 1.0f, 0, 0});
    auto* noise = holder.AddComponent<game::SoundSensingFlags>();
    noise->soundTagGunSound = "NoiseTagGunShot";
    noise->soundTagBulletHit = "NoiseTagBulletHit";
    GameObject* go = InstantiateTemplate("W_Rifle_AR556", &holder.transform());
    go->transform().setLocalPosition({0, 1 + (i / 10) * 1.0f, 0});
    auto* w = go->GetComponent<WeaponType>();
    w->SetWeaponUser(&holder.transform());
    w->weaponLife->maxLifeValue = w->weaponLife->lifeValue = 1 << 30;
    w->magCapacity = 1 << 20;
    w->remainingBullets = static_cast<float>(w->magCapacity);
    rifles.push_back(w);
    aims.push_back(go->transform().position() + Vector3(0, 0, 30));
  }
  engine.Frame();
  Log::Clear();
  int frames = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < rifles.size(); ++i) rifles[i]->ShootGunAuto(aims[i]);
    engine.Frame();
    if (++frames % 600 == 0) Log::Clear();  // the sound log grows with every shot
  }
  state.counters["weapons"] = kWeapons;
}
BENCHMARK(BM_HundredRiflesFiringIntoAWall)->Unit(benchmark::kMicrosecond);

// One instance of a bundled template made and destroyed again, as each shot
// makes its bullet and noise tag.
void BM_InstantiateTemplate(benchmark::State& state, const char* name) {
  std::string error;
  if (!LoadProjectFile(Application::assetsPath() + "/project.json", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine engine;
  engine.Frame();
  for (auto _ : state) {
    GameObject* go = InstantiateTemplate(name, Vector3(0, 1, 0), Quaternion::identity());
    if (!go) {
      state.SkipWithError("the template does not load");
      return;
    }
    engine.DestroyImmediate(go);
  }
}
BENCHMARK_CAPTURE(BM_InstantiateTemplate, bullet, "Bullet_Plasma")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateTemplate, noiseTag, "NoiseTagGunShot")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InstantiateTemplate, rifle, "W_Rifle_AR556")->Unit(benchmark::kMicrosecond);

}  // namespace
