// Post-processing volumes: which volume is in force after each switch, the
// main volume's values and tweens, pause exposures, frame rate and pipeline.
#include "world/PostProcessingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSystem.h"
#include "support/GameTest.h"
#include "support/TestScene.h"

namespace {

using namespace platform;
using game::PostProcessingManager;
using testsupport::Json;
using testsupport::LoadObjects;
using testsupport::SceneObject;

// The manager with its five volumes, all off but the head-hit one; the main
// volume's colour adjustments give the defaults.
std::vector<SceneObject> PPScene() {
  // Without a third argument the component gets an empty field object, so the volume keeps its own
  // default values.
  auto volume = [](const char* name, bool active, Json fields = Json::object()) {
    return SceneObject(name).Active(active).With("PostProcessVolume", std::move(fields));
  };
  // The manager finds its volumes by path, so a renamed child must be renamed here and in the name
  // lists of state() and set() as well.
  return {SceneObject("0A_PPmanager")
              .With("PostProcessingManager", {{"PPVolumeMain", "0A_PPmanager/Main"},
                                              {"PPVolumeScope", "0A_PPmanager/Scope"},
                                              {"PPVolumeHeadless", "0A_PPmanager/Headless"},
                                              {"PPVolumeHeadHit", "0A_PPmanager/HeadHit"},
                                              {"PPVolumeNightVision", "0A_PPmanager/NightVision"}})
              .Child(volume("Main", false,
                            {{"colorAdjustments", {{"active", true}, {"postExposure", 0.4}, {"contrast", 25}}}}))
              .Child(volume("Scope", false))
              .Child(volume("Headless", false))
              .Child(volume("HeadHit", true))
              .Child(volume("NightVision", false))};
}

// SetUp loads the scene but runs no frame, so a test's own RunSeconds calls are what use up the
// manager's start delay.
class PostProcessingManagerTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    LoadResult r = LoadObjects(PPScene(), "pp");
    ASSERT_TRUE(r.ok) << r.error;
    pp = r.roots[0]->GetComponent<PostProcessingManager>();
  }
  // Main, scope, headless, night vision: "1" for an active volume.
  std::string state() {
    // The string's positions follow this name order, so "0101" means scope and night vision are
    // on. HeadHit is left out.
    std::string s;
    for (const char* n : {"Main", "Scope", "Headless", "NightVision"})
      s += GameObject::Find("0A_PPmanager")->transform().Find(n)->gameObject().activeSelf() ? '1' : '0';
    return s;
  }
  // Switches the objects directly rather than through the manager, so a test can begin from any
  // mix, even "1111". The string needs four characters in the order state() uses.
  void set(const std::string& s) {
    const char* names[] = {"Main", "Scope", "Headless", "NightVision"};
    for (int i = 0; i < 4; ++i)
      GameObject::Find("0A_PPmanager")->transform().Find(names[i])->gameObject().SetActive(s[static_cast<size_t>(i)] == '1');
  }
  Engine engine;
  PostProcessingManager* pp = nullptr;
};

TEST_F(PostProcessingManagerTest, CreationReadsTheMainDefaultsAndSetsTheFrameRate) {
  // SetUp's manager already exists, so vsync is turned back on here; reading 0 below then shows
  // that creating the second manager cleared it.
  Application::setVSyncCount(1);
  LoadResult r = LoadObjects(PPScene(), "pp2");
  ASSERT_TRUE(r.ok) << r.error;
  // Taken from this load's own roots, because a lookup by name could find the first scene's
  // object, which has the same name.
  auto* second = r.roots[0]->GetComponent<PostProcessingManager>();
  ASSERT_NE(second->mainPPVolume.get(), nullptr);
  EXPECT_FLOAT_EQ(second->GetDefaultExposure(), 0.4f);
  EXPECT_FLOAT_EQ(second->GetDefaultContrast(), 25);
  EXPECT_EQ(Application::vSyncCount(), 0);
  EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(PostProcessingManagerTest, MainComesOnAfterTheStartDelayUnlessHeadless) {
  // The two checks bracket the delay: main is still off at 0.25 s and on by 0.35 s.
  engine.RunSeconds(0.25f);
  EXPECT_EQ(state(), "0000");
  engine.RunSeconds(0.1f);
  EXPECT_EQ(state(), "1000");
}

TEST_F(PostProcessingManagerTest, TheStartDelayLeavesTheHeadlessLookAlone) {
  set("0010");
  // Well past the 0.35 s by which main would otherwise have come on.
  engine.RunSeconds(0.5f);
  EXPECT_EQ(state(), "0010");
}

// From a state, one switch, the state after (main, scope, headless, night vision).
TEST_F(PostProcessingManagerTest, VolumeSwitchesExcludeOneAnother) {
  enum Op { Main, Scope, BlackWhite, NightOn, NightOff, AllOff };
  struct Case {
    const char* from;
    Op op;
    const char* to;
  } cases[] = {
      {"0000", Main, "1000"},       {"0100", Main, "1000"},       {"0010", Main, "1000"},
      {"0101", Main, "0001"},       {"1000", Scope, "0100"},      {"0010", Scope, "0100"},
      {"1000", BlackWhite, "0010"}, {"0100", BlackWhite, "0010"}, {"1000", NightOn, "0001"},
      {"0100", NightOn, "0101"},    {"0101", NightOff, "0100"},   {"0011", NightOff, "0010"},
      {"0001", NightOff, "1000"},   {"1111", AllOff, "0000"},     {"0001", Scope, "0101"},
  };
  // Night vision keeps main off but can share with scope: from "0101", Main gives "0001", while
  // Scope from "0001" gives "0101". Turning night vision off brings main back only when neither
  // scope nor headless is on, so "0001" gives "1000" but "0101" gives "0100". One manager serves
  // every row, and set() rewrites all four volumes first.
  for (const Case& c : cases) {
    // The operation prints as its enum number, so "0101 op 4" is the NightOff row.
    SCOPED_TRACE(std::string(c.from) + " op " + std::to_string(c.op));
    set(c.from);
    switch (c.op) {
      case Main: pp->EnableMainPP(); break;
      case Scope: pp->EnableScopePP(); break;
      case BlackWhite: pp->EnableMainBlackWhite(); break;
      case NightOn: pp->EnableNightVision(true); break;
      case NightOff: pp->EnableNightVision(false); break;
      case AllOff: pp->DisableAllPP(); break;
    }
    EXPECT_EQ(state(), c.to);
  }
  // The scene starts HeadHit active and set() never touches it, so the manager itself must have
  // turned it off.
  EXPECT_FALSE(GameObject::Find("0A_PPmanager")->transform().Find("HeadHit")->gameObject().activeSelf());
}

TEST_F(PostProcessingManagerTest, AllOffKeepsMainScopeAndNightVisionFromComingOn) {
  pp->allPP_OFF = true;
  set("0010");
  // Even with the flag set, this call still clears the headless volume: "0010" becomes "0000".
  pp->EnableMainPP();
  EXPECT_EQ(state(), "0000");
  pp->EnableScopePP();
  pp->EnableNightVision(true);
  EXPECT_EQ(state(), "0000");
  // The black and white look ignores the flag and comes on.
  pp->EnableMainBlackWhite();
  EXPECT_EQ(state(), "0010");
}

TEST_F(PostProcessingManagerTest, PauseDimsTheMainVolumeLessAtNightAndUnpauseRestoresTheDefault) {
  PostProcessVolume* main = pp->mainPPVolume.get();
  // The second argument selects night, which dims to -0.5 instead of -1.3.
  pp->SetPauseColors(true, true);
  EXPECT_FLOAT_EQ(main->colorAdjustments.postExposure, -0.5f);
  pp->SetPauseColors(true, false);
  EXPECT_FLOAT_EQ(main->colorAdjustments.postExposure, -1.3f);
  // Goes back to 0.4, the exposure the scene gave the main volume.
  pp->SetPauseColors(false, false);
  EXPECT_FLOAT_EQ(main->colorAdjustments.postExposure, 0.4f);
}

TEST_F(PostProcessingManagerTest, TweensReturnToTheDefaultsAndAnAberrationToZeroSwitchesItOff) {
  PostProcessVolume* main = pp->mainPPVolume.get();
  // Exposure and contrast take a start value and a duration and end at the scene's defaults, 0.4
  // and 25. Hue shift and aberration also take an end value.
  pp->SetExposureFrom(3, 1);
  pp->SetContrastFrom(80, 1);
  pp->SetMainHueShiftFrom(0, 44, 0.5f);
  pp->EnableMainChromaticAberation(true);
  pp->SetChromaticAberationFrom(1, 0, 1);
  // Halfway through the one-second tweens exposure need only lie between 0.4 and 3, so the easing
  // curve is left open.
  engine.RunSeconds(0.5f);
  EXPECT_GT(main->colorAdjustments.postExposure, 0.4f);
  EXPECT_LT(main->colorAdjustments.postExposure, 3);
  EXPECT_TRUE(main->chromaticAberration.active);
  // Brings the total to 1.1 s, just past the longest tween.
  engine.RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(main->colorAdjustments.postExposure, 0.4f);
  EXPECT_FLOAT_EQ(main->colorAdjustments.contrast, 25);
  EXPECT_FLOAT_EQ(main->colorAdjustments.hueShift, 44);
  EXPECT_FLOAT_EQ(main->chromaticAberration.intensity, 0);
  EXPECT_FALSE(main->chromaticAberration.active);
  // The tween to zero switched the effect off, so it is turned on again; ending at 1 must leave it
  // active.
  pp->EnableMainChromaticAberation(true);
  pp->SetChromaticAberationFrom(0, 1, 0.5f);
  engine.RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(main->chromaticAberration.intensity, 1);
  EXPECT_TRUE(main->chromaticAberration.active);
  // These setters act at once, so no frame is run before the checks.
  pp->EnableMainMotionBlur(true);
  pp->SetMainMotionBlur(0.7f);
  pp->SetMainColorSaturation(-20);
  EXPECT_TRUE(main->motionBlur.active);
  EXPECT_FLOAT_EQ(main->motionBlur.intensity, 0.7f);
  EXPECT_FLOAT_EQ(main->colorAdjustments.saturation, -20);
}

TEST_F(PostProcessingManagerTest, RenderScaleAndShadowDistanceReachThePipeline) {
  pp->SetRenderScale(0.6f);
  pp->SetShadowDistance(40);
  // Read from the current pipeline rather than the manager, to show that the value really arrived
  // there.
  EXPECT_FLOAT_EQ(RenderPipeline::current().renderScale, 0.6f);
  EXPECT_FLOAT_EQ(pp->GetShadowDistance(), 40);
  EXPECT_FLOAT_EQ(PostProcessingManager::urpAsset().renderScale, pp->GetRenderScale());
}

}  // namespace
