// The player's ground sensor: fall thresholds, landing bands, the slide test on
// a real ramp, surfaces from tags, the fall trigger, the kill volume, loose
// bodies below and the pauses.
#include "player/ground/GroundSlopeDetection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "body/BasicRagdoll.h"
#include "body/LifeSys.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerRig.h"
#include "player/abilities/PlayerPowerUps.h"
#include "player/ground/GroundTriggers.h"
#include "vehicles/VehicleHitAndRunCollissions.h"

namespace {

using namespace platform;
using namespace game;
using ground::FallBand;

// The GroundRules tests call the ground functions with plain numbers and need no engine; the
// fixtures further down put the same rules through the sensor component on a real player. When two
// postures hold at once, jumping wins: jumping and prone together give 1.8, not 1.0.
TEST(GroundRules, TheFallThresholdFollowsThePosture) {
  struct Case {
    const char* what;
    bool jumping, proning, carrying;
    float threshold;
  } cases[] = {
      {"standing", false, false, false, 0.3f}, {"jumping", true, false, false, 1.8f},
      {"prone", false, true, false, 1.0f},     {"carrying", false, false, true, 1.0f},
      {"jumping beats prone", true, true, false, 1.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(ground::FallThreshold(c.jumping, c.proning, c.carrying), c.threshold);
  }
}

// Each boundary belongs to the milder band. An air time of 1.3 is still Hard and 1.31 is Heavy, so
// a comparison changed from "greater" to "greater or equal" fails here.
TEST(GroundRules, AirTimeBandsStartJustPastTheirBoundaries) {
  struct Case {
    float airTime;
    FallBand band;
  } cases[] = {{0, FallBand::None},     {1.0f, FallBand::None},   {1.01f, FallBand::Hard}, {1.3f, FallBand::Hard},
               {1.31f, FallBand::Heavy}, {2.3f, FallBand::Heavy}, {2.31f, FallBand::Fatal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.airTime);
    EXPECT_EQ(ground::FallBandFor(c.airTime), c.band);
  }
}

// A probe holds the slope angle, the slope cast's distance, and the longest and shortest fan
// distance. The gap is the difference of the last two: 2.0 - 1.2 = 0.8 is too little, 2.4 - 1.2 =
// 1.2 is enough. With no fan hit the values are 0 and infinity, so the gap is negative and can
// never pass.
TEST(GroundRules, TheSlideNeedsASteepSlopeAFanGapAndNearGround) {
  struct Case {
    const char* what;
    ground::SlopeProbe probe;
    bool slides;
  } cases[] = {
      {"50 degrees, fan gap 0.8", {50, 1.1f, 2.0f, 1.2f}, false},
      {"50 degrees, fan gap 1.2", {50, 1.1f, 2.4f, 1.2f}, true},
      {"45 degrees exactly", {45, 1.1f, 2.4f, 1.2f}, true},
      {"44 degrees", {44, 1.1f, 2.4f, 1.2f}, false},
      {"slope cast beyond 3", {50, 3.01f, 9.f, 1.2f}, false},
      {"slope cast at 3", {50, 3.f, 9.f, 1.2f}, true},
      {"no fan ray hit", {50, 1.1f, 0, INFINITY}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ground::ShouldSlide(c.probe), c.slides);
  }
}

// Only the soft and medium tags lead away from the hard surface; a tag the function does not know
// counts as hard, 2.
TEST(GroundRules, TheSurfaceTypeComesFromTheGroundsTag) {
  EXPECT_EQ(ground::SurfaceTypeForTag("SurfaceSoft"), 0);
  EXPECT_EQ(ground::SurfaceTypeForTag("SurfaceMedium"), 1);
  EXPECT_EQ(ground::SurfaceTypeForTag("SurfaceHard"), 2);
  EXPECT_EQ(ground::SurfaceTypeForTag("Untagged"), 2);
  EXPECT_EQ(ground::SurfaceTypeForTag("ObjectTag"), 2);
}

TEST(GroundRules, ABoostLandingTakesLongFallsNearTheGround) {
  using ground::Landing;
  // The arguments are ground distance, air time and whether boosters are there. With boosters, a
  // fall of more than 1 s becomes a boost landing from 1.5 down.
  EXPECT_EQ(ground::LandingFor(1.5f, 1.01f, true), Landing::BoostLanding);
  // At 0.2 an ordinary landing would fit too. The boost has to be picked first, or the long air
  // time would be charged as damage.
  EXPECT_EQ(ground::LandingFor(0.2f, 1.01f, true), Landing::BoostLanding) << "before the damage step";
  EXPECT_EQ(ground::LandingFor(1.6f, 1.5f, true), Landing::Airborne);
  EXPECT_EQ(ground::LandingFor(1.0f, 1.0f, true), Landing::Airborne) << "only falls longer than 1 s";
  // Without boosters the air time does not matter: a distance up to and including 0.3 is a
  // landing, and 0.31 is still airborne.
  EXPECT_EQ(ground::LandingFor(0.2f, 1.5f, false), Landing::Landed);
  EXPECT_EQ(ground::LandingFor(0.3f, 0, false), Landing::Landed);
  EXPECT_EQ(ground::LandingFor(0.31f, 0, false), Landing::Airborne);
}

// Adds the sensor and two helpers to the player rig. Tests either call a check directly at a
// chosen height, or run frames and let the body fall by itself.
class GroundSensorTest : public player_testing::PlayerRig {
 protected:
  void SetUp() override {
    PlayerRig::SetUp();
    sensor = player->GetComponent<GroundSlopeDetection>();
    ASSERT_NE(sensor, nullptr);
  }
  // Puts the player `height` above the floor and runs one ground check.
  void checkAt(float height) {
    // The physics has to take over the new position before the sensor casts, or the check would
    // measure from the old place. No frame runs in between, so the height is exactly the one asked
    // for.
    player->transform().setPosition({0, height, 0});
    Physics::SyncTransforms();
    sensor->CheckPlayerGroundedUpdate();
  }
  GameObject* box(const char* name, Vector3 at, Vector3 size, const char* tag = "Untagged", int layerIndex = 0) {
    LoadResult r = testsupport::LoadObjects(
        {testsupport::SceneObject(name).At(at.x, at.y, at.z).Tag(tag).Layer(layerIndex).With(
            "BoxCollider", {{"size", {size.x, size.y, size.z}}})},
        name);
    // The helper returns a value, so it cannot use a fatal assertion. A failed load is reported
    // here, and the result may then be null.
    EXPECT_TRUE(r.ok) << r.error;
    return GameObject::Find(name);
  }
  GroundSlopeDetection* sensor = nullptr;
};

// The rig's SetUp has already brought the player past the start-up hold, so the other tests can
// count on a sensor that is checking and a grounded player.
TEST_F(GroundSensorTest, ChecksStartAfterTheStartUpHoldAndTheBodyStandsGrounded) {
  EXPECT_FALSE(sensor->startUpHold);
  EXPECT_TRUE(controls->isPlayerGrounded);
  EXPECT_EQ(sensor->airTime, 0);
  EXPECT_EQ(controls->floorSurfaceType, 2) << "the untagged floor is hard";
}

// The cast is a 0.1 sphere from 1 m up, so the distance it reports is 0.1
// short of the drop: ground 0.35 below reads 0.25 and holds the player.
TEST_F(GroundSensorTest, AFallStartsWhenTheGroundDistancePassesThePosturesThreshold) {
  checkAt(0.35f);
  EXPECT_TRUE(controls->isPlayerGrounded) << "distance 0.25";
  EXPECT_FALSE(sensor->startfallingAnim);
  checkAt(0.45f);
  EXPECT_TRUE(sensor->startfallingAnim) << "distance 0.35 starts a fall";
  EXPECT_FALSE(controls->isPlayerGrounded);
  EXPECT_NEAR(sensor->initalFallDistance, 0.35f, 1e-3f);
  EXPECT_GT(sensor->airTime, 0);
  // The fall just started is cleared by hand. Otherwise the flag and air time left over from it
  // would fail the cases below.
  sensor->ResetAirTime(0);
  sensor->startfallingAnim = false;

  struct Case {
    const char* what;
    bool jumping, proning, carrying;
  } held[] = {{"jumping", true, false, false}, {"prone", false, true, false}, {"carrying", false, false, true}};
  for (const Case& c : held) {
    SCOPED_TRACE(c.what);
    controls->isJumping = c.jumping;
    controls->isProning = c.proning;
    controls->isCarryObject = c.carrying;
    // The reported distance is 0.35 again, which starts a fall when standing (0.3) but stays below
    // 1.8 for jumping and 1.0 for prone or carrying.
    checkAt(0.45f);
    EXPECT_FALSE(sensor->startfallingAnim);
    EXPECT_EQ(sensor->airTime, 0);
  }
}

// A distance of 0.5 is too far for a landing, which ends at 0.3, and too near for a prone fall,
// which starts past 1.0. In that gap the button decides whether the player counts as grounded.
TEST_F(GroundSensorTest, AnActionButtonHoldsTheBodyGroundedBetweenLandingAndFall) {
  controls->isProning = true;  // threshold 1.0
  controls->isPButtonActive = true;
  checkAt(0.6f);  // distance 0.5
  EXPECT_TRUE(controls->isPlayerGrounded);
  controls->isAiming = true;
  checkAt(0.6f);
  EXPECT_FALSE(controls->isPlayerGrounded) << "not while aiming";
  controls->isAiming = controls->isPButtonActive = false;
  // With both flags off the same height is no longer grounded, which shows that the button alone
  // held the player before.
  checkAt(0.6f);
  EXPECT_FALSE(controls->isPlayerGrounded);
}

TEST_F(GroundSensorTest, ALandingChargesItsAirTimeBandToTheLegsAndTorso) {
  // The starting lives are read from the body, so the checks hold for differences and not for
  // fixed values.
  int legL = body->colliderLegLU->lifeValue, legR = body->colliderLegRU->lifeValue;
  int torso = body->colliderTorso->lifeValue;
  sensor->FallDamageEffects(1.0f);
  EXPECT_EQ(body->colliderLegLU->lifeValue, legL) << "exactly 1 s costs nothing";
  EXPECT_EQ(body->colliderTorso->lifeValue, torso);
  EXPECT_FALSE(animator->GetBool("isHitFallBack"));

  sensor->FallDamageEffects(1.01f);
  EXPECT_EQ(body->colliderLegLU->lifeValue, legL - 20);
  EXPECT_EQ(body->colliderLegRU->lifeValue, legR - 20);
  EXPECT_EQ(body->colliderTorso->lifeValue, torso - 20);
  EXPECT_TRUE(animator->GetBool("isHitFallBack")) << "the hard-landing fall-back";
  EXPECT_FLOAT_EQ(animator->speed, 2);

  // Damage adds up over the calls in this test. The torso lost 20 in the hard landing and loses 50
  // more in the heavy one, 70 in all.
  sensor->FallDamageEffects(1.31f);
  EXPECT_EQ(body->colliderTorso->lifeValue, torso - 70);
  // The legs come off within the next frames, so the flags are read only after a few of them.
  // Losing both legs does not kill the player.
  engine->RunFrames(5);
  EXPECT_TRUE(body->isLegLDetached);
  EXPECT_TRUE(body->isLegRDetached);
  EXPECT_FALSE(life->isDead);

  // The fatal band ends in death whatever life was left, and the player's tag changes with it.
  sensor->FallDamageEffects(2.31f);
  engine->RunFrames(5);
  EXPECT_TRUE(life->isDead);
  EXPECT_EQ(player->tag(), "DeadTag");
}

// A body without boosters anywhere (the six limbs of the "Model_P_02" set):
// nothing softens its landings.
class BoosterlessGroundSensorTest : public GroundSensorTest {
 protected:
  // The constructor runs before SetUp, so the limb set is already chosen when the rig builds the
  // player. The two lists go by position: the torso is second in both and gets 700.
  BoosterlessGroundSensorTest() {
    limbs = {"Model_P_02-head", "Model_P_02-torso", "Model_P_02-armL",
             "Model_P_02-armR", "Model_P_02-legL",  "Model_P_02-legR"};
    lives = {250, 700, 350, 350, 400, 400};
  }
};

TEST_F(BoosterlessGroundSensorTest, ARealDropIsTimedInRealTimeAndLandsWithItsBand) {
  engine->setFrameTime(1.f / 60);
  player->transform().setPosition({0, 30, 0});
  float longest = 0;
  // The loop ends when the air time is back at zero after having been above it, which is the
  // landing. The limit of 600 frames, ten seconds, stops a fall that never lands.
  for (int i = 0; i < 600 && !(longest > 0 && sensor->airTime == 0); ++i) {
    engine->Frame();
    longest = std::max(longest, sensor->airTime);
  }
  // Above 1.3 and up to 2.3 is the heavy band, so the two bounds together predict the loss of both
  // legs checked below.
  EXPECT_GT(longest, 1.3f) << "30 m of the fall model";
  EXPECT_LE(longest, 2.3f);
  EXPECT_TRUE(controls->isPlayerGrounded);
  engine->RunFrames(5);
  EXPECT_TRUE(body->isLegLDetached && body->isLegRDetached) << "the heavy band drops both legs";
}

// The standard body's boosters (torso and both legs) take a long fall: near
// the ground the boost landing lifts it for a second and nothing is charged.
TEST_F(GroundSensorTest, TheStandardBodysBoostersTakeALongFallSoftly) {
  engine->setFrameTime(1.f / 60);
  auto* powers = player->GetComponent<PlayerPowerUps>();
  ASSERT_NE(powers, nullptr);
  // Without boosters the rest of the test would measure an ordinary crash, so their presence is
  // required first.
  ASSERT_TRUE(powers->HasBoostLanding());
  player->transform().setPosition({0, 30, 0});
  // The -1 means that no boost has been seen yet; only the height of its first frame is kept.
  float longest = 0, boostedAt = -1;
  bool lifted = false, flagged = false;
  // All 600 frames are run, without stopping at the landing, because the checks below also need
  // the end of the lift. The two flags remember what was on at some point, since it is off again
  // by then.
  for (int i = 0; i < 600; ++i) {
    engine->Frame();
    longest = std::max(longest, sensor->airTime);
    if (powers->isBoostLanding && boostedAt < 0) boostedAt = player->transform().position().y;
    lifted = lifted || controls->isBodyLiftUp;
    flagged = flagged || animator->GetBool("BoostLanding");
  }
  EXPECT_GT(longest, 1.0f);
  EXPECT_GT(boostedAt, 0.f) << "the boost landing ran";
  EXPECT_LT(boostedAt, 3.f) << "near the ground";
  EXPECT_TRUE(lifted);
  EXPECT_TRUE(flagged);
  EXPECT_FALSE(powers->isBoostLanding);
  EXPECT_FALSE(controls->isBodyLiftUp);
  EXPECT_TRUE(controls->isPlayerGrounded);
  EXPECT_FALSE(body->isLegLDetached || body->isLegRDetached);
  EXPECT_EQ(body->colliderTorso->lifeValue, 400);
  EXPECT_EQ(body->colliderLegLU->lifeValue, 210);
}

class RampTest : public GroundSensorTest {
 protected:
  // A 50-degree ramp falling away along +z, long enough to slide for seconds.
  void ramp(int layerIndex) {
    // The box is 90 long and only 1 thick. Turned by 50 degrees about x, it is well past the 45 at
    // which a slope begins to slide.
    GameObject* r = box("Ramp", {0, 30, 30}, {6, 1, 90}, "SurfaceSoft", layerIndex);
    ASSERT_NE(r, nullptr);
    r->transform().setRotation(Quaternion::Euler(50, 0, 0));
    // The ray below must meet the turned box, so the rotation is handed to the physics first.
    Physics::SyncTransforms();
    RaycastHit hit;
    // The ray comes down from above and finds the height of the slope at z = 10, which saves
    // working it out from the angle. The mask limits it to the ramp's layer. A failed assertion
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(Physics::Raycast({0, 80, 10}, Vector3::down(), hit, INFINITY, layer::Bit(layerIndex)));
    player->transform().setPosition(hit.point + Vector3{0, 0.6f, 0});
  }
};

TEST_F(RampTest, ASteepRampSlidesAfterAShortHoldAndTheSlideKeepsTheInputLocked) {
  ramp(layer::Default);
  Vector3 normal;
  ground::SlopeProbe probe;
  // The optional probe is passed to show what the decision rests on: an angle close to 50 and a
  // fan gap above 1.
  EXPECT_TRUE(sensor->CheckGroundToSlide(normal, &probe));
  EXPECT_NEAR(probe.angle, 50, 1);
  EXPECT_GT(probe.fanLongest - probe.fanShortest, 1);

  bool slid = false, lockLost = false;
  float slideTime = 0;
  int surface = -1;
  for (int i = 0; i < 250; ++i) {
    engine->Frame();
    // Frames before the first slide are skipped and the first frame after it ends the loop, so the
    // time added up belongs to one unbroken slide.
    if (!controls->isSliding) {
      if (slid) break;
      continue;
    }
    slid = true;
    surface = controls->floorSurfaceType;
    slideTime += Time::unscaledDeltaTime();
    // The lock is looked at in every sliding frame, as a gap of a single frame would not show at
    // the end.
    if (!controls->disableDirectionalInput) lockLost = true;
  }
  ASSERT_TRUE(slid);
  EXPECT_GT(slideTime, 1.2f) << "long enough for a one-second lock to run out";
  EXPECT_FALSE(lockLost) << "a lock started in an earlier slide frame cleared the input mid-slide";
  EXPECT_EQ(surface, 0) << "the ramp is soft";
}

TEST_F(RampTest, AVehicleOrWalkerRoofNeverSlides) {
  for (int l : {layer::Vehicles, layer::Walker}) {
    SCOPED_TRACE(l);
    ramp(l);
    Vector3 normal;
    ground::SlopeProbe probe;
    // The slope is the same one that slides on the default layer, so only the layer can make the
    // difference. The angle is left at 0 as well.
    EXPECT_FALSE(sensor->CheckGroundToSlide(normal, &probe));
    EXPECT_EQ(probe.angle, 0);
    // The old ramp is renamed so that the next lookup of "Ramp" finds the new one, and switched
    // off so that its collider is out of the way.
    GameObject::Find("Ramp")->setName("OldRamp");
    if (GameObject* old = GameObject::Find("OldRamp")) old->SetActive(false);
  }
}

TEST_F(GroundSensorTest, OnlyALooseAwakeBodyBelowCounts) {
  // The crate is 0.5 high with its centre at 0.25, so its top is at 0.5, exactly where the player
  // is put and where the reported point must be.
  GameObject* crate = box("LooseCrate", {0, 0.25f, 0}, {1, 0.5f, 1}, "Untagged", layer::LooseObject);
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->setUseGravity(false);
  player->transform().setPosition({0, 0.5f, 0});
  Physics::SyncTransforms();
  Vector3 at;
  EXPECT_TRUE(sensor->CheckActiveRigidBodyBellow(at));
  EXPECT_NEAR(at.y, 0.5f, 0.05f);
  // A kinematic body is not moved by forces, so it no longer counts as loose although it is still
  // below the player.
  rb->setIsKinematic(true);
  EXPECT_FALSE(sensor->CheckActiveRigidBodyBellow(at));
}

TEST_F(GroundSensorTest, WakeAroundExemptsVehiclesAndTheNamedObjectForItsRealTime) {
  auto* waker = player->GetComponentInChildren<VehicleHitAndRunCollissions>(true);
  ASSERT_NE(waker, nullptr);
  Collider* trigger = waker->GetComponent<Collider>();
  sensor->ActivateRigidBodiesAround(0.5f, "None");
  // "None" adds no name, leaving only the vehicle prefix. A real object name is added behind it,
  // and the second call replaces the list instead of growing it.
  EXPECT_EQ(waker->exemptedNames, std::vector<std::string>{"VEH_"});
  EXPECT_TRUE(trigger->enabled());
  sensor->ActivateRigidBodiesAround(0.5f, "OBJ_TeRePod");
  EXPECT_EQ(waker->exemptedNames, (std::vector<std::string>{"VEH_", "OBJ_TeRePod"}));
  // At a tenth of the speed, 0.6 s of real time is only 0.06 s of game time. A wait of 0.5 s
  // counted in game time would still be running at the checks.
  Time::setTimeScale(0.1f);
  engine->RunFrames(60);  // 0.6 s of real time
  EXPECT_TRUE(waker->exemptedNames.empty());
  EXPECT_FALSE(trigger->enabled());
}

TEST_F(GroundSensorTest, PausedDetectionsComeBackAfterTheAskedRealTime) {
  // With game time standing still, only a timer that counts real time can switch the sensor on
  // again. It must still be off after 1.5 s and be on after 2.1 s.
  Time::setTimeScale(0);
  sensor->PauseDetections(2);
  EXPECT_FALSE(sensor->enabled());
  engine->RunSeconds(1.5f);
  EXPECT_FALSE(sensor->enabled()) << "the carry start asked for 2 s";
  engine->RunSeconds(0.6f);
  EXPECT_TRUE(sensor->enabled());
}

TEST_F(GroundSensorTest, DrivingKeepsTheAirTimeAtZero) {
  controls->isDriving = true;
  // From 30 m up the air time would normally start to count at once; the driving flag has to hold
  // it at zero in every frame.
  player->transform().setPosition({0, 30, 0});
  engine->RunFrames(30);
  EXPECT_EQ(sensor->airTime, 0);
}

TEST_F(GroundSensorTest, TheFallTriggerKnocksARobotIntoItsRagdoll) {
  HumanoidDamageSys* robot = makeBody("Robot", "EnemyBot", {5, 0, 5});
  ASSERT_NE(robot, nullptr);
  auto* trigger = player->GetComponentInChildren<FallHitCollider>(true);
  ASSERT_NE(trigger, nullptr);
  Collider* torso = robot->colliderTorso->GetComponent<Collider>();
  // The layer is checked first, so that a robot built on another layer fails here and not as a
  // missing ragdoll further down.
  ASSERT_EQ(torso->gameObject().layer(), layer::RobotBody);
  // The trigger's callback is called directly, so the test needs no real fall and no overlap of
  // colliders.
  trigger->OnTriggerEnter(*torso);
  engine->RunFrames(30);
  EXPECT_TRUE(robot->GetComponent<LifeSys>()->isRagdollPose);

  // The player's own parts do not count.
  trigger->OnTriggerEnter(*body->colliderTorso->GetComponent<Collider>());
  EXPECT_FALSE(life->isRagdollPose);
}

TEST_F(GroundSensorTest, TheFallTriggerIsOnOnlyWhileTheAirTimePassesAFifth) {
  Collider* col = player->GetComponentInChildren<FallHitCollider>(true)->col.get();
  ASSERT_NE(col, nullptr);
  EXPECT_FALSE(col->enabled());
  // The air time is set by hand just above 0.2. The check then runs at 2 m, where the player is in
  // the air and the value is not reset by a landing.
  sensor->airTime = 0.25f;
  checkAt(2);
  EXPECT_TRUE(col->enabled());
  sensor->ResetAirTime(0);
  checkAt(0);
  EXPECT_FALSE(col->enabled());
}

TEST_F(GroundSensorTest, TheKillVolumeEmptiesWhatEntersIt) {
  LoadResult r = testsupport::LoadObjects(
      {testsupport::SceneObject("KillVolume").At(0, -40, 0).With("BoxCollider", {{"size", {50, 4, 50}}, {"isTrigger", true}})
           .With("GroundLimits")},
      "kill");
  ASSERT_TRUE(r.ok) << r.error;
  auto* limits = GameObject::Find("KillVolume")->GetComponent<GroundLimits>();
  // The torso's life is emptied at once by the call, while death follows in the next frames, hence
  // the wait before the second check.
  limits->OnTriggerEnter(*body->colliderTorso->GetComponent<Collider>());
  EXPECT_EQ(body->colliderTorso->lifeValue, 0);
  engine->RunFrames(5);
  EXPECT_TRUE(life->isDead);
  limits->OnTriggerEnter(*GameObject::Find("Floor")->GetComponent<Collider>());  // no hit collider: ignored
}

TEST(GroundFaceCheckTest, FacingDownWhenTheBackPointIsHigher) {
  // The engine has to exist before any object is created, and as a local it lasts until the test
  // ends.
  platform::Engine engine;
  GameObject& go = GameObject::Create("Limb");
  GameObject& front = GameObject::Create("Front");
  GameObject& back = GameObject::Create("Back");
  auto* check = go.AddComponent<GroundFaceCheck>();
  // Both points are still unset here, and the check must answer false instead of reading them.
  EXPECT_FALSE(check->IsObjectFacingDown()) << "without its points";
  check->frontPoint = &front.transform();
  check->backPoint = &back.transform();
  // The front point stays at height 0. A back point at 0.2 is above it, so the limb faces down; at
  // -0.2 it is below, so it does not.
  back.transform().setPosition({0, 0.2f, 0});
  EXPECT_TRUE(check->IsObjectFacingDown());
  back.transform().setPosition({0, -0.2f, 0});
  EXPECT_FALSE(check->IsObjectFacingDown());
}

}  // namespace
