// Lamp groups and signs at nightfall, daybreak and indoors.
#include "world/NightLights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "support/TestScene.h"
#include "world/WorldFixture.h"

namespace {

using namespace platform;
using game::DayNightCycle;
using game::NightEmission;
using game::NightLight;
using testsupport::Json;
using testsupport::LoadObjects;
using testsupport::SceneObject;

// Three lamp groups: randomised, immediate and all-day; and a sign material.
std::vector<SceneObject> LampsScene() {
  // The lamp is named by its full path, so that the groups, which all have a child called "Lamp",
  // do not switch each other's.
  auto group = [](const std::string& name, Json fields) {
    fields["lightObjects"] = {name + "/Lamp"};
    return SceneObject(name).With("NightLight", fields).Child(SceneObject("Lamp"));
  };
  // The first group sets nothing and so shows the defaults, which include the random delay.
  return {group("Random", Json::object()), group("Instant", {{"randomizer", false}}),
          group("AllDay", {{"alldayLights", true}}),
          SceneObject("Signs").With("NightEmission", {{"signsMaterial", "Test_Signs"}})};
}

// Runs lamps and signs against a real day cycle, started at an hour chosen so that dusk or dawn
// comes soon.
class NightLightsTest : public testing_world::WorldTest {
 protected:
  // The cycle just before dusk (18:00 comes after `toDusk` seconds of play).
  void load(float toDusk) {
    // White at first, so a dark sign after loading proves that the component has set the colour
    // itself.
    RenderSystem::current().AddMaterial("Test_Signs").SetColor("_EmissionColor", Color(1, 1, 1, 1));
    // One second of play is half an hour on the clock: one second before dusk is 18 - 1 / 2 =
    // 17.5.
    const float hour = 18 - toDusk / 2;
    std::string env = "1," + std::to_string(hour);
    ASSERT_NE(loadCycle(env.c_str()), nullptr);
    LoadResult r = LoadObjects(LampsScene(), "lamps");
    ASSERT_TRUE(r.ok) << r.error;
    engine->Frame();
  }
  // Goes through the parent's transform, so that a lamp can be read while it is switched off.
  bool lampOn(const char* group) { return GameObject::Find(group)->transform().Find("Lamp")->gameObject().activeSelf(); }
  NightLight* group(const char* name) { return GameObject::Find(name)->GetComponent<NightLight>(); }
  Color emission() { return RenderSystem::current().FindMaterial("Test_Signs")->GetColor("_EmissionColor"); }
  DayNightCycle* cycle() { return DayNightCycle::instance.get(); }
  // Runs until the cycle turns night.
  void runToNight() {
    while (!cycle()->isNightTime) engine->Frame();
  }
};

TEST_F(NightLightsTest, AtNightfallEachGroupSwitchesOnAfterItsDelay) {
  // The delay is random, so several seeds are tried. Each round ends by removing its objects,
  // because the next one loads others under the same names.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    load(1);
    EXPECT_FALSE(lampOn("Random"));
    EXPECT_FALSE(lampOn("Instant"));
    EXPECT_TRUE(lampOn("AllDay"));
    runToNight();
    const float dusk = Time::time();
    engine->Frame();  // the groups see the night
    EXPECT_TRUE(group("Random")->isLightsON);  // decided at once
    engine->Frame();
    EXPECT_TRUE(lampOn("Instant"));
    // Stays at -1 until the lamp is first seen on, so a lamp that stays dark fails the lower limit
    // below.
    float lit = -1;
    while (Time::time() - dusk < 2) {
      engine->Frame();
      if (lit < 0 && lampOn("Random")) lit = Time::time() - dusk;
    }
    EXPECT_GE(lit, 0.3f);
    // The delay lies between 0.3 and 1.4 s. The three extra frames allow for the time until the
    // group sees the night and the test sees the lamp.
    EXPECT_LE(lit, 1.4f + 3 * engine->frameTime());
    unload();
    for (const char* n : {"Random", "Instant", "AllDay", "Signs"}) Destroy(*GameObject::Find(n));
    engine->Frame();
  }
}

TEST_F(NightLightsTest, IndoorsEveryGroupGoesOffAndOutsideTheyReturn) {
  load(1);
  runToNight();
  // Longer than the longest delay of 1.4 s, so the random group is on as well.
  engine->RunSeconds(2);
  ASSERT_TRUE(lampOn("Random"));
  cycle()->isIndoors = true;
  engine->Frame();
  // Going indoors has no delay, and it overrules the all-day lamps too.
  EXPECT_FALSE(lampOn("Random"));
  EXPECT_FALSE(lampOn("Instant"));
  EXPECT_FALSE(lampOn("AllDay"));
  cycle()->isIndoors = false;
  engine->Frame();
  EXPECT_TRUE(lampOn("AllDay"));
  EXPECT_FALSE(lampOn("Random"));  // night lamps take the delayed path
  engine->RunSeconds(1.5f);
  EXPECT_TRUE(lampOn("Random"));
}

// Going indoors while a nightfall switch-on is still pending must not light
// the lamps inside a moment later.
TEST_F(NightLightsTest, APendingSwitchOnIsCancelledIndoors) {
  load(1);
  runToNight();
  engine->Frame();
  // Catches the moment between decision and light: the flag is set while the lamp still waits for
  // its delay.
  ASSERT_TRUE(group("Random")->isLightsON);
  ASSERT_FALSE(lampOn("Random"));
  cycle()->isIndoors = true;
  // Outlasts the delay, so a switch-on that was not cancelled would have happened by now.
  engine->RunSeconds(2);
  EXPECT_FALSE(lampOn("Random"));
  EXPECT_FALSE(group("Random")->isLightsON);
}

// Starting just before dawn: the lamps decided on at nightfall and off at
// daybreak end off, whatever the two random delays were.
TEST_F(NightLightsTest, AtDaybreakTheGroupsSwitchOffAfterTheirDelay) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    // 0.05 h before six is 0.1 s of play, less than the shortest delay of 0.3 s. Day breaks while
    // the switch-on is still pending, so both delays run at the same time.
    ASSERT_NE(loadCycle("1,5.95"), nullptr);
    RenderSystem::current().AddMaterial("Test_Signs");
    LoadResult r = LoadObjects(LampsScene(), "lamps");
    ASSERT_TRUE(r.ok) << r.error;
    engine->RunFrames(2);
    EXPECT_TRUE(lampOn("Instant"));
    EXPECT_TRUE(group("Random")->isLightsON);
    while (cycle()->isNightTime) engine->Frame();
    engine->RunFrames(3);
    EXPECT_FALSE(lampOn("Instant"));
    EXPECT_FALSE(group("Random")->isLightsON);
    // Longer than either delay, whichever of them ends last.
    engine->RunSeconds(3);
    EXPECT_FALSE(lampOn("Random"));
    EXPECT_TRUE(lampOn("AllDay"));
    unload();
    for (GameObject* go : r.roots) Destroy(*go);
    engine->Frame();
  }
}

TEST_F(NightLightsTest, SignsReachTheNightColourFourSecondsAfterDusk) {
  load(1);
  EXPECT_EQ(emission(), Color(0, 0, 0, 1));
  runToNight();
  engine->RunSeconds(2);
  const Color half = emission();
  // Two of the four seconds give about half of 0.6, so 0.3 with some room on both sides.
  EXPECT_GT(half.r, 0.2f);
  EXPECT_LT(half.r, 0.4f);
  engine->RunSeconds(2.1f);
  EXPECT_EQ(emission(), Color(0.6f, 0.6f, 0.6f, 0.6f));
  EXPECT_TRUE(GameObject::Find("Signs")->GetComponent<NightEmission>()->isEmissionOn);
}

TEST_F(NightLightsTest, SignsGoDarkFourSecondsAfterDaybreak) {
  ASSERT_NE(loadCycle("1,3.9"), nullptr);
  RenderSystem::current().AddMaterial("Test_Signs");
  LoadResult r = LoadObjects(LampsScene(), "lamps");
  ASSERT_TRUE(r.ok) << r.error;
  // The clock reaches 3.9 + 4.1 / 2 = 5.95, still night, with the 4 s fade just finished.
  engine->RunSeconds(4.1f);
  EXPECT_EQ(emission(), Color(0.6f, 0.6f, 0.6f, 0.6f));
  while (cycle()->isNightTime) engine->Frame();
  engine->RunSeconds(4.1f);
  EXPECT_EQ(emission(), Color(0, 0, 0, 1));
}

TEST_F(NightLightsTest, AMissingSignMaterialIsReported) {
  ASSERT_NE(loadCycle("1,12"), nullptr);
  LoadResult r = LoadObjects({SceneObject("Signs").With("NightEmission", {{"signsMaterial", "Nope"}})}, "s");
  ASSERT_TRUE(r.ok) << r.error;
  engine->RunSeconds(0.5f);
  // Many frames pass in half a second, so a count of one shows that the error is not repeated on
  // each of them.
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  EXPECT_TRUE(Log::Contains("no material named \"Nope\""));
}

}  // namespace
