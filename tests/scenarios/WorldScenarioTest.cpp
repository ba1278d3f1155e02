// The bundled game scene's world: the clock passes dusk (sun and moon, street
// lamps, the neon sign), a player-side body walks into the workshop and out
// again (indoor lighting, the relight, the workshop robot woken and put back to
// sleep), the level tools are in place, and the save point stores the environment that a reload reads back.
#include <gtest/gtest.h>

#include <filesystem>

#include "enemies/AI_MainControl.h"
#include "platform/base/NumberText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/fx/LineRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Files.h"
#include "scenarios/GameSceneFixture.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"
#include "state/SavePoints.h"
#include "world/AreaTriggers.h"
#include "world/DayNightCycle.h"
#include "world/LevelTools.h"
#include "world/NightLights.h"

namespace {

using namespace platform;
using namespace game;

void SetLayerInTree(GameObject& go, int layer) {
  go.setLayer(layer);
  for (int i = 0; i < go.transform().childCount(); ++i) SetLayerInTree(go.transform().GetChild(i)->gameObject(), layer);
}

class WorldScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  WorldScenarioTest() : GameSceneTest("hc-world-scenario") {}
  // Walks the body in a straight line at 3 m/s, one step per frame.
  void walk(GameObject& body, Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    const int steps = static_cast<int>(d.magnitude() / (3.0f * engine->frameTime())) + 1;
    for (int i = 1; i <= steps; ++i) {
      body.transform().setPosition(from + d * (static_cast<float>(i) / static_cast<float>(steps)));
      engine->Frame();
    }
  }
  static GameObject* find(const std::string& path) { return GameObject::Find(path); }
  static bool active(const std::string& path) {
    // Find sees active objects only; a sleeping object is reached through its
    // parent, a sleeping robot (a top-level object) among the scene's roots.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      for (GameObject* root : Engine::current().rootObjects())
        if (root->name() == path) return root->activeSelf();
      return false;
    }
    GameObject* parent = find(path.substr(0, slash));
    Transform* t = parent ? parent->transform().Find(path.substr(slash + 1)) : nullptr;
    return t && t->gameObject().activeSelf();
  }
};

TEST_F(WorldScenarioTest, DuskTheWorkshopAndTheSavedEnvironment) {
  SceneManager::LoadScene(1);
  engine->RunFrames(2);  // loaded at the end of the first, started in the second
  DayNightCycle* cycle = DayNightCycle::instance.get();
  ASSERT_NE(cycle, nullptr);
  EXPECT_TRUE(Log::Contains("GetCurrentEnvironment "));
  EXPECT_EQ(cycle->currentArea, 1);
  EXPECT_FALSE(cycle->isNightTime);
  const float start = Time::time();
  auto* sun = find("1A_DayNightCycle/SunPivot/Sun")->GetComponent<Light>();
  auto* moon = find("1A_DayNightCycle/Moon")->GetComponent<Light>();
  PostProcessVolume* mainPP = cycle->mainPPVolume.get();
  ASSERT_NE(mainPP, nullptr);
  Material* sign = RenderSystem::current().FindMaterial("Sign_Neon");
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sun->enabled());
  EXPECT_FALSE(active("Area_StreetLights/StreetLamps/Lamp01"));
  EXPECT_TRUE(active("Area_StreetLights/BeaconLamps/MastBeacon"));

  // Dusk: the street lamps come on after their short delay, the sign fades up.
  while (!cycle->isNightTime && Time::time() - start < 20) engine->Frame();
  ASSERT_TRUE(cycle->isNightTime);
  const float dusk = Time::time();
  EXPECT_GT(cycle->timeOfDay, 18);
  engine->Frame();
  EXPECT_FALSE(sun->enabled());
  EXPECT_TRUE(moon->enabled());
  float lampsOn = -1;
  while (Time::time() - dusk < 4.05f) {
    engine->Frame();
    if (lampsOn < 0 && active("Area_StreetLights/StreetLamps/Lamp01")) lampsOn = Time::time() - dusk;
  }
  EXPECT_GE(lampsOn, 0.3f);
  EXPECT_LE(lampsOn, 1.45f);
  EXPECT_EQ(sign->GetColor("_EmissionColor"), Color(0.6f, 0.6f, 0.6f, 0.6f));
  // The workshop's robot has slept since 6 s after the start.
  ASSERT_GT(Time::time() - start, 6.1f);
  EXPECT_FALSE(active("WorkshopRobot"));
  EXPECT_FALSE(active("YardRobot"));

  // A body on the player's side walks into the workshop.
  // A body on the player's side, sent to the workshop door by the teleport tool.
  GameObject* body = InstantiateTemplate("RobotBody", {0, 0, -10}, Quaternion::identity());
  ASSERT_NE(body, nullptr);
  SetLayerInTree(*body, game::layer::PlayerBody);
  body->setTag("Player");
  GameObject* teleport = find("Area_LevelTools/TeleportPoints");
  ASSERT_NE(teleport, nullptr);
  teleport->GetComponent<AToolTeleportToArea>()->player = &body->transform();
  teleport->SendMessage("GotoArea", 0);
  engine->Frame();
  EXPECT_EQ(body->transform().position(), Vector3(-40, 0, -20));
  EXPECT_EQ(find("Area_LevelTools/HologramTesseract")->GetComponentsInChildren<LineRenderer>().size(), 4u);
  walk(*body, {-40, 0, -20}, {-40, 0, -40});
  EXPECT_TRUE(cycle->isIndoors);
  EXPECT_TRUE(active("WorkshopRobot"));
  EXPECT_TRUE(active("Area_Workshop/Lamps/CeilingLamp01"));
  EXPECT_FALSE(active("Area_StreetLights/StreetLamps/Lamp01"));  // lamp groups are off indoors
  engine->RunSeconds(3);
  EXPECT_NEAR(cycle->ambientTemperature, 20, 0.01f);
  EXPECT_NEAR(mainPP->vignette.intensity, 0.3f, 1e-3);
  EXPECT_FALSE(sun->enabled());
  EXPECT_FALSE(moon->enabled());

  // And out: two real seconds of relight from the first outdoor frame.
  Log::Clear();
  float firstOutdoor = -1;
  const Vector3 inside = body->transform().position();
  const Vector3 outside{-40, 0, -20};
  const Vector3 d = outside - inside;
  for (int i = 1; i <= 60 && firstOutdoor < 0; ++i) {
    body->transform().setPosition(inside + d * (static_cast<float>(i) / 60));
    engine->Frame();
    if (!cycle->isIndoors) firstOutdoor = Time::realtimeSinceStartup();
  }
  ASSERT_GE(firstOutdoor, 0);
  const float leftAt = Time::realtimeSinceStartup();
  while (!Log::Contains(">>> UpdateCurrentLightingFast END") && Time::realtimeSinceStartup() - leftAt < 3) engine->Frame();
  EXPECT_NEAR(Time::realtimeSinceStartup() - firstOutdoor, 2, 2.5f * engine->frameTime());
  const TypeInfo* brain = TypeRegistry::Find("AI_MainControl");
  if (brain && brain->findHandler("ResetFlagsToIdle")) {
    EXPECT_TRUE(Log::Contains("Agent ResetFlagsToIdle"));  // once the robot's brain takes the reset
  }
  EXPECT_TRUE(active("WorkshopRobot"));
  engine->RunSeconds(20 - (Time::realtimeSinceStartup() - leftAt) - 0.2f);
  EXPECT_TRUE(active("WorkshopRobot"));
  engine->RunSeconds(0.4f);
  EXPECT_FALSE(active("WorkshopRobot"));

  // The save point stores the area and the time of day.
  auto* manager = FindObjectOfType<SavePointManager>();
  ASSERT_NE(manager, nullptr);
  const float pointX = manager->savaPoints[0]->transform().position().x;
  walk(*body, {pointX - 6, 0, 0}, {pointX + 6, 0, 0});
  const std::string env = GameDataScript::playerData.GetString("EnvSettings");
  ASSERT_EQ(env.rfind("1,", 0), 0u) << env;
  float savedTime = 0;
  ASSERT_TRUE(base::TryParseFloat(env.substr(2), savedTime)) << env;
  EXPECT_EQ(base::FormatFloat(savedTime), env.substr(2));  // no space, the shortest round-trip form
  std::string saved;
  const std::string saveFile = GameFileManager::Instance().GetMainSaveFile();
  ASSERT_TRUE(DESEncryption().TryDecrypt(File::ReadAllText(saveFile).value_or(""),
                                         ProjectSettings::current().getString("keyWord", ""), saved));
  EXPECT_NE(saved.find("EnvSettings|" + env), std::string::npos);

  // Reloading that save reads it back, with the scene's own sky and fog rather
  // than a look written at run time.
  Log::Clear();
  RenderSettings::current().fogDensity = 0.5f;
  RenderSettings::current().skybox = nullptr;
  GameDataScript::ReloadLastSavePoint();
  engine->RunSeconds(1);
  ASSERT_NE(RenderSettings::current().skybox.get(), nullptr);
  EXPECT_EQ(RenderSettings::current().skybox->name(), "Demo_Skybox");
  EXPECT_LT(RenderSettings::current().fogDensity, 0.02f);
  EXPECT_TRUE(Log::Contains("GetCurrentEnvironment " + env));
  cycle = DayNightCycle::instance.get();
  ASSERT_NE(cycle, nullptr);
  EXPECT_EQ(cycle->currentArea, 1);
  for (auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
