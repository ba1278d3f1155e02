// The bundled game scene's ground course: a whole-bodied player walks the
// soft, medium, hard and untagged patches (footstep clip, rhythm and noise
// tags), slides down the ramp; a body without boosters drops from the four
// ledges and pays each fall band and knocks a robot beside the lowest drop
// over, while the standard body lands the highest on its boosters; and the
// player dies in the kill volume under the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "terminal/GameOverTerminal.h"
#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/SoundBroadcastNotify.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/services/Files.h"
#include "player/ZK_PlayerControls.h"
#include "player/abilities/PlayerPowerUps.h"
#include "player/ground/GroundSlopeDetection.h"
#include "player/sound/PlayerSoundEffects.h"
#include "scenarios/GameSceneFixture.h"
#include "scenarios/WholePlayerSave.h"
#include "state/DESEncryption.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"
#include "support/TestScene.h"

namespace {

using namespace platform;
using namespace game;

class GroundScenarioTest : public testing_scenarios::GameSceneTest {
 protected:
  GroundScenarioTest() : GameSceneTest("hc-ground") {}
  void SetUp() override {
    GameSceneTest::SetUp();
    testing_scenarios::WriteWholePlayerSave();
  }
  void start() {
    SceneManager::LoadScene(1);
    engine->RunSeconds(3);
    player = GameObject::Find(kMainPlayerName);
    course = GameObject::Find("GroundCourse");
    ASSERT_TRUE(player && course);
    controls = player->GetComponent<ZK_PlayerControls>();
    sensor = player->GetComponent<GroundSlopeDetection>();
    sounds = player->GetComponent<PlayerSoundEffects>();
    body = player->GetComponent<HumanoidDamageSys>();
    life = player->GetComponent<LifeSys>();
    ASSERT_TRUE(controls && sensor && sounds && body && life);
    ASSERT_FALSE(controls->isProning) << "the saved body has both legs";
  }
  Vector3 local(float x, float y, float z) const { return course->transform().position() + Vector3{x, y, z}; }
  void place(Vector3 p) {
    player->transform().setPosition(p);
    Physics::SyncTransforms();
  }
  // The player's footsteps since the last call.
  std::vector<PlayRecord> steps() {
    std::vector<PlayRecord> out;
    const auto& all = AudioSystem::current().plays();
    for (size_t i = seen_; i < all.size(); ++i)
      if (all[i].object == kMainPlayerName && all[i].clip.rfind("Player_Step", 0) == 0) out.push_back(all[i]);
    seen_ = all.size();
    return out;
  }
  // The newest walk noise tag still in the world (they expire after 1.5 s).
  uint64_t newestWalkTag() const {
    uint64_t newest = 0;
    for (auto* t : FindObjectsOfType<SoundBroadcastNotify>())
      if (t->gameObject().name().rfind("NoiseTagWalk", 0) == 0) newest = std::max(newest, t->gameObject().creationSeq());
    return newest;
  }
  // Runs until the fall that is under way lands; answers its air time.
  float dropFrom(Vector3 p) {
    place(p);
    float longest = 0;
    for (int i = 0; i < 600; ++i) {
      engine->Frame();
      if (sensor->airTime > longest) longest = sensor->airTime;
      else if (longest > 0 && sensor->airTime == 0) break;
    }
    engine->RunSeconds(0.2f);
    return longest;
  }

  GameObject* player = nullptr;
  GameObject* course = nullptr;
  ZK_PlayerControls* controls = nullptr;
  GroundSlopeDetection* sensor = nullptr;
  PlayerSoundEffects* sounds = nullptr;
  HumanoidDamageSys* body = nullptr;
  LifeSys* life = nullptr;
  size_t seen_ = 0;
};

TEST_F(GroundScenarioTest, WalkingThePatchesStepsWithEachSurfacesClipAndRhythm) {
  start();
  ASSERT_TRUE(StartInputScript(std::string(HC_SOURCE_ASSETS) + "/input/ground.json").ok);
  struct Case {
    float z;
    int surface;
    std::string clip;
  } patches[] = {{0, 0, sounds->footstepSoftSurface},
                 {6, 1, sounds->footstepMediumSurface},
                 {12, 2, sounds->footstepHardSurface},
                 {18, 2, sounds->footstepHardSurface}};
  steps();
  for (const Case& c : patches) {
    SCOPED_TRACE(c.z);
    place(local(0, 0.15f, c.z));
    uint64_t tagBefore = newestWalkTag();
    engine->RunSeconds(2);
    EXPECT_EQ(controls->floorSurfaceType, c.surface);
    EXPECT_FLOAT_EQ(controls->moveSpeed, 1) << "walking";
    std::vector<PlayRecord> s = steps();
    ASSERT_GE(s.size(), 2u);
    for (const PlayRecord& r : s) EXPECT_EQ(r.clip, c.clip);
    EXPECT_NEAR(s[1].time - s[0].time, 0.78f, 0.04f) << "the walking rhythm";
    EXPECT_GT(newestWalkTag(), tagBefore) << "the steps are heard";
  }
}

TEST_F(GroundScenarioTest, TheRampSlidesThePlayerDownWithTheInputLockedAndTheSlideSounding) {
  start();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(local(20, 40, 4.5f), Vector3::down(), hit));
  ASSERT_EQ(hit.collider->gameObject().name(), "SlideRamp");
  place(hit.point + Vector3{0, 0.4f, 0});
  bool slid = false, locked = true, sounded = false;
  float pitch = 0;
  for (int i = 0; i < 180; ++i) {
    engine->Frame();
    if (!controls->isSliding) continue;
    slid = true;
    locked = locked && controls->disableDirectionalInput;
    AudioSource* src = sounds->bodyAudioSource.get();
    if (src && src->isPlaying() && src->clip() && src->clip()->name() == sounds->slideSound) {
      sounded = true;
      pitch = src->pitch;
    }
  }
  EXPECT_TRUE(slid);
  EXPECT_TRUE(locked);
  EXPECT_TRUE(sounded);
  EXPECT_NEAR(pitch, 0.55f, 1e-4f) << "the medium ramp's slide pitch";
  EXPECT_FALSE(controls->isSliding) << "it reached the flat";
}

// A body without boosters (the six "Model_P_02" limbs): nothing lifts it
// before a landing, so each ledge costs its band, less the 20 that its limbs'
// plasma buffer takes off every hit.
class BoosterlessGroundScenarioTest : public GroundScenarioTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    testing_scenarios::WritePlayerLimbsSave(
        "Model_P_02-head,Model_P_02-torso,Model_P_02-armL,Model_P_02-armR,Model_P_02-legL,Model_P_02-legR",
        "250,700,350,350,400,400");
  }
};

TEST_F(BoosterlessGroundScenarioTest, EachLedgeCostsItsFallBandAndTheLowestKnocksTheRobotOver) {
  start();
  // The robot beside the lowest drop is brought by the test: one more robot in
  // the bundled scene shifts the seeded random draws every other scenario rests on.
  GameObject* robot = InstantiateTemplate("RobotBody", local(-20, 0, 4.5f), Quaternion::Euler(0, 180, 0));
  ASSERT_NE(robot, nullptr);
  engine->RunSeconds(1.5f);  // past its limb load
  A_HitCollissions& legL = *body->colliderLegLU;
  A_HitCollissions& torso = *body->colliderTorso;

  float air = dropFrom(local(-20, 8.05f, 3.6f));
  EXPECT_LE(air, 1.0f) << "8 m";
  EXPECT_EQ(legL.lifeValue, 400) << "no damage";
  EXPECT_TRUE(robot->GetComponent<LifeSys>()->isRagdollPose) << "the fall trigger knocked it over";

  air = dropFrom(local(-30, 18.05f, 3.6f));
  EXPECT_GT(air, 1.0f) << "18 m";
  EXPECT_LE(air, 1.3f);
  EXPECT_TRUE(Log::Contains("s in the air: hard landing"));
  EXPECT_EQ(legL.lifeValue, 400) << "the band's 20 is buffered whole";
  EXPECT_EQ(torso.lifeValue, 700);

  air = dropFrom(local(-40, 30.05f, 3.6f));
  EXPECT_GT(air, 1.3f) << "30 m";
  EXPECT_LE(air, 2.3f);
  EXPECT_EQ(torso.lifeValue, 670) << "50 less the buffer's 20";
  EXPECT_TRUE(body->isLegLDetached && body->isLegRDetached) << "both legs lost";
  EXPECT_FALSE(life->isDead);

  air = dropFrom(local(-50, 55.05f, 3.6f));
  EXPECT_GT(air, 2.3f) << "55 m";
  EXPECT_TRUE(life->isDead);
  EXPECT_EQ(player->tag(), tag::DeadTag);
}

// The standard body's boosters (torso and both legs) take even the fatal
// ledge: the boost landing lifts it near the ground and nothing is charged.
TEST_F(GroundScenarioTest, TheStandardBodyLandsTheHighestLedgeOnItsBoosters) {
  start();
  auto* powers = player->GetComponent<PlayerPowerUps>();
  ASSERT_NE(powers, nullptr);
  place(local(-50, 55.05f, 3.6f));
  bool boosted = false;
  for (int i = 0; i < 900; ++i) {
    engine->Frame();
    boosted = boosted || powers->isBoostLanding;
    if (boosted && !powers->isBoostLanding && controls->isPlayerGrounded) break;
  }
  engine->RunSeconds(0.5f);
  EXPECT_TRUE(boosted);
  EXPECT_TRUE(controls->isPlayerGrounded);
  EXPECT_FALSE(life->isDead);
  EXPECT_FALSE(body->isLegLDetached || body->isLegRDetached);
  EXPECT_EQ(body->colliderTorso->lifeValue, 400);
  EXPECT_EQ(body->colliderLegLU->lifeValue, 210);
}

TEST_F(GroundScenarioTest, TheKillVolumeUnderTheWorldKillsWhatFallsOffIt) {
  start();
  ASSERT_NE(GameObject::Find("KillVolume"), nullptr) << "the scene's kill volume under the world";
  place(local(-60, 1, 0));  // past the world's edge
  for (int i = 0; i < 600 && !life->isDead; ++i) engine->Frame();
  EXPECT_TRUE(life->isDead);
  EXPECT_EQ(player->tag(), tag::DeadTag);
  EXPECT_LT(player->transform().position().y, -65);
  EXPECT_TRUE(Log::Contains("Raycast no detection"));
  game::GameOverTerminal* over = game::GameOverTerminal::Instance();
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->isRunning) << "the death started the game-over sequence";
}

}  // namespace
