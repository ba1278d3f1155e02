// The world clock: night and wrap, the saved environment string and its bad
// forms, vignette and bloom targets, temperatures, indoor lighting and the
// fast relight after leaving a building.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEmitter.h"
#include "terminal/PlayerStatsManager.h"
#include "world/WorldFixture.h"

namespace {

using namespace platform;
using game::DayNightCycle;
using game::GameDataScript;

class DayNightCycleTest : public testing_world::WorldTest {
 protected:
  ParticleEmitter* dust(int area) {
    return GameObject::Find("Dust" + std::to_string(area))->GetComponent<ParticleEmitter>();
  }
  int linesWith(const std::string& text) {
    int n = 0;
    for (const auto& l : Log::Lines())
      if (l.text == text) ++n;
    return n;
  }
};

TEST_F(DayNightCycleTest, NightIsAfterEighteenAndBeforeSix) {
  struct Case {
    const char* env;
    float time;
    bool night;
  } cases[] = {{"1,5.99", 5.99f, true},  {"1,6", 6, false},      {"1,12", 12, false}, {"1,18", 18, false},
               {"1,18.01", 18.01f, true}, {"1,0", 0, true},      {"1, 23.5", 23.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    DayNightCycle* cycle = loadCycle(c.env);
    ASSERT_NE(cycle, nullptr);
    EXPECT_FLOAT_EQ(cycle->timeOfDay, c.time);
    EXPECT_EQ(cycle->isNightTime, c.night);
    EXPECT_EQ(sun()->enabled(), !c.night);
    EXPECT_EQ(moon()->enabled(), c.night);
    EXPECT_EQ(sun()->intensity, c.night ? 0 : 1);
    unload();
  }
}

TEST_F(DayNightCycleTest, ClockRunsAnHourPerTimeScaleAndWrapsAtMidnight) {
  DayNightCycle* cycle = loadCycle("1,23.995");
  ASSERT_NE(cycle, nullptr);
  engine->Frame();  // 1/60 s at 2 s an hour: 1/120 h, past midnight
  EXPECT_NEAR(cycle->timeOfDay, 0.00333f, 1e-4);
  engine->RunSeconds(2);
  EXPECT_NEAR(cycle->timeOfDay, 1.00333f, 1e-3);  // one hour on
  // The pivot carries the sun round once a day.
  Transform* pivot = sun()->transform().parent();
  EXPECT_NEAR(pivot->localEulerAngles().y, 88, 1e-2);
}

TEST_F(DayNightCycleTest, AFreshGameStartsInAreaOneAtSixByDay) {
  DayNightCycle* cycle = loadCycle();
  ASSERT_NE(cycle, nullptr);
  EXPECT_TRUE(Log::Contains("GetCurrentEnvironment "));
  EXPECT_EQ(cycle->currentArea, 1);
  EXPECT_FLOAT_EQ(cycle->timeOfDay, 6);
  EXPECT_FALSE(cycle->isNightTime);
  EXPECT_TRUE(sun()->enabled());
  EXPECT_FALSE(moon()->enabled());
  EXPECT_FLOAT_EQ(render().fogDensity, 0.003f);
  EXPECT_TRUE(cycle->isInitialized);
}

// A save from another level or a damaged one: the area must exist and the time
// must be a number, otherwise the game starts as a fresh one; times beyond the
// day are wrapped into it. Whatever was read is saved back clean.
TEST_F(DayNightCycleTest, BadSavedEnvironmentFallsBackToAreaOneAtSix) {
  struct Case {
    const char* env;
    int area;
    float time;
    const char* saved;
  } cases[] = {{"2,7.5", 2, 7.5f, "2,7.5"},   {"3,7.5", 1, 6, "1,6"},      {"-1,7.5", 1, 6, "1,6"},
               {"1,NaN", 1, 6, "1,6"},       {"2,Infinity", 1, 6, "1,6"}, {"2,-Infinity", 1, 6, "1,6"},
               {"garbage", 1, 6, "1,6"},     {"2", 1, 6, "1,6"},          {"x,3", 1, 6, "1,6"},
               {"2,30", 2, 6, "2,6"},        {"2,-1", 2, 23, "2,23"},     {"0,12", 0, 12, "0,12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    DayNightCycle* cycle = loadCycle(c.env);
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(cycle->currentArea, c.area);
    EXPECT_FLOAT_EQ(cycle->timeOfDay, c.time);
    cycle->SaveCurrentState();
    EXPECT_EQ(GameDataScript::playerData.GetString("EnvSettings"), c.saved);
    unload();
  }
}

TEST_F(DayNightCycleTest, TheMainSaveStoresTheEnvironmentFirst) {
  makeConsoles();
  DayNightCycle* cycle = loadCycle("2,7.5");
  ASSERT_NE(cycle, nullptr);
  GameDataScript::playerData.SaveString("EnvSettings", "stale");
  Time::setTimeScale(0);
  game::PlayerStatsManager::MainSaveGame(false);
  EXPECT_EQ(GameDataScript::playerData.GetString("EnvSettings"), "2,7.5");
}

TEST_F(DayNightCycleTest, VignetteAndBloomTargetsFollowTheDayFraction) {
  DayNightCycle* cycle = loadCycle("2,6");
  ASSERT_NE(cycle, nullptr);
  const float edge = 1 - 0.13f / 0.4f;  // 0.675
  struct Case {
    float p, vignette, bloom;
  } cases[] = {{0, 0.4f, 1.3f},        {edge - 0.001f, 0.4f, 1.3f}, {edge + 0.001f, 0.1296f, 1.3f},
               {0.83f, 0.068f, 1.3f},  {0.831f, 0.0676f, 3.5f},    {1, 0, 3.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    cycle->timePercentage = c.p;
    EXPECT_NEAR(cycle->OutdoorVignetteTarget(), c.vignette, 1e-4);
    EXPECT_FLOAT_EQ(cycle->OutdoorBloomTarget(), c.bloom);
  }
  // Loading at noon writes the targets straight into the main volume.
  unload();
  cycle = loadCycle("2,12");
  EXPECT_FLOAT_EQ(mainPP()->vignette.intensity, 0);
  EXPECT_FLOAT_EQ(mainPP()->bloom.intensity, 3.5f);
  EXPECT_FLOAT_EQ(cycle->bloomIntensityOutdoors, 3.5f);
}

TEST_F(DayNightCycleTest, TemperatureFollowsTheSunUnlessAMildNightOrAColdDayHolds) {
  DayNightCycle::AreaWeatherSettings a;  // 90 by day, -17 by night
  EXPECT_FLOAT_EQ(a.CalculateSimTemperature(0, 0), -17);
  EXPECT_FLOAT_EQ(a.CalculateSimTemperature(1, 1), 90);
  EXPECT_NEAR(a.CalculateSimTemperature(0.5f, 0.1f), 36.5f, 1e-4f);  // halfway from -17 to 90
  a.temperatureNight = 3;  // a mild night holds while the sun is weak
  EXPECT_FLOAT_EQ(a.CalculateSimTemperature(0.5f, 0.1f), 3);
  EXPECT_NEAR(a.CalculateSimTemperature(0.5f, 0.5f), 46.5f, 1e-4f);  // halfway from 3 to 90
  a.temperatureNight = -30;
  a.temperatureDay = 0.5f;  // a cold day holds while the sun is strong
  EXPECT_FLOAT_EQ(a.CalculateSimTemperature(0.8f, 0.95f), 0.5f);
  EXPECT_NEAR(a.CalculateSimTemperature(0.8f, 0.5f), -5.6f, 1e-4f);  // 0.8 of the way from -30 to 0.5
}

// Area 2 is 5 degrees day and night, so only the hazard moves the temperature.
TEST_F(DayNightCycleTest, HazardOverrideDrivesTheTemperatureAndTheResetReturns) {
  DayNightCycle* cycle = loadCycle("2,12");
  ASSERT_NE(cycle, nullptr);
  EXPECT_FLOAT_EQ(cycle->ambientTemperature, 5);
  cycle->AmbientTemperatureOverride(60, 4);
  engine->RunSeconds(2);
  EXPECT_GT(cycle->ambientTemperature, 25);
  EXPECT_LT(cycle->ambientTemperature, 40);
  engine->RunSeconds(2.05f);
  EXPECT_NEAR(cycle->ambientTemperature, 60, 0.5f);
  engine->RunSeconds(10);
  EXPECT_NEAR(cycle->ambientTemperature, 65, 0.1f);  // the area's 5 plus the override
  cycle->AmbientTemperatureReset(6);
  EXPECT_FLOAT_EQ(cycle->areaTempOverride, 0);
  engine->RunSeconds(3);
  EXPECT_GT(cycle->ambientTemperature, 20);
  engine->RunSeconds(3.1f);
  EXPECT_NEAR(cycle->ambientTemperature, 5, 0.5f);
  // A second override cancels the running tween instead of fighting it.
  cycle->AmbientTemperatureOverride(-40, 4);
  cycle->AmbientTemperatureOverride(30, 4);
  engine->RunSeconds(14);
  EXPECT_NEAR(cycle->ambientTemperature, 35, 0.1f);
}

TEST_F(DayNightCycleTest, IndoorsTheLightingSettlesAndParticlesStop) {
  DayNightCycle* cycle = loadCycle("1,12");
  ASSERT_NE(cycle, nullptr);
  engine->Frame();
  EXPECT_TRUE(dust(1)->isPlaying());
  EXPECT_FALSE(dust(2)->isPlaying());
  cycle->isIndoors = true;
  engine->RunSeconds(3);
  EXPECT_NEAR(cycle->ambientTemperature, 20, 0.01f);
  EXPECT_NEAR(mainPP()->vignette.intensity, 0.3f, 1e-3);
  EXPECT_NEAR(mainPP()->bloom.intensity, 1.3f, 1e-3);
  EXPECT_FALSE(sun()->enabled());
  EXPECT_FALSE(moon()->enabled());
  EXPECT_FALSE(dust(1)->isPlaying());
  EXPECT_FALSE(dust(2)->isPlaying());
  EXPECT_NEAR(render().ambientEquatorColor.r, 0.3f, 1e-3);  // the indoor record's day colour
  EXPECT_TRUE(cycle->resetFromIndoorLights);
}

TEST_F(DayNightCycleTest, LeavingRelightsForTwoRealSecondsThenTheOutdoorStepResumes) {
  DayNightCycle* cycle = loadCycle("1,12");
  ASSERT_NE(cycle, nullptr);
  cycle->isIndoors = true;
  engine->RunSeconds(1);
  Time::setTimeScale(0.5f);  // the relight runs on real time
  cycle->isIndoors = false;
  engine->Frame();  // the first outdoor frame starts the relight
  EXPECT_FALSE(cycle->resetFromIndoorLights);
  const int start = Time::frameCount();
  while (linesWith(">>> UpdateCurrentLightingFast END") == 0 && Time::frameCount() - start < 300) engine->Frame();
  EXPECT_EQ(Time::frameCount() - start, 120);
  EXPECT_TRUE(sun()->enabled());  // the outdoor step switches the right one back on
  EXPECT_FALSE(moon()->enabled());
  EXPECT_FLOAT_EQ(render().fogDensity, 0.003f);
  EXPECT_EQ(linesWith(">>> UpdateCurrentLightingFast END"), 1);
  engine->RunSeconds(3);
  EXPECT_EQ(linesWith(">>> UpdateCurrentLightingFast END"), 1);
  EXPECT_TRUE(dust(1)->isPlaying());
}

// The headless look turns the main volume off and thickens the fog; neither the
// outdoor step nor the relight after a building may thin it.
TEST_F(DayNightCycleTest, TheHeadlessFogSurvivesTheOutdoorStepAndTheRelight) {
  DayNightCycle* cycle = loadCycle("1,12");
  ASSERT_NE(cycle, nullptr);
  mainPP()->gameObject().SetActive(false);
  render().fogDensity = 0.2f;
  engine->RunSeconds(1);
  EXPECT_FLOAT_EQ(render().fogDensity, 0.2f);
  cycle->isIndoors = true;
  engine->RunSeconds(1);
  cycle->isIndoors = false;
  engine->RunSeconds(2.5f);
  EXPECT_TRUE(Log::Contains(">>> UpdateCurrentLightingFast END"));
  EXPECT_FLOAT_EQ(render().fogDensity, 0.2f);
}

TEST_F(DayNightCycleTest, ATimeScaleOfZeroIsRefusedAndTheDefaultUsed) {
  DayNightCycle* cycle = loadCycle("1,6", testing_world::CycleScene({{"timeScale", 0}}));
  ASSERT_NE(cycle, nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  EXPECT_FLOAT_EQ(cycle->timeScale, 2);
  engine->RunSeconds(2);
  EXPECT_TRUE(std::isfinite(cycle->timeOfDay));
  EXPECT_NEAR(cycle->timeOfDay, 7, 0.01f);
}

}  // namespace
