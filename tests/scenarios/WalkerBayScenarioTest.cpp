// The bundled game scene's walker bay: the walker stays mute while it wakes,
// the test pilot boards it, walks it into the bay wall (footsteps and their
// noise tags while it moves), runs the boost meter dry and lets it cool on
// the HUD, boost-jumps, is stunned out, boards again and dies inside (the
// cabin opens), and the walker's legs are shot away.
#include <gtest/gtest.h>

#include <string>

#include "body/A_HitCollissions.h"
#include "body/LifeSys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Graphics.h"
#include "scenarios/GameSceneFixture.h"
#include "vehicles/Vehicle_HUD.h"
#include "vehicles/walker/VehiclePedCFinput.h"
#include "vehicles/walker/VehicleWalkerSounds.h"
#include "vehicles/walker/Vehicle_Bipedal.h"
#include "vehicles/walker/WalkerTesting.h"

namespace {

using namespace platform;
using namespace game;

class WalkerBayScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  WalkerBayScenarioTest() : GameSceneTest("hc-walkerbay") {}

  GameObject& find(const std::string& path) {
    GameObject* go = GameObject::Find("Area_WalkerBay/" + path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  GameObject& walker() { return find("Walker_Mk1"); }
  VehiclePedCFinput& pilotCtl() { return *walker().GetComponent<VehiclePedCFinput>(); }
  Vehicle_Bipedal& body() { return *walker().GetComponent<Vehicle_Bipedal>(); }
  // The walker's place in its bay.
  Vector3 local() { return walker().transform().position() - GameObject::Find("Area_WalkerBay")->transform().position(); }
  static int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : AudioSystem::current().plays())
      if (p.clip == clip && p.object.find("Walker_Mk1") != std::string::npos) ++n;
    return n;
  }
  static int Tags(const std::string& name) {
    int n = 0;
    for (auto& go : AllObjects())
      if (!go->destroyPending() && go->name() == name) ++n;
    return n;
  }
  std::string boostText() {
    auto* hud = FindObjectOfType<Vehicle_HUD>(true);
    return hud && hud->powerText ? hud->powerText->text : "";
  }
};

TEST_F(WalkerBayScenarioTest, ThePilotWalksBoostsJumpsIsThrownOutAndTheLegsAreShotAway) {
  SceneManager::LoadScene(1);
  InputSystem& in = InputSystem::current();
  const std::string mechanical[] = {"Walker_MotorGear", "Walker_Hydraulics", "Walker_Servo", "Walker_Collapse", "Walker_Hatch"};
  engine->RunSeconds(3.0f);
  for (const std::string& clip : mechanical) EXPECT_EQ(Plays(clip), 0) << clip << " in the first 3 s";
  EXPECT_FALSE(walker().GetComponent<Animator>()->enabled()) << "a parked walker freezes";

  // ---- boarded by the rig at 4 s ----
  GameObject& pilot = find("WalkerTestPilot");
  engine->RunSeconds(1.5f);
  ASSERT_EQ(pilotCtl().GetDriverObject(), &pilot);
  EXPECT_TRUE(pilotCtl().IsEngineOn());
  EXPECT_EQ(walker().tag(), "Player");

  // ---- walking into the bay wall: the mover stops it ----
  in.SetAxis("Vertical", 1);
  int mostTags = 0;
  for (int i = 0; i < 60 * 4; ++i) {
    engine->Frame();
    mostTags = std::max(mostTags, Tags("SoundTagFootstep-Walker_Mk1"));
  }
  EXPECT_GT(Plays("Walker_Footstep"), 2);
  EXPECT_GT(Plays("Walker_Hydraulics"), 0) << "the walk clip's mechanical event is heard after the mute";
  EXPECT_GT(mostTags, 0);
  engine->RunSeconds(4);
  const Vector3 atWall = local();
  EXPECT_GT(atWall.z, 6.0f);
  EXPECT_LT(atWall.z, 8.5f - 1.1f + 0.01f) << "the capsule rests against the wall's face";
  const int stepsAtWall = Plays("Walker_Footstep");
  engine->RunSeconds(1.5f);
  EXPECT_NEAR(local().z, atWall.z, 0.01f);
  EXPECT_EQ(Plays("Walker_Footstep"), stepsAtWall) << "pressed against the wall its feet are still";
  in.SetAxis("Vertical", 0);
  engine->RunSeconds(1);

  // ---- the boost meter: 3 s of boost, then 6 s of cooling on the HUD ----
  EXPECT_EQ(boostText(), Vehicle_HUD::BoostText(10, 10));
  in.PressButton("P2");
  engine->RunSeconds(1.6f);
  EXPECT_EQ(boostText(), Vehicle_HUD::BoostText(4, 10));
  engine->RunSeconds(1.6f);
  EXPECT_FALSE(body().isBoosting);
  EXPECT_TRUE(body().isBoostCooldown);
  EXPECT_EQ(boostText(), Vehicle_HUD::BoostText(0, 10));
  in.ReleaseButton("P2");
  engine->RunSeconds(2.9f);  // 3.1 s of the 6 s refill
  EXPECT_EQ(boostText(), Vehicle_HUD::BoostText(5, 10));
  EXPECT_TRUE(body().isBoostCooldown);
  engine->RunSeconds(3.2f);
  EXPECT_EQ(boostText(), Vehicle_HUD::BoostText(10, 10));
  EXPECT_FALSE(body().isBoostCooldown);

  // ---- a boost jump ends boosting after exactly 1.7 s ----
  in.PressButton("P3");
  engine->Frame();
  in.ReleaseButton("P3");
  ASSERT_TRUE(body().isBoostJumping);
  const float jumped = Time::time();
  while (Time::time() - jumped < 1.68f) engine->Frame();
  EXPECT_TRUE(body().isBoosting);
  while (Time::time() - jumped < 1.72f) engine->Frame();
  EXPECT_FALSE(body().isBoosting);
  engine->RunSeconds(1);
  EXPECT_LT(local().y, 0.2f) << "pulled back to the ground";

  // ---- an electric stun throws the pilot out at once ----
  pilotCtl().EndDriveModeEjectRagdoll();
  EXPECT_EQ(pilotCtl().GetDriverObject(), nullptr);
  EXPECT_FALSE(pilotCtl().IsEngineOn());
  EXPECT_EQ(walker().tag(), "VehicleTag");
  EXPECT_EQ(pilot.transform().parent(), nullptr);

  // ---- boarded again, the pilot dies inside: out 3 s later, the cabin opened ----
  engine->RunSeconds(1);
  find("WalkerTestRig").GetComponent<WalkerTesting>()->Enter();
  ASSERT_EQ(pilotCtl().GetDriverObject(), &pilot);
  engine->RunSeconds(1);
  pilot.GetComponent<LifeSys>()->isDead = true;
  engine->RunSeconds(3.2f);
  EXPECT_EQ(pilotCtl().GetDriverObject(), nullptr);
  EXPECT_TRUE(Log::Contains("Walker SetCabinOpen"));
  EXPECT_TRUE(pilotCtl().isCabinBreached);

  // ---- both legs shot away: a dynamic wreck ----
  for (const char* leg : {"Walker_Mk1/LegL", "Walker_Mk1/LegR"})
    find(leg).GetComponent<A_HitCollissions>()->BulletHit(1000, false);
  engine->RunSeconds(0.5f);
  EXPECT_TRUE(body().IsImmobile());
  EXPECT_FALSE(walker().GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(walker().GetComponent<Animator>()->GetBool("IsImmobile"));
}

}  // namespace
