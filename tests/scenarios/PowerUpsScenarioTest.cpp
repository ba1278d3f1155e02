// The bundled player on a nanobot body: Time Dilation from the ability row
// (the world slowed to a quarter, then back, the button running, cooling down
// and ready again), Xray Vision through the camera hub, and in the melee yard a kick at a robot's leg with its
// hit-stop and knock-back, and a stealth kill taken from behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "body/A_HitCollissions.h"
#include "body/AbilityButtons.h"
#include "body/HumanoidDamageSys.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "player/abilities/PlayerPowerUps.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/melee/PlayerMeleeAttacks.h"
#include "world/camera/CameraPPManager.h"
#include "scenarios/GameSceneFixture.h"
#include "scenarios/WholePlayerSave.h"
#include "support/Json.h"

namespace {

using namespace platform;
using game::AbilityButtons;

const std::string kInput = std::string(HC_SOURCE_ASSETS) + "/input/";

class PowerUpsScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  PowerUpsScenarioTest() : GameSceneTest("hc-powerups-scenario") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    // A saved game whose player wears the six nanobot limbs.
    testing_scenarios::WritePlayerLimbsSave(
        "Model_NB_01-head,Model_NB_01-torso,Model_NB_01-armL,Model_NB_01-armR,Model_NB_01-legL,Model_NB_01-legR",
        "300,650,380,380,420,420");
  }
  void start() {
    SceneManager::LoadScene(1);
    engine->RunSeconds(2.5f);  // past the bodies' limb set-up
    player = GameObject::Find("MainPlayer");
    ASSERT_NE(player, nullptr);
    powerUps = player->GetComponent<game::PlayerPowerUps>();
    ASSERT_NE(powerUps, nullptr);
  }
  void script(const char* name) {
    ASSERT_TRUE(StartInputScript(kInput + name).ok);
    origin = Time::unscaledTime();
  }
  void runTo(float t) {
    while (Time::unscaledTime() - origin < t) engine->Frame();
  }
  GameObject* yard(const char* path) {
    GameObject* go = GameObject::Find(std::string("Area_MeleeYard/") + path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // An idle robot on a spot of the melee yard. The test brings it: one more
  // robot in the bundled scene shifts the seeded draws other scenarios rest on.
  GameObject* robotAt(const char* spot) {
    Transform& at = yard(spot)->transform();
    Vector3 p = at.position(), r = at.rotation().eulerAngles();
    testsupport::Json robot = {
        {"name", std::string(spot) + "Robot"}, {"template", "RobotBody"}, {"position", {p.x, p.y, p.z}},
        {"rotation", {r.x, r.y, r.z}},
        {"overrides",
         {{"",
           {{"components",
             {{{"type", "NavAgent"}, {"speed", 1}, {"radius", 0.4}, {"height", 2}, {"updateRotation", true}},
              {{"type", "AI_MainControl"}, {"enabled", false}}}}}}}}};
    LoadResult r2 = LoadSceneText(testsupport::Json({{"objects", {robot}}}).dump(), spot);
    EXPECT_TRUE(r2.ok) << r2.error;
    return r2.ok && !r2.roots.empty() ? r2.roots[0] : nullptr;
  }
  // The player at a point of the melee yard, facing along +x (the way the camera looks).
  void place(Vector3 local) {
    player->transform().setPosition(GameObject::Find("Area_MeleeYard")->transform().position() + local);
    player->transform().setRotation(Quaternion::Euler(Vector3{0, 90, 0}));
  }

  game::OSD_toggleButtons* hud() { return game::OSD_toggleButtons::thisObject->GetComponent<game::OSD_toggleButtons>(); }
  GameObject* player = nullptr;
  game::PlayerPowerUps* powerUps = nullptr;
  float origin = 0;
};

TEST_F(PowerUpsScenarioTest, TimeDilationFromTheAbilityRow) {
  start();
  EXPECT_TRUE(powerUps->hasAbility);
  AbilityButtons* row = hud()->AbilityRow();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->buttonNamesBuffer, "TIDI-XRAY") << "the nanobot head sees through walls";
  auto colour = [&] { return row->buttons[0].activeImage->color; };
  EXPECT_EQ(colour(), AbilityButtons::kReady);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);

  script("powerups.json");
  runTo(1.3f);
  EXPECT_TRUE(powerUps->isTimeDilationOn);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  EXPECT_EQ(colour(), AbilityButtons::kRunning);
  runTo(3.9f);
  EXPECT_TRUE(powerUps->isTimeDilationOn) << "a 40 s run";
  runTo(4.3f);
  EXPECT_FALSE(powerUps->isTimeDilationOn) << "the second tap ends it";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(colour(), AbilityButtons::kCooling);

  // Xray Vision: the x-ray camera and its overlay, rendering into the view's
  // landscape texture.
  auto* hub = player->GetComponent<game::CameraPPManager>();
  ASSERT_NE(hub, nullptr);
  Camera* xray = hub->xRayCamera.get();
  GameObject* overlay = hub->xRayCameraUI.get();
  ASSERT_TRUE(xray && overlay);
  runTo(5.3f);
  EXPECT_TRUE(powerUps->isXrayEnabled);
  EXPECT_TRUE(xray->enabled());
  EXPECT_TRUE(overlay->activeSelf());
  Texture* view = RenderSystem::current().FindTexture("XrayViewTexture");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(xray->targetTexture(), view);
  EXPECT_EQ(view->width, view->height * std::max(Screen::width(), Screen::height()) /
                             std::min(Screen::width(), Screen::height()));
  runTo(6.3f);
  EXPECT_FALSE(powerUps->isXrayEnabled);
  EXPECT_FALSE(xray->enabled());
  EXPECT_FALSE(overlay->activeSelf());

  // Three seconds of a 40 s run cool down for the same share of 50 s.
  runTo(4.1f + 3.75f + 0.3f);
  EXPECT_EQ(colour(), AbilityButtons::kReady);
}

TEST_F(PowerUpsScenarioTest, AKickAtARobotsLegAndAStealthKillFromBehind) {
  start();
  GameObject* kicked = robotAt("KickSpot");
  GameObject* victim = robotAt("StealthSpot");
  ASSERT_TRUE(kicked && victim);
  engine->RunSeconds(2);  // past their limb set-up
  auto* body = kicked->GetComponent<game::HumanoidDamageSys>();
  ASSERT_NE(body, nullptr);
  auto legLife = [&] {
    int sum = 0;
    for (auto* c : {body->colliderLegLU.get(), body->colliderLegLL.get(), body->colliderLegRU.get(),
                    body->colliderLegRL.get()})
      sum += c ? c->lifeValue : 0;
    return sum;
  };
  // A step in front of the robot, which faces the player.
  place(kicked->transform().position() - GameObject::Find("Area_MeleeYard")->transform().position() -
        Vector3{1.0f, 0, 0});
  engine->RunSeconds(0.2f);
  const int lifeBefore = legLife();
  const Vector3 before = kicked->transform().position();
  auto* anim = player->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);

  script("melee.json");
  Log::Clear();
  // Every counted hit freezes the player's animator once.
  float offAt = -1, stop = -1;
  int hits = 0;
  bool wasOn = true;
  while (Time::unscaledTime() - origin < 2.4f) {
    engine->Frame();
    if (wasOn && !anim->enabled()) ++hits;
    wasOn = anim->enabled();
    if (offAt < 0 && !anim->enabled()) offAt = Time::time();
    if (offAt >= 0 && stop < 0 && anim->enabled()) stop = Time::time() - offAt;
  }
  EXPECT_GT(hits, 0) << "the kick reached a leg";
  EXPECT_EQ(lifeBefore - legLife(), 15 * hits) << "15 a counted hit";
  EXPECT_NEAR(stop, 0.12f, 0.02f) << "the hit-stop froze the player's animator";
  EXPECT_TRUE(Log::Contains("Player PushBackAttack 1"));
  EXPECT_GT(kicked->transform().position().x - before.x, 0.05f) << "pushed away from the player";

  // Behind the second robot, not aiming: "Take Core", and P1 takes it.
  place(victim->transform().position() - GameObject::Find("Area_MeleeYard")->transform().position() +
        Vector3{-0.9f, 0, 0});
  auto* melee = player->GetComponent<game::PlayerMeleeAttacks>();
  auto* robotAnim = victim->GetComponent<Animator>();
  ASSERT_TRUE(melee && robotAnim);
  runTo(3.9f);
  EXPECT_EQ(melee->stealthKillTarget.get(), victim);
  int hitType = 0;
  while (Time::unscaledTime() - origin < 6) {
    engine->Frame();
    hitType = std::max(hitType, robotAnim->GetInteger("HitStealthType"));
  }
  EXPECT_EQ(hitType, 1) << "the robot plays the stealth-kill reaction";
  EXPECT_EQ(robotAnim->GetInteger("HitStealthType"), 0) << "and back after 0.3 s";
}

}  // namespace
