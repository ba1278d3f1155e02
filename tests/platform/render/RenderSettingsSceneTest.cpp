// Render settings belong to the loaded scene: a scene file sets them before its
// objects wake, a bad block fails the load and changes nothing, and a single
// scene load starts from the defaults so nothing set at run time carries over.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneData.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "support/EngineTest.h"

namespace platform {
namespace {

// Reads the fog density when it wakes, to show the scene's settings come first.
class FogReader : public Component {
  HC_COMPONENT(FogReader, Component)
  float seen = -1;
  void Awake() override { seen = RenderSettings::current().fogDensity; }
};
HC_REGISTER_COMPONENT(FogReader)

constexpr const char* kScene = R"({"renderSettings": {"fog": true, "fogDensity": 0.02, "fogColor": [0.1, 0.2, 0.3, 1],
  "ambientMode": 1, "skybox": "Night_Sky"}, "objects": [{"name": "Reader", "components": [{"type": "FogReader"}]}]})";

class RenderSettingsSceneTest : public testsupport::EngineTest {
 protected:
  RenderSettingsSceneTest() { RenderSystem::current().AddMaterial("Night_Sky"); }
  Engine engine;
};

TEST_F(RenderSettingsSceneTest, ASceneSetsItsRenderSettingsBeforeItsObjectsWake) {
  LoadResult r = LoadSceneText(kScene, "night.json");
  ASSERT_TRUE(r.ok) << r.error;
  const RenderSettingsState& s = RenderSettings::current();
  EXPECT_TRUE(s.fog);
  EXPECT_FLOAT_EQ(s.fogDensity, 0.02f);
  EXPECT_EQ(s.fogColor, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(s.ambientMode, AmbientMode::Trilight);
  ASSERT_NE(s.skybox.get(), nullptr);
  EXPECT_EQ(s.skybox->name(), "Night_Sky");
  EXPECT_FLOAT_EQ(r.roots[0]->GetComponent<FogReader>()->seen, 0.02f);
}

TEST_F(RenderSettingsSceneTest, ABadBlockFailsTheLoadAndLeavesTheSettings) {
  struct Case {
    const char* block;
    const char* error;
  } cases[] = {{R"({"fogDensty": 0.5})", "unknown"},
               {R"({"fogDensity": "thick"})", "fogDensity"},
               {R"({"skybox": "No_Such_Sky"})", "skybox"},
               {R"([1, 2])", "renderSettings"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    RenderSettings::current().fogDensity = 0.007f;
    LoadResult r = LoadSceneText(std::string(R"({"renderSettings": )") + c.block +
                                     R"(, "objects": [{"name": "X"}]})",
                                 "bad.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.007f);
  }
  // A failure among the objects puts the settings in force before back.
  LoadResult r = LoadSceneText(R"({"renderSettings": {"fogDensity": 0.9}, "objects": [{"name": "X",
    "components": [{"type": "NoSuchType"}]}]})", "bad.json");
  EXPECT_FALSE(r.ok);
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.007f);
}

TEST_F(RenderSettingsSceneTest, ASingleLoadStartsFromTheDefaultsAndAnAdditiveOneKeepsThem) {
  engine.scenes().setBuildList({"scenes/A.json", "scenes/B.json"});
  engine.scenes().setBuilder([](int index) {
    if (index == 1) return LoadSceneText(R"({"objects": [{"name": "B"}]})", "B.json").ok;
    return LoadSceneText(kScene, "A.json").ok;
  });
  SceneManager::LoadScene(0);
  engine.Frame();
  RenderSettings::current().fogDensity = 0.4f;  // a look written at run time
  SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.4f);
  SceneManager::LoadScene(1);
  engine.Frame();
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, RenderSettingsState{}.fogDensity);
  EXPECT_EQ(RenderSettings::current().skybox.get(), nullptr);
  SceneManager::LoadScene(0);
  engine.Frame();
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.02f);
}

}  // namespace
}  // namespace platform
