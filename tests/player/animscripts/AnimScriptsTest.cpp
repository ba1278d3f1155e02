// The player's controller swap and the clip-player body: exact-speed clip
// choice, skip clips, follow-ups at normalised times and the step sounds.
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/physics/CharacterMover.h"
#include "player/PlayerRig.h"
#include "player/animscripts/AnimatorControllerManager.h"
#include "player/animscripts/ZK_AnimationScripts.h"
#include "player/particles/PlayerParticleEffects.h"
#include "player/sound/ZK_PlayerSounds.h"
#include "state/ZK_GameData.h"

namespace {

using namespace platform;
using namespace game;
using testsupport::Json;

// Works on the animator and the swap component of the player that PlayerRig builds. Both swap
// directions go through the same animator, so the tests compare its state, its parameters and its
// controller name before and after a call.
class ControllerSwapTest : public player_testing::PlayerRig {
 protected:
  void SetUp() override {
    PlayerRig::SetUp();
    swap = player->GetComponent<AnimatorControllerManager>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it.
    ASSERT_NE(swap, nullptr);
  }
  AnimatorControllerManager* swap = nullptr;
};

TEST_F(ControllerSwapTest, SwappingToTheControllerAlreadySetChangesNothing) {
  // Running first moves the state's time away from its start. A swap that restarted the state
  // would then show as a different normalised time.
  engine->RunSeconds(0.5f);
  AnimatorStateInfo before = animator->GetCurrentAnimatorStateInfo(0);
  swap->SetMainController();
  AnimatorStateInfo after = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(after.state, before.state);
  EXPECT_FLOAT_EQ(after.normalizedTime, before.normalizedTime) << "the state was not restarted";
}

TEST_F(ControllerSwapTest, TheCrawlSwapKeepsSharedParametersAndLeavesTheAnimatorOn) {
  animator->SetBool("IsCrouching", true);
  // The animator is switched off on purpose: the swap itself has to turn it on again.
  animator->setEnabled(false);
  swap->SetCrawlController();
  EXPECT_EQ(animator->controllerName(), "PlayerCrawl");
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(animator->GetBool("IsCrouching")) << "the parameter survived the swap";
  swap->SetMainController();
  EXPECT_EQ(animator->controllerName(), "PlayerMainFull");
  EXPECT_TRUE(animator->GetBool("IsCrouching"));
}

// A sword body on a floor: clip player, capsule, a controller for its speeds
// (switched off: the body is driven by hand), step sounds and run dust.
class ClipBodyTest : public player_testing::PlayerRig {
 protected:
  // The clips go into the library before the scene is loaded, because the Animation component
  // refers to them by name.
  void SetUp() override {
    PlayerRig::SetUp();
    AnimationLibrary& lib = AnimationSystem::current().library();
    for (const char* name : kClips) {
      // Every clip is one second long, so a normalised time of 0.96 is also 0.96 seconds.
      std::string text = std::string(R"({"name": ")") + name + R"(", "length": 1})";
      LoadStatus added = lib.addClip(text, std::string(name) + ".json");
      ASSERT_TRUE(added.ok) << added.error;
    }
    Json clips = Json::array();
    for (const char* name : kClips) clips.push_back(name);
    // Automatic play is off for the audio source, the clip player and the dust, so whatever plays
    // in a test was started by the scripts. The paths and component names must match the objects
    // built here.
    LoadResult r = testsupport::LoadObjects(
        {testsupport::SceneObject("SwordBody")
             .At(20, 0, 20)
             .With("AudioSource", {{"playOnAwake", false}})
             .With("Animation", {{"clips", clips}, {"playAutomatically", false}})
             .With("CharacterMover")
             .With("ZK_PlayerControls", {{"enabled", false}})
             .With("ZK_PlayerParticles", {{"runDust", "SwordBody/Dust#ParticleEmitter"}})
             .With("ZK_PlayerSounds", {{"footstep1", "Player_StepHardMetal"},
                                       {"footstep2", "Player_StepMediumDirt"},
                                       {"footstep3", "Player_StepSoftGravel"},
                                       {"slide1Sound", "Player_SlideSound"}})
             .With("ZK_AnimationScripts")
             .Child(testsupport::SceneObject("Dust").With("ParticleEmitter", {{"playOnAwake", false}}))},
        "sword");
    ASSERT_TRUE(r.ok) << r.error;
    GameObject* go = GameObject::Find("SwordBody");
    scripts = go->GetComponent<ZK_AnimationScripts>();
    clipPlayer = go->GetComponent<Animation>();
    pc = go->GetComponent<ZK_PlayerControls>();
    source = go->GetComponent<AudioSource>();
    dust = go->GetComponent<ZK_PlayerParticles>();
    ASSERT_TRUE(scripts && clipPlayer && pc && source && dust);
  }
  // This one list fills both the library and the component's clip list, so a clip needed by a new
  // test is added only here.
  static constexpr const char* kClips[] = {
      "IdleStand", "IdleRelaxStart", "IdleRelaxed", "Walk1", "Run1", "Run2", "Sprint1", "Sprint2", "RunSlide",
      "CrouchWalk", "CrouchDown", "CrouchIdle", "CrouchUp", "JumpStart", "JumpRunStart", "JumpSprintStart",
      "JumpIdle", "JumpEnd", "JumpRunEnd", "JumpSprintEnd"};
  // These point into the loaded scene and own nothing; SetUp fills them anew for each test.
  ZK_AnimationScripts* scripts = nullptr;
  Animation* clipPlayer = nullptr;
  ZK_PlayerControls* pc = nullptr;
  AudioSource* source = nullptr;
  ZK_PlayerParticles* dust = nullptr;
};

TEST_F(ClipBodyTest, TheBodyStartsSheathedStandingIdle) {
  EXPECT_TRUE(scripts->IsPlayerIdle());
  EXPECT_EQ(scripts->stanceType, ZK_AnimationScripts::StanceType::SHEATH);
  EXPECT_EQ(scripts->m_timer, 0);
}

TEST_F(ClipBodyTest, OnlyTheExactSpeedsSelectALocomotionClip) {
  // Speeds are rounded to tenths. 0.25 is 2.5 tenths and goes to the even 2, giving 0.2, while
  // 0.35 is 3.5 tenths and goes to 4, giving 0.4. Rounding halves up would turn the first into
  // 0.3.
  EXPECT_FLOAT_EQ(ZK_AnimationScripts::MeasuredSpeed(3.9f, 0), 3.9f);
  EXPECT_FLOAT_EQ(ZK_AnimationScripts::MeasuredSpeed(0.25f, 0), 0.2f) << "halves to even";
  EXPECT_FLOAT_EQ(ZK_AnimationScripts::MeasuredSpeed(0.35f, 0), 0.4f);
  // Speed 4 appears twice: upright it selects Run1, and with the crouch flag set it selects
  // CrouchWalk and the crouch action instead.
  struct Case {
    float speed;
    bool crouching;
    const char* clip;
    ZK_AnimationScripts::ActionType action;
  } cases[] = {
      {1, false, "Walk1", ZK_AnimationScripts::ActionType::WALK},
      {4, false, "Run1", ZK_AnimationScripts::ActionType::RUN},
      {8, false, "Sprint1", ZK_AnimationScripts::ActionType::SPRINT},
      {4, true, "CrouchWalk", ZK_AnimationScripts::ActionType::CROUCH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // Stopping first clears the clip of the previous case, so a playing clip can only come from
    // this step.
    clipPlayer->Stop();
    pc->isCrouching = c.crouching;
    scripts->LocomotionStep(c.speed, true);
    EXPECT_TRUE(clipPlayer->IsPlaying(c.clip));
    EXPECT_EQ(scripts->characterAction, c.action);
  }
  clipPlayer->Stop();
  pc->isCrouching = false;
  scripts->LocomotionStep(3.9f, true);
  EXPECT_FALSE(clipPlayer->isPlaying()) << "3.9 with walk 1 and run 4 picks nothing";
}

TEST_F(ClipBodyTest, StepsPlayAfterTheirDelayWithDustOnlyWhenSprinting) {
  // The sound switch is static and outlives the test, so it is set here and put back to on at the
  // end.
  ZK_GameData::isSoundOn = true;
  scripts->LocomotionStep(8, true);
  EXPECT_TRUE(source->isScheduled());
  EXPECT_EQ(source->clip()->name(), "Player_StepSoftGravel") << "sound index 3";
  EXPECT_FLOAT_EQ(source->volume, 1);
  EXPECT_TRUE(dust->runDust->isPlaying());
  EXPECT_FLOAT_EQ(dust->runDust->startDelay, 0.12f);
  // The sprint's step is still pending when the run step comes, so the source keeps the sprint's
  // clip instead of taking another.
  scripts->LocomotionStep(4, true);
  EXPECT_EQ(source->clip()->name(), "Player_StepSoftGravel") << "a sounding step is not cut off";
  ZK_GameData::isSoundOn = false;
  // The source is stopped first, as the earlier step would otherwise still count as playing and
  // hide whether the walk step made a sound.
  source->Stop();
  scripts->LocomotionStep(1, true);
  EXPECT_FALSE(source->isPlaying()) << "sound switched off";
  ZK_GameData::isSoundOn = true;
}

TEST_F(ClipBodyTest, AJumpTakesItsClipsByAirSpeedAndEndsAtTheClipsMark) {
  clipPlayer->Stop();
  // The first step off the ground sets the jumping flag and plays JumpIdle. The next one at the
  // same speed, with the flag already set, takes the run's start clip.
  scripts->LocomotionStep(4, false);
  EXPECT_TRUE(scripts->jumping);
  EXPECT_TRUE(clipPlayer->IsPlaying("JumpIdle"));
  clipPlayer->Stop();
  scripts->LocomotionStep(4, false);
  EXPECT_TRUE(clipPlayer->IsPlaying("JumpRunStart"));
  clipPlayer->Stop();
  // Touching ground again only starts the end clip. The jumping flag stays set until FollowUps
  // sees that clip far enough along.
  scripts->LocomotionStep(4, true);
  ASSERT_TRUE(clipPlayer->IsPlaying("JumpRunEnd"));
  // The two times enclose the mark: 0.95 must not end the jump and 0.96 must, so the mark lies
  // above the first and no later than the second.
  clipPlayer->state("JumpRunEnd")->setNormalizedTime(0.95f);
  scripts->FollowUps();
  EXPECT_TRUE(scripts->jumping) << "not before its mark";
  clipPlayer->state("JumpRunEnd")->setNormalizedTime(0.96f);
  scripts->FollowUps();
  EXPECT_FALSE(scripts->jumping);
}

TEST_F(ClipBodyTest, SkipClipsHoldOffARestart) {
  clipPlayer->Stop();
  clipPlayer->Play("JumpIdle");
  // The jump start is asked for while JumpIdle plays and must be refused, or a body already in the
  // air would begin its take-off again.
  scripts->AnimJumpStart();
  EXPECT_FALSE(clipPlayer->IsPlaying("JumpStart")) << "JumpIdle already plays";
  clipPlayer->Stop();
  // The same rule for standing: a body that is already relaxed is not sent back to the upright
  // idle.
  clipPlayer->Play("IdleRelaxed");
  scripts->IdleStand(false);
  EXPECT_FALSE(clipPlayer->IsPlaying("IdleStand"));
}

TEST_F(ClipBodyTest, AttackingFreezesLocomotionAndDrawsTheBlade) {
  scripts->attacking = true;
  clipPlayer->Stop();
  // A whole frame is run here instead of a single locomotion step, so the component's own update
  // has to notice the attack, hold back the clips and change the stance.
  engine->Frame();
  EXPECT_FALSE(clipPlayer->isPlaying());
  EXPECT_EQ(scripts->stanceType, ZK_AnimationScripts::StanceType::UNSHEATH_REAR);
  scripts->attacking = false;
  // The stance outlasts the attack. Speed 4 gave Run1 while the blade was sheathed and gives Run2
  // now, although the attack flag is off again.
  scripts->LocomotionStep(4, true);
  EXPECT_TRUE(clipPlayer->IsPlaying("Run2")) << "the drawn-blade run";
}

}  // namespace
