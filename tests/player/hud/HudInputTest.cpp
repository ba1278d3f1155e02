// The HUD manager's per-frame input step: aim, shooting and the P flags, fine
// aim, the full map and the pause causes, the gamepad and the d-pad.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/KeyCode.h"
#include "player/hud/HudFixture.h"

namespace {

using game::OSD_toggleButtons;
using platform::KeyCode;
using testing_hud::HudTest;

// Aim follows "Aim" on press on foot, on release in a vehicle, and not at all
// while carrying.
TEST_F(HudTest, AimIsReadOnPressOnFootOnReleaseInAVehicleAndNotWhileCarrying) {
  struct Case {
    const char* mode;
    bool pressedFrameToggles, releasedFrameToggles;
  };
  for (const Case& c : {Case{"foot", true, false}, Case{"vehicle", false, true}, Case{"carry", false, false}}) {
    SCOPED_TRACE(c.mode);
    hud->ShowCharacterControls();
    hud->isCarryObject = false;
    button("AimButton").setToggleState(false);
    frame(2);
    if (std::string(c.mode) == "vehicle") hud->ShowVehicleControls();
    if (std::string(c.mode) == "carry") hud->isCarryObject = true;
    bool before = hud->isAiming;
    input().PressButton("Aim");
    frame();
    EXPECT_EQ(button("AimButton").toggleState(), c.pressedFrameToggles);
    input().ReleaseButton("Aim");
    frame();
    EXPECT_EQ(button("AimButton").toggleState(), c.pressedFrameToggles || c.releasedFrameToggles);
    frame();
    std::string mode = c.mode;
    if (mode == "foot") {
      EXPECT_TRUE(hud->isAiming);
    } else {
      EXPECT_EQ(hud->isAiming, before);
    }
    if (mode == "vehicle") {
      EXPECT_TRUE(hud->isVehicleAiming);
    }
  }
}

TEST_F(HudTest, TabAndKeyboardExtrasWorkOnlyWithoutAGamepad) {
  input().PressKey(KeyCode::Tab);
  input().ReleaseKey(KeyCode::Tab);
  frame(3);
  EXPECT_TRUE(hud->isAiming);
  input().PressButton("K_Lshift");
  input().ReleaseButton("K_Lshift");
  frame();
  EXPECT_FALSE(hud->P2_Pressed);  // aiming: held names only, and shift is not one of them
  hud->ToggleAiming(false);
  frame();
  input().PressButton("K_Lshift");
  frame();
  EXPECT_TRUE(hud->P2_Pressed);
  EXPECT_TRUE(hud->isSprinting);
  input().ReleaseButton("K_Lshift");
  frame();

  input().ConnectGamepad("pad", "Xbox");
  frame();
  ASSERT_TRUE(hud->hasGamePad);
  input().PressKey(KeyCode::Tab);
  input().ReleaseKey(KeyCode::Tab);
  input().PressButton("K_Lshift");
  frame(3);
  EXPECT_FALSE(hud->isAiming);
  EXPECT_FALSE(hud->isSprinting);
  EXPECT_FALSE(hud->P2_Pressed);
}

// Aiming, the P flags follow the buttons held; not aiming, only their press.
TEST_F(HudTest, PFlagsAreHeldWhileAimingAndPressedDownOtherwise) {
  struct Case {
    bool aiming;
    bool frame1, frame2;
  };
  for (const Case& c : {Case{false, true, false}, Case{true, true, true}}) {
    SCOPED_TRACE(c.aiming);
    hud->ToggleAiming(c.aiming);
    frame(2);
    input().PressButton("P1");
    frame();
    EXPECT_EQ(hud->P1_Pressed, c.frame1);
    frame();
    EXPECT_EQ(hud->P1_Pressed, c.frame2);
    input().ReleaseButton("P1");
    frame();
    EXPECT_FALSE(hud->P1_Pressed);
  }
}

TEST_F(HudTest, ShootingWaitsForLastFramesPFlagsAndSilencesThemWhileAiming) {
  input().PressButton("P1");
  input().PressButton("Attack1");
  frame();
  EXPECT_TRUE(hud->P1_Pressed);
  EXPECT_TRUE(hud->isShooting) << "the frame before had no P flag";
  frame();
  EXPECT_FALSE(hud->isShooting) << "P1 from the frame before blocks the trigger";
  frame();
  EXPECT_TRUE(hud->isShooting);
  input().ReleaseButton("P1");
  input().ReleaseButton("Attack1");
  aimOn();
  input().PressButton("Attack1");
  input().PressButton("P2");
  frame(2);
  EXPECT_TRUE(hud->isShooting);
  EXPECT_FALSE(hud->P2_Pressed);
}

TEST_F(HudTest, ActionLabelsFollowTheMode) {
  auto labels = [&] {
    return hud->p1Text->text + "/" + hud->p2Text->text + "/" + hud->p3Text->text;
  };
  frame();
  EXPECT_EQ(labels(), "ACT/RUN/JMP");
  aimOn();
  EXPECT_EQ(labels(), "SP/GRD/EVD");
  hud->ToggleWeaponButtons(2, false);
  frame();
  EXPECT_EQ(labels(), "SP/RLD/EVD");
  hud->ShowVehicleControls();
  frame();
  EXPECT_EQ(labels(), "ACT/BST/JMP");
}

// The factor of a frame follows the fine-aim state at its start.
TEST_F(HudTest, FineAimFactorAndCameraSensitivity) {
  hud->SetCameraSensitivity(0.5f);
  hud->SetFineAimSensitivity(2);
  input().SetAxis("Mouse X", 1);
  frame();
  EXPECT_FLOAT_EQ(hud->fineAimingFactor, 1);
  EXPECT_FLOAT_EQ(hud->GetCameraMovement().x, 0.5f);
  aimOn();
  hud->ToggleWeaponButtons(3, false);
  EXPECT_FLOAT_EQ(hud->fineAimingFactor, 1);
  input().PressButton("Aim");  // holding the aim input counts as fine aim
  frame();
  EXPECT_FLOAT_EQ(hud->fineAimingFactor, 0.1f);
  EXPECT_FLOAT_EQ(hud->GetCameraMovement().x, 0.1f * 2);
  // "Aim" went down again, so the aim toggle went off: the next frame drops aim.
  input().ReleaseButton("Aim");
  frame(2);
  EXPECT_FALSE(hud->isAiming);
  EXPECT_FLOAT_EQ(hud->fineAimingFactor, 1);

  aimOn();
  tap("FineAim");
  frame(2);  // down, then up: the release sets fine aim
  EXPECT_FLOAT_EQ(hud->fineAimingFactor, 1) << "the change counts from the next frame";
  EXPECT_TRUE(hud->mainCrosshair->IsCrosshairactivated());
  frame();
  EXPECT_FLOAT_EQ(hud->fineAimingFactor, 0.1f);

  input().ConnectGamepad("pad", "Xbox");
  frame();
  EXPECT_FLOAT_EQ(hud->GetCameraMovement().x, 1.5f * 0.1f * 2);
}

TEST_F(HudTest, DoubleTapTimings) {
  engine->setFrameTime(0.05f);
  struct Case {
    const char* name;
    std::vector<int> framesBefore;  // frames run before each tap
    std::vector<bool> results;
  };
  const Case cases[] = {
      {"two taps 0.1 s apart", {0, 2}, {false, true}},
      {"two taps 0.4 s apart", {0, 8}, {false, false}},
      {"a third tap starts afresh", {0, 2, 0}, {false, true, false}},
      // The first pair's timer still ends 0.3 s after its first tap and resets
      // the count that the tap 0.15 s in started: 0.2 s later is no double tap.
      {"an earlier timer resets a later count", {0, 1, 2, 4}, {false, true, false, false}},
  };
  // The checkers outlive their timers (the timers run on the HUD object).
  std::vector<game::DoubleTapChecker> checkers(std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    game::DoubleTapChecker& checker = checkers[k];
    SCOPED_TRACE(c.name);
    frame(10);
    for (size_t i = 0; i < c.framesBefore.size(); ++i) {
      frame(c.framesBefore[i]);
      EXPECT_EQ(checker.CheckDoubleTap(), c.results[i]) << "tap " << i;
    }
    frame(10);
  }
}

TEST_F(HudTest, MovementAndCameraStopWhilePausedAndCancelTheRecentre) {
  input().SetAxis("Horizontal", 0.5f);
  frame();
  hud->cameraRecenterDoubleTap.doubleTapCounter = 1;
  EXPECT_FLOAT_EQ(hud->GetCharacterMovement().x, 0.5f);
  EXPECT_EQ(hud->cameraRecenterDoubleTap.doubleTapCounter, 0);
  hud->PauseMovementSec(0.5f);
  EXPECT_FLOAT_EQ(hud->GetCharacterMovement().x, 0);
  frame(40);
  EXPECT_FLOAT_EQ(hud->GetCharacterMovement().x, 0.5f);
}

// Stopping for the full map or the mini terminal must not leave the trigger,
// the sprint or a P flag on from the frame before.
TEST_F(HudTest, PausedInputDropsTheTriggerSprintAndPFlags) {
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "mini terminal" : "full map");
    aimOn();
    input().PressButton("Attack1");
    input().PressButton("P2");
    frame();
    ASSERT_TRUE(hud->isShooting);
    input().ReleaseButton("P2");
    if (terminal) hud->EnableKeyboardTypingAndPauseUserInput(true);
    else input().PressButton("MiniMap");
    frame();
    input().ReleaseButton("MiniMap");
    EXPECT_TRUE(hud->pauseUserInput);
    EXPECT_FALSE(hud->isShooting);
    EXPECT_FALSE(hud->isSprinting);
    EXPECT_FALSE(hud->P1_Pressed || hud->P2_Pressed || hud->P3_Pressed);
    input().ReleaseButton("Attack1");
    frame();
    if (terminal) hud->EnableKeyboardTypingAndPauseUserInput(false);
    else press("MiniMap");
    frame(60);
    ASSERT_FALSE(hud->pauseUserInput);
  }
}

TEST_F(HudTest, FullMapDropsAimAndInputComesBackLater) {
  engine->setFrameTime(0.1f);
  aimOn();
  input().PressButton("MiniMap");
  frame();
  input().ReleaseButton("MiniMap");
  EXPECT_TRUE(hud->IsFullMapOn());
  EXPECT_TRUE(hud->pauseUserInput);
  EXPECT_FALSE(hud->isAiming);
  EXPECT_FALSE(button("AimButton").toggleState());
  EXPECT_FALSE(button("AimButton").isVisible());
  EXPECT_FALSE(button("PauseButton").isVisible());
  frame();
  input().PressButton("MiniMap");
  frame();
  input().ReleaseButton("MiniMap");
  EXPECT_FALSE(hud->IsFullMapOn());
  EXPECT_TRUE(button("AimButton").isVisible());
  EXPECT_TRUE(button("PauseButton").isVisible());
  frame(6);
  EXPECT_TRUE(hud->pauseUserInput) << "0.6 s after closing";
  frame(2);
  EXPECT_FALSE(hud->pauseUserInput);
}

// Each cause holds the pause on its own: the map's late unpause must not
// release typing in the mini terminal, nor a timed pause.
TEST_F(HudTest, PauseCausesHoldIndependently) {
  engine->setFrameTime(0.1f);
  press("MiniMap");
  press("MiniMap");
  hud->EnableKeyboardTypingAndPauseUserInput(true);
  frame(10);
  EXPECT_TRUE(hud->pauseUserInput) << "typing still holds it after the map's 0.7 s";
  hud->PauseInputSec(0.5f);
  hud->EnableKeyboardTypingAndPauseUserInput(false);
  EXPECT_TRUE(hud->pauseUserInput);
  hud->PauseInputSec(1.0f);
  frame(7);
  EXPECT_TRUE(hud->pauseUserInput) << "the longer timed pause still runs";
  frame(5);
  EXPECT_FALSE(hud->pauseUserInput);
}

TEST_F(HudTest, GamepadWithProfileHidesSoftControlsAndMovesTheScopeButton) {
  platform::Vector3 aim = button("AimButton").transform().localPosition();
  platform::Vector3 scope = button("ScopeButton").transform().localPosition();
  input().ConnectGamepad("pad", "");
  frame();
  EXPECT_FALSE(hud->hasGamePad) << "a pad without a profile name is no gamepad";
  input().DisconnectGamepad(0);
  input().ConnectGamepad("pad", "Xbox");
  frame(2);
  EXPECT_TRUE(hud->hasGamePad);
  EXPECT_TRUE(hud->hasProfile);
  EXPECT_FALSE(hud->hasSoftControls);
  int profileLines = 0;
  for (const auto& line : platform::Log::Lines()) profileLines += line.text == ">>> Profile = STANDARD PAD";
  EXPECT_EQ(profileLines, 1) << "given once, not every frame";
  EXPECT_FALSE(button("P1Button").isVisible());
  EXPECT_FALSE(button("InfoButton").isVisible());
  EXPECT_FLOAT_EQ(button("ScopeButton").transform().localPosition().y, aim.y - 50);
  input().DisconnectGamepad(0);
  frame();
  EXPECT_FALSE(hud->hasGamePad);
  EXPECT_FALSE(hud->hasProfile);
  EXPECT_TRUE(hud->hasSoftControls);
  EXPECT_TRUE(button("P1Button").isVisible());
  EXPECT_FLOAT_EQ(button("ScopeButton").transform().localPosition().y, scope.y);
}

TEST_F(HudTest, DpadStepsToSlotsWithWeaponsAndNeverHangs) {
  input().ConnectGamepad("pad", "Xbox");
  frame();
  hud->ShowWeaponImage(3, true);
  auto step = [&](const char* dir) {
    tap(dir);
    frame();
  };
  step("Dpad_Right");
  EXPECT_TRUE(button("WeaponButton4").toggleState()) << "empty slots 1 and 2 are skipped";
  frame();
  EXPECT_TRUE(button("WeaponButton4").justToggled()) << "seen as the player's choice";
  hud->ToggleWeaponButtons(3, true);
  step("Dpad_Right");
  frame();
  EXPECT_TRUE(button("WeaponButton1").justToggled()) << "past the last slot wraps to fists";
  hud->ToggleWeaponButtons(0, false);
  step("Dpad_Left");
  frame();
  EXPECT_TRUE(button("WeaponButton4").justToggled());

  // No slot with a weapon at all (a scene without slot 0's icon): nothing
  // selected, and the step ends.
  hud->RemoveWeaponImage(3);
  hud->weaponButtons[0].weaponImage1->setEnabled(false);
  hud->ToggleWeaponButtons(0, false);
  step("Dpad_Right");
  frame();
  for (const char* b : {"WeaponButton1", "WeaponButton2", "WeaponButton3", "WeaponButton4"})
    EXPECT_FALSE(button(b).justToggled()) << b;
  // Kinds outside 0..3 select or report nothing.
  hud->weaponType = 7;
  step("Dpad_Left");
  EXPECT_FALSE(hud->GetWeaponButtonClick(9));
  hud->ToggleWeaponButtons(5, false);
  EXPECT_EQ(hud->weaponType, 7);
}

TEST_F(HudTest, DpadStepsActionButtonsWhenAMenuIsUp) {
  input().ConnectGamepad("pad", "Xbox");
  frame();
  hud->objActionButtons->ShowButtons({"Open", "Carry", "Repair"});
  frame();
  tap("Dpad_Left");
  frame();
  EXPECT_TRUE(hud->dpadActionButtonMode);
  EXPECT_EQ(hud->objActionButtons->GetSelectedButton(), 2);
  tap("Dpad_Right");
  frame();
  EXPECT_EQ(hud->objActionButtons->GetSelectedButton(), 0);
  EXPECT_FALSE(hud->GetWeaponButtonPress(0));
  EXPECT_TRUE(button("WeaponButton1").toggleState()) << "the slots are left alone";
}

}  // namespace
