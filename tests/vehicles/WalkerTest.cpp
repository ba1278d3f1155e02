// The walker: the boost meter and its cooldown, the boost jump's timers,
// footsteps (rounding, one per clip, the noise tag), the booster-end sound
// sequence, the start mute, the pull down after a jump, the engine's delayed
// glow, the ejections and the wreck.
#include <gtest/gtest.h>

#include <cmath>
#include "body/SoundBroadcastNotify.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Graphics.h"
#include "state/GameDataScript.h"
#include "vehicles/Vehicle_HUD.h"
#include "vehicles/WalkerFixture.h"

namespace vehicles_test {
namespace {

using game::GameDataScript;

// Exercises the walker from small calculations up to whole scenes. Driving tests let the scene
// settle, call Board and then use input, direct calls or hand-set state; sound tests leave the
// walker parked, wait out the start mute and call the sound component themselves. Delays are
// checked by looking shortly before and shortly after the moment they should end, with frames of
// 1/64 s setting the precision. Some tests write fields such as the boost timer or the smoothed
// speed directly, to reach a state without playing up to it.
TEST(WalkerFootstep, SpeedToOneDecimalSendsHalvesToTheEvenDigit) {
  const struct {
    float speed, tenths;
  } cases[] = {
      {0.24f, 0.2f}, {0.25f, 0.2f}, {0.26f, 0.3f}, {0.35f, 0.4f}, {0.45f, 0.4f},
      {0.05f, 0.0f}, {1.04f, 1.0f}, {0.0f, 0.0f},  {NAN, 0.0f},
  };
  // In tenths, 0.35 is 3.5 and goes up to 4, while 0.45 is 4.5 and goes down to 4: a half goes to
  // the even digit. A speed that is not a number counts as standing still.
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(VehicleWalkerSounds::ToTenths(c.speed), c.tenths) << c.speed;
}

TEST_F(WalkerTest, TheBoostMeterRunsThreeSecondsAndRefillsInSix) {
  GameObject& hudGo = engine.CreateObject("VehicleHUD");
  auto* hud = hudGo.AddComponent<game::Vehicle_HUD>();
  hud->powerText = hudGo.AddComponent<Text>();
  engine.RunSeconds(0.5f);
  Board();
  engine.RunSeconds(0.5f);
  // Boost held for `hold` seconds, then released for `rest`.
  const struct {
    float hold, rest, fraction;
    bool cooldown, boosting;
  } cases[] = {
      {1.0f, 0.0f, 2.0f / 3, false, false},
      {1.0f, 1.0f, 5.0f / 6, false, false},
      {1.0f, 2.05f, 1.0f, false, false},
      {3.2f, 0.0f, 0.2f / 6, true, false},  // ran dry at 3 s, stopped the boost, refilling
      {3.2f, 5.6f, 5.8f / 6, true, false},  // still cooling
      {3.2f, 5.9f, 1.0f, false, false},     // full 6 s after it ran dry
  };
  InputSystem& in = InputSystem::current();
  Vehicle_Bipedal& b = Body();
  for (const auto& c : cases) {
    // A full meter and a cleared cooldown make each case independent of the one before it.
    b.boostTimer = b.boostMaxDuration;
    b.isBoostCooldown = false;
    in.PressButton("P2");
    engine.RunSeconds(c.hold);
    in.ReleaseButton("P2");
    engine.Frame();  // the release is seen
    engine.RunSeconds(c.rest);
    // The meter holds 3 s and refills at half speed. Holding for 1 s leaves 2 s, and 1 s of rest
    // adds 0.5 s, so 2.5 of 3 is 5/6. After a 3.2 s hold it has been refilling for 0.2 s of 6. The
    // tolerance absorbs the extra frame and the frame steps.
    EXPECT_NEAR(b.boostPercentage, c.fraction, 0.02f) << c.hold << "+" << c.rest;
    EXPECT_EQ(b.isBoostCooldown, c.cooldown) << c.hold << "+" << c.rest;
    EXPECT_EQ(b.isBoosting, c.boosting) << c.hold << "+" << c.rest;
  }
  EXPECT_EQ(hud->powerText->text, game::Vehicle_HUD::BoostText(10, 10));

  // Emptied, the meter refuses boosts and boost jumps until it is full.
  in.PressButton("P2");
  engine.RunSeconds(3.2f);
  in.ReleaseButton("P2");
  engine.RunSeconds(1.5f);  // 1.7 s of the 6 s refill
  // 1.7 of 6 seconds is 0.28, which fills two of the ten segments.
  EXPECT_EQ(hud->powerText->text, game::Vehicle_HUD::BoostText(2, 10));
  // Called directly, without the button, to show that the refusal lies in the walker and not in
  // the input handling.
  b.StartBoost(true);
  b.StartBoostJump();
  EXPECT_FALSE(b.isBoosting);
  EXPECT_FALSE(b.isBoostJumping);
}

TEST_F(WalkerTest, ABoostJumpEndsBoostingAfterExactlyOnePointSevenSeconds) {
  engine.RunSeconds(0.5f);
  Board();
  engine.RunSeconds(0.5f);
  Vehicle_Bipedal& b = Body();
  b.StartBoost(true);
  b.StartBoostJump();
  EXPECT_FALSE(b.isBoostJumping) << "refused while boosting";
  b.StartBoost(false);
  // The frame lets the ended boost settle before the jump is asked for.
  engine.Frame();
  // The checks below step frame by frame towards offsets from this moment, so the lengths of the
  // single waits do not add up to an error.
  const float start = Time::time();
  b.StartBoostJump();
  // Both flags are set within the call itself; no frame has passed yet.
  EXPECT_TRUE(b.isBoosting);
  EXPECT_TRUE(b.isBoostJumping);
  EXPECT_TRUE(Playing(*walker, "Boosters"));
  engine.RunSeconds(0.15f);
  EXPECT_FALSE(Playing(*walker, "Boosters")) << "the flames are cut after 0.1 s";
  while (Time::time() - start < 1.05f) engine.Frame();
  EXPECT_TRUE(Playing(*walker, "BoostersEnd")) << "the end burst shows from 1 s to 1.3 s";
  while (Time::time() - start < 1.35f) engine.Frame();
  EXPECT_FALSE(Playing(*walker, "BoostersEnd"));
  while (Time::time() - start < 1.68f) engine.Frame();
  // Still boosting at 1.68 s and finished at 1.72 s, which pins the end to 1.7 s within about two
  // or three frames.
  EXPECT_TRUE(b.isBoosting);
  while (Time::time() - start < 1.72f) engine.Frame();
  EXPECT_FALSE(b.isBoosting);
  EXPECT_FALSE(b.isBoostJumping);
  EXPECT_LT(b.boostPercentage, 1.0f) << "the jump drained the meter like a boost";
}

TEST_F(WalkerTest, AFootfallPlaysAndTagsOnlyAboveTwoTenthsAndOncePerFootstepClip) {
  engine.RunSeconds(3.5f);  // past the start mute and the parked freeze
  // Speeds the mover had over the last step: 0.25 rounds to 0.2 and is silent.
  for (float speed : {0.24f, 0.25f, 0.26f}) {
    AudioSystem::current().clearPlays();
    engine.Frame();
    // Moving by speed times the frame's length makes the mover's own velocity equal to the wanted
    // speed, which is what the footstep reads.
    Mover().Move(Vector3{speed, 0, 0} * Time::deltaTime());
    Sounds().PlayFootstepSound();
    Sounds().PlayFootstepSound();  // a second footfall within the clip's length
    // Separates the three test speeds: 0.25 becomes 0.2, which is not above the limit, while 0.26
    // becomes 0.3 and is heard.
    const bool audible = speed > 0.255f;
    EXPECT_EQ(Plays("Walker_Footstep").size(), audible ? 1u : 0u) << speed;
    EXPECT_EQ(CountNamed("SoundTagFootstep-Walker_Mk1") > 0, audible) << speed;
    // Waiting out the clip keeps one speed's footstep from blocking the next speed's.
    engine.RunSeconds(0.5f);  // the footstep clip is 0.45 s long
  }
  // The plays are cleared at the start of each round, so what remains here is the single step at
  // 0.26.
  auto steps = Plays("Walker_Footstep");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FLOAT_EQ(steps[0].second, 4);
  engine.RunSeconds(0.2f);
  // The gear sound comes with a short delay after the step, so it is looked for only after a
  // further 0.2 s.
  EXPECT_EQ(Plays("Walker_MotorGear").size(), 1u) << "the gear follows the audible step";
  for (auto& go : AllObjects()) {
    if (go->name() == "SoundTagFootstep-Walker_Mk1") {
      EXPECT_FLOAT_EQ(go->GetComponent<game::SoundBroadcastNotify>()->soundRadius, 33);
    }
  }
}

TEST_F(WalkerTest, EndingABoostPlaysTheLandingPatternAndBringsTheEngineLoopBack) {
  engine.RunSeconds(3.5f);
  VehicleWalkerSounds& s = Sounds();
  auto* loop = s.engineAudioSource.get();
  // The boosters take over the engine's source: its clip changes and its near distance grows to
  // 14.
  s.PlayBoostSound();
  EXPECT_EQ(loop->clipName, "Walker_Boosters");
  EXPECT_FLOAT_EQ(loop->minDistance, 14);
  AudioSystem::current().clearPlays();
  // Taken on the unscaled clock, the one against which the plays are compared below.
  const float start = Time::unscaledTime();
  s.StopBoostSound();
  s.StopBoostSound();  // only while boosting: once
  engine.RunSeconds(1.2f);
  EXPECT_EQ(Plays("Walker_BoostersEnd", start).size(), 1u);
  auto steps = Plays("Walker_Footstep", start);
  ASSERT_EQ(steps.size(), 2u);
  // Landing pattern after the stop: gear at 0.5 s, steps at 0.6 s and 0.7 s, gear again at 1.0 s.
  // The tolerance of 0.02 s is a little more than one frame.
  EXPECT_NEAR(steps[0].first, 0.6f, 0.02f);
  EXPECT_NEAR(steps[1].first, 0.7f, 0.02f);
  EXPECT_FLOAT_EQ(steps[0].second, 8);
  auto gears = Plays("Walker_MotorGear", start);
  ASSERT_EQ(gears.size(), 2u);
  EXPECT_NEAR(gears[0].first, 0.5f, 0.02f);
  EXPECT_NEAR(gears[1].first, 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(gears[0].second, 1.3f);
  EXPECT_EQ(loop->clipName, "Walker_Boosters") << "the loop comes back only after 1.5 s";
  // Makes 1.55 s since the stop, just past the 1.5 s after which the engine clip and its near
  // distance of 2 return.
  engine.RunSeconds(0.35f);
  EXPECT_EQ(loop->clipName, "Walker_EngineLoop");
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_FLOAT_EQ(loop->minDistance, 2);
}

TEST_F(WalkerTest, MechanicalClipSoundsAreMuteForTheFirstThreeSeconds) {
  engine.RunSeconds(2.8f);
  // Index 1 is the second entry of the fixture's mechanical sounds. At 2.8 s it is swallowed and
  // at 3.1 s it is heard.
  Sounds().PlayMechanicalSound(1);
  EXPECT_TRUE(Plays("Walker_Hydraulics").empty());
  engine.RunSeconds(0.3f);
  Sounds().PlayMechanicalSound(1);
  Sounds().PlayMechanicalSound(7);  // no such clip: nothing
  auto plays = Plays("Walker_Hydraulics");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].second, 3);
}

TEST_F(WalkerTest, GravityAfterAJumpPullsTheMoverDownUntilTheGroundStopsIt) {
  // Lifted well clear of the ground, so the first step of the pull can be measured before anything
  // stops it.
  walker->transform().setPosition({0, 3.5f, 0});
  engine.Frame();
  Sounds().ApplyGravityOnJump();
  engine.Frame();
  EXPECT_NEAR(walker->transform().position().y, 2.5f, 0.01f) << "one metre per tween step";
  // At a metre per step, 0.6 s would carry the walker far below the plane. It ends at 0 because
  // the pull goes through the mover, which collides with the ground.
  engine.RunSeconds(0.6f);
  EXPECT_NEAR(walker->transform().position().y, 0, 0.1f);
  EXPECT_TRUE(Mover().isGrounded());
  const float rested = walker->transform().position().y;
  engine.RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(walker->transform().position().y, rested) << "the pull ends after 0.5 s";
}

TEST_F(WalkerTest, EngineOffAndStandingReadoutsAndTheFixedBattery) {
  engine.RunSeconds(0.5f);
  EXPECT_EQ(Pilot().GetSimSpeedKPH(), 0);
  EXPECT_EQ(Pilot().GetSimEngineRPM(), 0);
  // The battery reads 90 although the engine is off.
  EXPECT_EQ(Pilot().GetSimBatteryPower(), 90);
  Board();
  engine.RunSeconds(0.5f);
  // An engine running at a standstill reads 0.1 instead of 0, so the readout tells idling from
  // off.
  EXPECT_FLOAT_EQ(Pilot().GetSimEngineRPM(), 0.1f);
  // A boarded walker carries the player's tag; the ejection tests check that it gets its own back.
  EXPECT_EQ(walker->tag(), "Player");
  EXPECT_TRUE(Anim().enabled());
  EXPECT_TRUE(Mover().detectCollisions());
}

TEST_F(WalkerTest, TheEngineTagsItsNoiseAtMostEveryThreeQuartersOfASecond) {
  engine.RunSeconds(0.5f);
  Board();
  // Seconds after boarding: none at 0.7, one tag at 0.8 and two at 1.55, which fits tags at 0.75
  // and 1.5. The first must still exist when the second is counted.
  engine.RunSeconds(0.7f);
  EXPECT_EQ(CountNamed("SoundTagEngine-Walker_Mk1"), 0);
  engine.RunSeconds(0.1f);
  EXPECT_EQ(CountNamed("SoundTagEngine-Walker_Mk1"), 1);
  engine.RunSeconds(0.75f);
  EXPECT_EQ(CountNamed("SoundTagEngine-Walker_Mk1"), 2);
}

// Review: the walker's gun is optional like its other fittings.
TEST_F(WalkerTest, AWalkerWithoutAGunStartsAimsAndStops) {
  engine.RunSeconds(0.5f);
  Board();
  EXPECT_FALSE(Pilot().hasWeapon);
  // Set by hand to send the walker through its aiming code without a weapon.
  Pilot().isAiming = true;
  engine.RunSeconds(0.5f);
  Pilot().StartEngine(false);
  engine.RunSeconds(0.5f);
  EXPECT_FALSE(Pilot().IsEngineOn());
}

// Review: a stop within the glow delay leaves the parts dark and the triggers off.
TEST_F(WalkerTest, AnEngineStoppedWithinASecondNeverLightsItsPartsOrArmsItsTriggers) {
  engine.RunSeconds(0.5f);
  GameObject* glow = Body().emmissionMesh[0].get();
  Collider* trigger = Body().hitAndRunCollisions[0]->GetComponent<Collider>();
  Board();
  // Past the one-second delay, a running engine has lit the part and armed the trigger. This is
  // the normal case that the short run below is compared with.
  engine.RunSeconds(1.1f);
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_TRUE(trigger->enabled());
  Pilot().StartEngine(false);
  // The part goes dark inside the stop call, before another frame runs.
  EXPECT_FALSE(glow->activeSelf());
  Pilot().StartEngine(true);
  engine.RunSeconds(0.5f);
  Pilot().StartEngine(false);
  // Waits beyond the moment at which the second start would have lit the part, so a delayed step
  // left over from it would show up here.
  engine.RunSeconds(1.0f);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_FALSE(trigger->enabled());
}

// Review: a paused frame has no root-motion speed, and the smoothing stays a number.
TEST_F(WalkerTest, APausedFrameKeepsTheSpeedANumberAndTheHudUpdating) {
  GameObject& hudGo = engine.CreateObject("VehicleHUD");
  auto* hud = hudGo.AddComponent<game::Vehicle_HUD>();
  hud->speedText = hudGo.AddComponent<Text>();
  engine.RunSeconds(0.5f);
  Board();
  InputSystem::current().SetAxis("Vertical", 1);
  engine.RunSeconds(2);
  const float walking = Pilot().vehicleSpeed;
  EXPECT_NEAR(walking, 1.6f * 6.12f, 1.0f);
  GameDataScript::isGamePaused = true;
  // With the time scale at zero a frame lasts no time. Distance divided by time would then be 0 /
  // 0, and once that entered the smoothed speed, later frames could not get rid of it.
  Time::setTimeScale(0);
  engine.RunFrames(5);
  EXPECT_FALSE(std::isnan(Pilot().vehicleSpeed));
  EXPECT_FLOAT_EQ(Pilot().vehicleSpeed, walking) << "no time passed";
  EXPECT_EQ(hud->speedText->text, game::Vehicle_HUD::SpeedText(walking));
  GameDataScript::isGamePaused = false;
  Time::setTimeScale(1);
  engine.RunSeconds(0.5f);
  // Walking speed returns to about 1.6 * 6.12 = 9.8 after the pause, so the smoothing picks up
  // where it stopped.
  EXPECT_NEAR(Pilot().vehicleSpeed, 1.6f * 6.12f, 1.0f);
  InputSystem::current().SetAxis("Vertical", 0);
}

// Review: an ejection stops the walker where it is; a dead pilot keeps its tag.
TEST_F(WalkerTest, ADeadPilotIsThrownOutOnceAndTheEmptyWalkerStopsWalking) {
  engine.RunSeconds(0.5f);
  Board();
  InputSystem::current().SetAxis("Vertical", 1);
  engine.RunSeconds(1.5f);
  // The death is staged through the life record and the tag. Both are set before the frame in
  // which the walker notices it.
  life->isDead = true;
  pilot->setTag("DeadTag");
  engine.Frame();
  EXPECT_TRUE(Pilot().isEjecting);
  EXPECT_EQ(pilot->transform().parent(), nullptr);
  const Vector3 left = walker->transform().position();
  engine.RunSeconds(2.9f);
  // The pilot leaves the seat at once, but the walker keeps its driver reference for 3 s: still
  // there at 2.9 s, gone at 3.1 s.
  EXPECT_EQ(Pilot().GetDriverObject(), pilot) << "cleared after 3 s";
  engine.RunSeconds(0.2f);
  EXPECT_EQ(Pilot().GetDriverObject(), nullptr);
  EXPECT_FALSE(Pilot().isEjecting);
  EXPECT_TRUE(Pilot().isCabinBreached);
  EXPECT_TRUE(Log::Contains("Walker SetCabinOpen"));
  EXPECT_EQ(pilot->tag(), "DeadTag");
  EXPECT_EQ(walker->tag(), "VehicleTag");
  // The forward axis is still held at 1, so the walker must drop the input itself once nobody
  // drives it.
  EXPECT_FLOAT_EQ(Anim().GetFloat("MoveY"), 0);
  // Measured from the place of the ejection, so the allowance covers the short slide while the
  // walk ends.
  EXPECT_LT(Vector3::Distance(walker->transform().position(), left), 0.15f);
  engine.RunSeconds(3.1f);
  EXPECT_FALSE(Anim().enabled()) << "the parked walker freezes as after an engine stop";
  InputSystem::current().SetAxis("Vertical", 0);
}

TEST_F(WalkerTest, AStunThrowsThePilotOutAtOnce) {
  engine.RunSeconds(0.5f);
  Board();
  InputSystem::current().SetAxis("Vertical", 1);
  engine.RunSeconds(1);
  Pilot().EndDriveModeEjectRagdoll();
  // Unlike the ejection of a dead pilot, this one clears the driver within the call, with no
  // three-second wait.
  EXPECT_EQ(Pilot().GetDriverObject(), nullptr);
  EXPECT_FALSE(Pilot().IsEngineOn());
  EXPECT_EQ(walker->tag(), "VehicleTag");
  EXPECT_EQ(pilot->tag(), "Player");
  EXPECT_EQ(pilot->transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(Anim().GetFloat("MoveY"), 0);
  // The run-over trigger stays armed after a stun, while an ordinary engine stop switches it off.
  EXPECT_TRUE(Body().hitAndRunCollisions[0]->GetComponent<Collider>()->enabled());
  Pilot().EndDriveModeEjectRagdoll();  // nobody inside now: only the walker stops
  InputSystem::current().SetAxis("Vertical", 0);
}

TEST_F(WalkerTest, RunningIntoAPlainObjectFastFreezesItInsteadOfWakingIt) {
  engine.RunSeconds(0.5f);
  Board();
  engine.RunSeconds(1.2f);  // the run-over trigger is armed 1 s after the start
  auto* trigger = Body().hitAndRunCollisions[0].get();
  // The limit lies between the two test speeds: 40 freezes the crate and 10 leaves it dynamic.
  trigger->hitSpeed = 20;
  const struct {
    float speed;
    bool frozen;
  } cases[] = {{40, true}, {10, false}};
  float x = 0;
  for (const auto& c : cases) {
    GameObject& crate = engine.CreateObject("Crate");
    // Each crate starts well away from the walker and spends a frame there, so that moving it
    // later counts as entering the trigger.
    crate.transform().setPosition({x += 10, 1.5f, 0});
    crate.AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    auto* rb = crate.AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    engine.Frame();
    // Written directly, since the trigger judges an impact by this smoothed speed and the walker
    // is standing still.
    Body().velocityLerp = c.speed;
    crate.transform().setPosition(trigger->transform().position());
    engine.RunFrames(2);
    EXPECT_EQ(rb->isKinematic(), c.frozen) << c.speed;
  }
}

TEST_F(WalkerTest, DestroyedLegsMakeAnImmobileDynamicWreckForGood) {
  engine.RunSeconds(0.5f);
  Board();
  engine.RunSeconds(0.5f);
  // Sent by name to the walker's object, so the test does not depend on which component handles
  // it.
  walker->SendMessage("SetAsImmobile");
  EXPECT_TRUE(Pilot().IsImmobile());
  EXPECT_FALSE(walker->GetComponent<Rigidbody>()->isKinematic());
  // The mover gives up its collisions when the body turns dynamic, leaving the rigid body to carry
  // the wreck.
  EXPECT_FALSE(Mover().detectCollisions());
  EXPECT_TRUE(Anim().GetBool("IsImmobile"));
  engine.RunSeconds(0.5f);
  EXPECT_FALSE(walker->GetComponent<Rigidbody>()->isKinematic()) << "the after-frame step leaves a wreck dynamic";
  Pilot().StartEngine(false);
  // Starting the engine normally turns the mover's collisions on, so this restart is the case that
  // could undo the wreck.
  Pilot().StartEngine(true);
  EXPECT_FALSE(Mover().detectCollisions()) << "nothing mends a wreck";
}

}  // namespace
}  // namespace vehicles_test
