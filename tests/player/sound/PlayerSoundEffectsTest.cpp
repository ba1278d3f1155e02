// The player's sound hub: footstep gates and rhythm by gait, surface clips,
// step pitch, silent steps, the shared body source, the landing handlers,
// the foot particles and sparks, and the sprint sprays.
#include "player/sound/PlayerSoundEffects.h"

#include <gtest/gtest.h>

#include "body/AbilityManager.h"
#include "body/SoundBroadcastNotify.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEmitter.h"
#include "player/PlayerRig.h"
#include "player/particles/PlayerParticleEffects.h"
#include "player/sound/FootstepEffects.h"
#include "world/AudioTools.h"

namespace {

using namespace platform;
using namespace game;
using sound::Gait;

// A default StepState counts as grounded, so each row changes a single flag. Crouching stops only
// the walk and an open mini terminal only the sprint; the other flags stop all three gaits.
TEST(FootstepRules, EachGaitHasItsOwnGates) {
  struct Case {
    const char* what;
    sound::StepState s;
    bool walk, run, sprint;
  } cases[] = {
      {"standing on the ground", {}, true, true, true},
      {"dead", {.dead = true}, false, false, false},
      {"crouching", {.crouching = true}, false, true, true},
      {"in the air", {.grounded = false}, false, false, false},
      {"jumping", {.jumping = true}, false, false, false},
      {"sliding", {.sliding = true}, false, false, false},
      {"mini terminal open", {.terminalOpen = true}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sound::StepAllowed(Gait::Walk, c.s), c.walk);
    EXPECT_EQ(sound::StepAllowed(Gait::Run, c.s), c.run);
    EXPECT_EQ(sound::StepAllowed(Gait::Sprint, c.s), c.sprint);
  }
}

// The interval is in game time and shrinks with the time scale: 0.78 * 0.25 = 0.195 game seconds,
// which still take 0.78 s of real time at a quarter speed. Load adds 0.1 s to a run, and the
// sprint depends on the animation speed.
TEST(FootstepRules, TheIntervalFollowsTheTimeScaleLoadAndAnimationSpeed) {
  EXPECT_FLOAT_EQ(sound::StepInterval(Gait::Walk, 1, false, 1), 0.78f);
  EXPECT_FLOAT_EQ(sound::StepInterval(Gait::Walk, 0.25f, false, 1), 0.195f);
  EXPECT_FLOAT_EQ(sound::StepInterval(Gait::Run, 1, false, 1), 0.48f);
  EXPECT_FLOAT_EQ(sound::StepInterval(Gait::Run, 1, true, 1), 0.58f);
  EXPECT_FLOAT_EQ(sound::StepInterval(Gait::Sprint, 1, false, 2), 0.14f);
  EXPECT_LE(sound::StepInterval(Gait::Sprint, 1, false, 0), 0) << "no sprint rhythm while the animation stands";
}

TEST(FootstepRules, StepsUpAndDownBendThePitch) {
  EXPECT_FLOAT_EQ(sound::StepPitch(sound::HeightChange(0, 0.35f)), 1.05f);
  EXPECT_FLOAT_EQ(sound::StepPitch(sound::HeightChange(0, 0.25f)), 1);
  EXPECT_FLOAT_EQ(sound::StepPitch(sound::HeightChange(0, -0.35f)), 0.87f);
  EXPECT_FLOAT_EQ(sound::StepPitch(sound::HeightChange(0, -0.3f)), 1);
}

class PlayerSoundTest : public player_testing::PlayerRig {
 protected:
  // With the animation driver and the controller switched off, posture and surface flags stay as a
  // test writes them, and steps come only from the test's own calls.
  void SetUp() override {
    PlayerRig::SetUp();
    sounds = player->GetComponent<PlayerSoundEffects>();
    particles = player->GetComponent<PlayerParticleEffects>();
    ASSERT_TRUE(sounds && particles && sounds->bodyAudioSource);
    // The animation driver resets the step clock of a standing robot every
    // frame; the tests drive the cadence themselves.
    anims->setEnabled(false);
    // The controller would put its posture flags back from the (absent) HUD.
    controls->setEnabled(false);
    // The log and the read position are reset together, because from_ indexes into the log and
    // would point past its end if only the log were cleared.
    AudioSystem::current().clearPlays();
    from_ = 0;
  }
  // The plays since the last call.
  std::vector<PlayRecord> plays() {
    // Reading consumes: with three plays logged and from_ at 1, this returns the last two and
    // moves from_ to 3, so a second call returns nothing until something new plays.
    const auto& all = AudioSystem::current().plays();
    std::vector<PlayRecord> out(all.begin() + static_cast<long>(from_), all.end());
    from_ = all.size();
    return out;
  }
  // Counts the noise tags alive now whose name starts with the kind, leaving out those already due
  // for destruction. Unlike plays(), it does not start over between calls, so the numbers add up
  // while the tags live.
  int tags(const std::string& kind) {
    int n = 0;
    for (auto* t : FindObjectsOfType<SoundBroadcastNotify>())
      if (t->gameObject().name().rfind("NoiseTag" + kind, 0) == 0 && !t->gameObject().destroyPending()) ++n;
    return n;
  }
  // Runs the gait's timed step once per frame for `frames` frames.
  void stride(Gait gait, int frames) {
    // The frame advances before the step call, so each call sees the new time. At 0.01 s a frame,
    // 49 frames just pass a run step's 0.48 s and 79 frames a walk step's 0.78 s.
    for (int i = 0; i < frames; ++i) {
      engine->Frame();
      if (gait == Gait::Walk) sounds->PlayWalkSoundUpdate();
      else if (gait == Gait::Run) sounds->PlayRunSoundUpdate();
      else sounds->PlaySprintSoundUpdate();
    }
  }
  PlayerSoundEffects* sounds = nullptr;
  PlayerParticleEffects* particles = nullptr;
  size_t from_ = 0;
};

TEST_F(PlayerSoundTest, TheBodyIsTheListenerAndTheSurfacePicksTheClip) {
  EXPECT_EQ(AudioTools::listenerPosition.get(), &player->transform());
  struct Case {
    int surface;
    std::string clip;
  } cases[] = {{0, sounds->footstepSoftSurface}, {1, sounds->footstepMediumSurface},
               {2, sounds->footstepHardSurface}, {7, sounds->footstepHardSurface}};
  // Surface 7 has no clip of its own and falls back to the hard one.
  for (const Case& c : cases) {
    controls->floorSurfaceType = c.surface;
    EXPECT_EQ(sounds->GetFloorSurfaceSound(), c.clip);
  }
  // The table above would also pass if the clips were all the same name, so they are checked to
  // differ.
  EXPECT_NE(sounds->footstepSoftSurface, sounds->footstepMediumSurface);
  EXPECT_NE(sounds->footstepMediumSurface, sounds->footstepHardSurface);
}

// In 2 s the steps fall due at about 0.78 s and 1.56 s, and the third would come at 2.34 s, hence
// exactly two. The tolerance of 0.02 s is two frames, since a step can only play on a whole frame.
TEST_F(PlayerSoundTest, AtAQuarterTimeScaleAWalkStillStepsEvery078SecondsOfRealTime) {
  Time::setTimeScale(0.25f);
  stride(Gait::Walk, 200);  // 2 s of real time at 0.01 s frames
  std::vector<PlayRecord> steps = plays();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_NEAR(steps[1].time - steps[0].time, 0.78f, 0.02f);
  EXPECT_EQ(steps[0].clip, sounds->footstepHardSurface);
  EXPECT_FLOAT_EQ(steps[0].volume, 0.3f);
  EXPECT_EQ(tags("Walk"), 2);
}

TEST_F(PlayerSoundTest, RunAndSprintStepsAreLouderAndTaggedByGait) {
  stride(Gait::Run, 50);
  std::vector<PlayRecord> run = plays();
  ASSERT_EQ(run.size(), 1u);
  EXPECT_FLOAT_EQ(run[0].volume, 0.6f);
  EXPECT_EQ(tags("Run"), 1);
  // 0.3 s holds one sprint step and is too short for a second.
  stride(Gait::Sprint, 30);
  std::vector<PlayRecord> sprint = plays();
  ASSERT_EQ(sprint.size(), 1u);
  EXPECT_FLOAT_EQ(sprint[0].volume, 1);
  EXPECT_EQ(tags("Sprint"), 1);
}

// The walk gets a full second, more than its 0.78 s interval, so the silence comes from the crouch
// and not from a step that was not yet due.
TEST_F(PlayerSoundTest, ACrouchedWalkIsSilentButACrouchedRunSteps) {
  controls->isCrouching = true;
  stride(Gait::Walk, 100);
  EXPECT_TRUE(plays().empty());
  stride(Gait::Run, 50);
  EXPECT_EQ(plays().size(), 1u);
}

// The step falls due at 0.48 s, while the player is in the air from 0.45 s to 0.55 s. It is
// dropped and the clock restarts, so the next one is due near 0.96 s and the run ends silent at
// 0.65 s. If the clock had kept the missed step, it would play on landing.
TEST_F(PlayerSoundTest, AFailedGateStillCostsTheStep) {
  stride(Gait::Run, 45);
  controls->isJumping = true;
  stride(Gait::Run, 10);  // the step comes due in the air
  controls->isJumping = false;
  stride(Gait::Run, 10);
  EXPECT_TRUE(plays().empty()) << "the clock started over when the step fell due";
}

TEST_F(PlayerSoundTest, StepsUpOrDownPlayAtTheirPitch) {
  struct Case {
    float previousBelow;
    float pitch;
  } cases[] = {{0.35f, 1.05f}, {0.25f, 1}, {-0.35f, 0.87f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.previousBelow);
    // Puts the step clock back to zero, so 49 frames give exactly one step in each case.
    sounds->ResetMoveTimers();
    // Places the last ground below the player for a positive value, which makes the coming step a
    // step up; a negative value places it above, a step down.
    sounds->previousGroundYPosition = player->transform().position().y - c.previousBelow;
    stride(Gait::Run, 49);
    std::vector<PlayRecord> p = plays();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_FLOAT_EQ(p[0].pitch, c.pitch);
  }
}

// With silent steps a run drops from 0.6 to the walk's 0.3 and leaves a walk tag in place of a run
// tag. A walk is already that quiet and keeps its volume, so the second walk tag comes from the
// real walk.
TEST_F(PlayerSoundTest, SilentStepsQuietenRunningButNotWalking) {
  body->abilityManager()->comboAbilities.sp_SilentSteps = true;
  stride(Gait::Run, 49);
  std::vector<PlayRecord> run = plays();
  ASSERT_EQ(run.size(), 1u);
  EXPECT_FLOAT_EQ(run[0].volume, 0.3f);
  EXPECT_EQ(tags("Run"), 0);
  EXPECT_EQ(tags("Walk"), 1);
  stride(Gait::Walk, 79);
  std::vector<PlayRecord> walk = plays();
  ASSERT_EQ(walk.size(), 1u);
  EXPECT_FLOAT_EQ(walk[0].volume, 0.3f);
  EXPECT_EQ(tags("Walk"), 2);
}

TEST_F(PlayerSoundTest, AProneWalkDragsTheBodyTwice) {
  controls->isProning = true;
  stride(Gait::Walk, 79);
  stride(Gait::Walk, 0);
  // No step calls are made here, so the second, quieter drag must come from the first one's own
  // delay of 0.8 s.
  engine->RunSeconds(0.85f);
  std::vector<PlayRecord> p = plays();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].clip, sounds->bodyDrag);
  EXPECT_FLOAT_EQ(p[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(p[1].volume, 0.1f);
  EXPECT_NEAR(p[1].time - p[0].time, 0.8f, 0.02f);
}

// Stopping the slide has to put pitch and loop back, because other sounds use the same source and
// would inherit them.
TEST_F(PlayerSoundTest, TheSlideLoopsOnTheBodySourceAtThePitchOfTheSurface) {
  AudioSource& body = *sounds->bodyAudioSource;
  struct Case {
    int surface;
    float pitch;
  } cases[] = {{0, 0.75f}, {1, 0.55f}, {2, 0.15f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface);
    controls->floorSurfaceType = c.surface;
    sounds->PlaySlidingSound();
    EXPECT_TRUE(body.isPlaying());
    EXPECT_TRUE(body.loop);
    EXPECT_NEAR(body.pitch, c.pitch, 1e-5f);
    sounds->StopSlidingSound();
    EXPECT_FALSE(body.isPlaying());
    EXPECT_FLOAT_EQ(body.pitch, 1);
    EXPECT_FALSE(body.loop);
  }
}

// The slide and the boosters only start on a quiet source and leave a running sound alone, whereas
// a swoosh takes the source over at once.
TEST_F(PlayerSoundTest, TheBodySourceIsSharedAndTheBusyLoopsRefuse) {
  AudioSource& body = *sounds->bodyAudioSource;
  sounds->PlayBoosters(1, 1.3f, 0.9f);
  ASSERT_EQ(body.clip()->name(), sounds->boosters);
  sounds->PlaySlidingSound();
  EXPECT_EQ(body.clip()->name(), sounds->boosters) << "the slide waits for a quiet body source";
  sounds->StopSlidingSound();
  EXPECT_TRUE(body.isPlaying()) << "stopping the slide leaves the boosters";
  // The refused call asks for pitch 2, so a pitch still at 1.3 shows that it changed nothing.
  sounds->PlayBoosters(1, 2, 1);
  EXPECT_FLOAT_EQ(body.pitch, 1.3f) << "a second booster call while they run";
  engine->RunSeconds(1.05f);
  EXPECT_FALSE(body.isPlaying());
  EXPECT_FALSE(sounds->isBoostersPlaying);
  EXPECT_FLOAT_EQ(body.volume, 1);

  sounds->PlaySlidingSound();
  // The swoosh must also clear the slide's loop flag, or it would repeat without end.
  sounds->PlayPunchSwoosh();
  EXPECT_EQ(body.clip()->name(), sounds->bladeSlash04) << "a swoosh replaces the slide";
  EXPECT_FALSE(body.loop);
  EXPECT_EQ(tags("Run"), 1);
}

TEST_F(PlayerSoundTest, WeaponKindsPickTheirClips) {
  sounds->PlayArmWeapon(0);
  EXPECT_TRUE(plays().empty());
  sounds->PlayThrowWeapon(0);
  sounds->PlayThrowWeapon(3);
  sounds->PlayDisArmWeapon(2);
  std::vector<PlayRecord> p = plays();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].clip, sounds->bladeSlash01);
  EXPECT_EQ(p[1].clip, sounds->bladeSlash03);
  EXPECT_EQ(p[2].clip, sounds->disArmPistolSound);
  // The aim sound works as a latch: it plays once, then refuses until the reset. The reset
  // likewise returns true only when there was something to reset.
  EXPECT_TRUE(sounds->PlayStartAimingSound());
  EXPECT_FALSE(sounds->PlayStartAimingSound()) << "once per aim";
  EXPECT_TRUE(sounds->AimingSoundTriggerReset());
  EXPECT_FALSE(sounds->AimingSoundTriggerReset());
}

// Both landings get the same 0.5 s, which is long enough for the echo of the upright one to be
// heard, so a single play in the crouched case means that no echo was started.
TEST_F(PlayerSoundTest, ACrouchedLandingIsOneQuietStepWithoutEcho) {
  controls->isCrouching = true;
  sounds->AnimSoundJumpLanding(0.3f);
  engine->RunSeconds(0.5f);
  std::vector<PlayRecord> p = plays();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_FLOAT_EQ(p[0].volume, 0.3f);
  controls->isCrouching = false;
  sounds->AnimSoundJumpLanding(0.3f);
  engine->RunSeconds(0.5f);
  p = plays();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_FLOAT_EQ(p[0].volume, 1.5f);
  EXPECT_FLOAT_EQ(p[1].volume, 0.7f) << "the echo";
  EXPECT_EQ(tags("Sprint"), 2);
}

TEST_F(PlayerSoundTest, FootParticlesFollowTheSurface) {
  ParticleEmitter& dust = *particles->footSandDustEffect;
  ParticleEmitter& rocks = *particles->footSandRocksEffect;
  controls->floorSurfaceType = 0;
  sounds->PlayFootParticlesMoving(20);
  EXPECT_TRUE(dust.isPlaying());
  EXPECT_FLOAT_EQ(dust.emissionRate, 20);
  EXPECT_FLOAT_EQ(dust.transform().localPosition().z, 1.3f);
  // No particle call is made here: starting the slide sound sets the dust's rate and position by
  // itself.
  sounds->PlaySlidingSound();
  EXPECT_FLOAT_EQ(dust.emissionRate, 30);
  EXPECT_FLOAT_EQ(dust.transform().localPosition().z, -0.3f) << "the slide puts the dust behind the feet";
  controls->floorSurfaceType = 1;
  sounds->PlayFootParticlesMoving(40);
  EXPECT_TRUE(rocks.isPlaying());
  // Rocks get half the requested rate, 40 giving 20, while dust took its 20 unchanged.
  EXPECT_FLOAT_EQ(rocks.emissionRate, 20);
  EXPECT_FLOAT_EQ(rocks.transform().localPosition().z, -0.17f);
  // Stops the earlier effects first, so any emission seen on the hard surface could only come from
  // the call below.
  particles->StopAllFootParticles();
  controls->floorSurfaceType = 2;
  sounds->PlayFootParticlesStationary(40);
  EXPECT_FALSE(dust.isEmitting());
  EXPECT_FALSE(rocks.isEmitting());
}

TEST_F(PlayerSoundTest, SparksOnlyUnderSlowedTimeAndTheyClearThemselves) {
  auto sparks = [] {
    int n = 0;
    for (auto* e : FindObjectsOfType<ParticleEmitter>())
      if (e->gameObject().name().rfind("FX_FootElectric", 0) == 0) ++n;
    return n;
  };
  sounds->PlayFootParticlesMoving(20);
  EXPECT_EQ(sparks(), 0) << "time scale 1";
  // Exactly 0.5 tests the boundary, which does not count as slowed enough. At 0.25 the moving and
  // the stationary call each add one burst, hence two.
  Time::setTimeScale(0.5f);
  sounds->PlayFootParticlesMoving(20);
  EXPECT_EQ(sparks(), 0) << "only below 0.5";
  Time::setTimeScale(0.25f);
  sounds->PlayFootParticlesMoving(20);
  sounds->PlayFootParticlesStationary(20);
  EXPECT_EQ(sparks(), 2);
  engine->RunSeconds(4);  // one second of game time: past the burst's life
  EXPECT_EQ(sparks(), 0) << "a spark burst destroys itself when done";
}

TEST_F(PlayerSoundTest, TheSprintSprayFollowsTheSurface) {
  auto* fx = player->GetComponentInChildren<FootstepEffects>();
  ASSERT_NE(fx, nullptr);
  ParticleEmitter& smoke = *fx->sandSmokeEffect;
  ParticleEmitter& rocks = *fx->sandRocksEffect;
  controls->isSprinting = true;
  struct Case {
    int surface;
    bool smoke, rocks;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
  // LateUpdate is called directly, with no frame in between, so each switch of surface must start
  // the new spray and stop the old one within a single call.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface);
    controls->floorSurfaceType = c.surface;
    fx->LateUpdate();
    EXPECT_EQ(smoke.isEmitting(), c.smoke);
    EXPECT_EQ(rocks.isEmitting(), c.rocks);
  }
  // Back on the surface that gave smoke above, so only the cleared sprint flag can keep the spray
  // off.
  controls->floorSurfaceType = 0;
  controls->isSprinting = false;
  fx->LateUpdate();
  EXPECT_FALSE(smoke.isEmitting());
}

}  // namespace
