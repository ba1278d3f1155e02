// A fresh game state and engine with a day and night cycle: a main volume, the
// sun under its pivot, a moon and three area records (0 indoor, 1 and 2 outdoor).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/SceneData.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSystem.h"
#include "state/GameDataScript.h"
#include "state/StateFixture.h"
#include "support/TestScene.h"
#include "world/DayNightCycle.h"

namespace testing_world {

// The cycle's objects; `cycleFields` adds to or replaces the cycle's own fields.
inline std::vector<testsupport::SceneObject> CycleScene(const testsupport::Json& cycleFields = testsupport::Json::object()) {
  using testsupport::Json;
  using testsupport::SceneObject;
  Json cycle = {{"mainPPVolume", "MainPP#PostProcessVolume"},
                {"sunLight", "1A_DayNightCycle/SunPivot/Sun#Light"},
                {"moonLight", "1A_DayNightCycle/Moon#Light"},
                {"areaSettings",
                 {{{"name", "Indoors"}, {"ambientDayColor", {0.3, 0.3, 0.3, 1}}, {"ambientNightColor", {0.1, 0.1, 0.1, 1}}},
                  {{"name", "Area 1"},
                   {"fogDayColor", {0.7, 0.6, 0.5, 1}},
                   {"fogNightColor", {0.1, 0.1, 0.2, 1}},
                   {"environmentParticles", "Dust1#ParticleEmitter"}},
                  {{"name", "Area 2"},
                   {"temperatureDay", 5},
                   {"temperatureNight", 5},
                   {"bloomMaxValue", 3.5},
                   {"environmentParticles", "Dust2#ParticleEmitter"}}}}};
  cycle.update(cycleFields);
  return {SceneObject("MainPP").With("PostProcessVolume",
                                     {{"vignette", {{"active", true}}}, {"bloom", {{"active", true}}}}),
          SceneObject("1A_DayNightCycle")
              .With("DayNightCycle", cycle)
              .Child(SceneObject("SunPivot").Child(SceneObject("Sun").With("Light", {{"lightType", 1}})))
              .Child(SceneObject("Moon").With("Light", {{"lightType", 1}, {"intensity", 0.3}})),
          SceneObject("Dust1").With("ParticleEmitter", {{"playOnAwake", false}}),
          SceneObject("Dust2").With("ParticleEmitter", {{"playOnAwake", false}})};
}

class WorldTest : public testing_state::StateTest {
 protected:
  // The bundled project's layers and tags, with the fixture's pass phrase.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(platform::LoadProjectFile(std::string(HC_SOURCE_ASSETS) + "/project.json", error)) << error;
    testing_state::StateTest::SetUp();
  }
  // Loads the cycle with `env` stored as the environment string (none: a fresh
  // game) and runs its first frame at time scale 0, so the loaded time stays exact.
  game::DayNightCycle* loadCycle(const char* env = nullptr,
                                 const std::vector<testsupport::SceneObject>& objects = CycleScene()) {
    if (env) game::GameDataScript::SaveCurrentEnvironment(env);
    platform::LoadResult r = testsupport::LoadObjects(objects, "cycle");
    EXPECT_TRUE(r.ok) << r.error;
    if (!r.ok) return nullptr;
    roots = r.roots;
    platform::Time::setTimeScale(0);
    engine->Frame();
    platform::Time::setTimeScale(1);
    return game::DayNightCycle::instance.get();
  }
  // Destroys what loadCycle built.
  void unload() {
    for (platform::GameObject* go : roots) platform::Destroy(*go);
    roots.clear();
    engine->Frame();
  }
  std::vector<platform::GameObject*> roots;
  platform::Light* sun() { return platform::GameObject::Find("1A_DayNightCycle/SunPivot/Sun")->GetComponent<platform::Light>(); }
  platform::Light* moon() { return platform::GameObject::Find("1A_DayNightCycle/Moon")->GetComponent<platform::Light>(); }
  platform::PostProcessVolume* mainPP() {
    return platform::GameObject::Find("MainPP")->GetComponent<platform::PostProcessVolume>();
  }
  static platform::RenderSettingsState& render() { return platform::RenderSettings::current(); }
};

}  // namespace testing_world
