// The bundled player in the melee yard: a kick at a robot's leg with its
// hit-stop and knock-back, and a stealth kill taken from behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/input/InputSystem.h"
#include "player/melee/PlayerMeleeAttacks.h"
#include "scenarios/GameSceneFixture.h"
#include "scenarios/WholePlayerSave.h"
#include "support/Json.h"

namespace {

using namespace platform;

const std::string kInput = std::string(HC_SOURCE_ASSETS) + "/input/";

class MeleeScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  MeleeScenarioTest() : GameSceneTest("hc-melee-scenario") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    testing_scenarios::WriteNanobotPlayerSave();  // a saved game on a nanobot body
  }
  void start() {
    SceneManager::LoadScene(1);
    engine->RunSeconds(2.5f);  // past the bodies' limb set-up
    player = GameObject::Find("MainPlayer");
    ASSERT_NE(player, nullptr);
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

  GameObject* player = nullptr;
  float origin = 0;
};

TEST_F(MeleeScenarioTest, AKickAtARobotsLegAndAStealthKillFromBehind) {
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
