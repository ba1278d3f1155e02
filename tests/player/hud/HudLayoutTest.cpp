// Control layouts with and without a gamepad, the weapons cover, the weapon
// slots, the scope panel and crosshair placement.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "player/hud/HudFixture.h"

namespace {

using game::OSD_toggleButtons;
using testing_hud::HudTest;

// Tells on from off by whether Find returns the object, so a misspelled name also gives false.
// Check a new name once where true is expected.
bool Active(const char* name) {
  platform::GameObject* o = platform::GameObject::Find("HUD/Rig/Canvas/" + std::string(name));
  return o != nullptr;
}

// Which controls each layout shows: a string of 1 (shown or on) and 0 per
// control in the order of `kControls`.
constexpr const char* kControls[] = {"AimButton", "CrouchButton", "InfoButton",   "P1Button",      "P2Button",
                                     "CarExitButton", "CarAccelerate", "ScopeButton"};

// Runs every layout twice, first by touch and then with a gamepad, and compares the visible
// buttons as one string so that a failure shows them all at once.
TEST_F(HudTest, LayoutsShowAndHideTheirControlsWithAndWithoutAGamepad) {
  struct Case {
    const char* layout;
    void (*show)(OSD_toggleButtons&);
    const char* touch;  // kControls without a gamepad
    const char* pad;    // with one
    bool slots, analog, digital, vehicleHud, inVehicle, hideAll;
  };
  // Read the strings against kControls: the car's touch value "10000110" means aim, car exit and
  // accelerate are shown, and the walker's "10001100" means aim, P2 and car exit. With a gamepad
  // both shrink to aim alone.
  const Case cases[] = {
      {"on foot", [](OSD_toggleButtons& h) { h.ShowCharacterControls(); }, "11111000", "11000000", true, true, false, false, false, false},
      {"car", [](OSD_toggleButtons& h) { h.ShowVehicleControls(); }, "10000110", "10000000", false, false, false, true, true, false},
      {"walker", [](OSD_toggleButtons& h) { h.ShowWalkerControls(); }, "10001100", "10000000", false, false, true, true, true, false},
      {"hide controls", [](OSD_toggleButtons& h) { h.HideAllControls(); }, "00000000", "00000000", false, false, false, false, false, true},
      {"hide all", [](OSD_toggleButtons& h) { h.HideAllUI(); }, "00000000", "00000000", false, false, false, false, false, true},
  };
  for (bool pad : {false, true}) {
    if (pad) {
      // The pad stays connected for the whole second pass. The frame is needed because the HUD
      // notices a gamepad in its per-frame step.
      input().ConnectGamepad("pad", "Xbox");
      frame();
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.layout) + (pad ? " with a gamepad" : " touch"));
      // Going back to the foot layout keeps one case's hidden controls or vehicle state from
      // leaking into the next.
      hud->ShowCharacterControls();
      // Hidden by hand before each layout, so the final 0 in every expected string says that no
      // layout brings the scope button up.
      button("ScopeButton").Hide();
      c.show(*hud);
      std::string shown;
      for (const char* name : kControls) shown += button(name).isVisible() ? '1' : '0';
      EXPECT_EQ(shown, pad ? c.pad : c.touch);
      EXPECT_EQ(Active("WeaponButton1"), c.slots);
      EXPECT_EQ(Active("AnalogStick"), c.analog);
      EXPECT_EQ(Active("DigitalStick"), c.digital);
      EXPECT_EQ(Active("VehicleHUD"), c.vehicleHud);
      EXPECT_EQ(hud->hideAllUI, c.hideAll);
      // The hiding layouts are not checked for vehicle state, so the inVehicle value in their rows
      // has no effect.
      if (!c.hideAll) {
        EXPECT_EQ(hud->isInVehicle, c.inVehicle);
      }
    }
  }
}

// Marks the difference between the two calls: HideAllControls leaves the pause button and the
// minimap up, HideAllUI removes both.
TEST_F(HudTest, HidingAllUiAlsoTakesThePauseButtonAndTheMinimap) {
  hud->HideAllControls();
  EXPECT_TRUE(button("PauseButton").isVisible());
  EXPECT_TRUE(Active("MiniMapPanel"));
  hud->HideAllUI();
  EXPECT_FALSE(button("PauseButton").isVisible());
  EXPECT_FALSE(Active("MiniMapPanel"));
}

TEST_F(HudTest, LeavingAVehicleShowsShootButtonsOnlyWhileStillAiming) {
  for (bool aiming : {false, true}) {
    SCOPED_TRACE(aiming);
    // Set directly and with no frame run afterwards, because the per-frame step would work out the
    // aim state again.
    hud->isAiming = aiming;
    hud->ShowVehicleControls();
    hud->ShowCharacterControls();
    EXPECT_FALSE(hud->isInVehicle);
    EXPECT_EQ(button("ShootButton1").isVisible(), aiming);
  }
}

TEST_F(HudTest, CurrentModeLayoutPicksFootCarOrWalker) {
  struct Case {
    bool inVehicle;
    int vehicleType;
    bool analog, digital, vehicleHud;
  };
  // Types 29 and 30 are neighbours on either side of the line between car and walker. The foot
  // case has type 40 to show that the type is ignored outside a vehicle.
  for (const Case& c : {Case{false, 40, true, false, false}, Case{true, 29, false, false, true},
                        Case{true, 30, false, true, true}}) {
    SCOPED_TRACE(c.vehicleType);
    hud->isInVehicle = c.inVehicle;
    hud->SetVehicleType(c.vehicleType);
    hud->ShowCharacterVehiclesControl();
    EXPECT_EQ(Active("AnalogStick"), c.analog);
    EXPECT_EQ(Active("DigitalStick"), c.digital);
    EXPECT_EQ(Active("VehicleHUD"), c.vehicleHud);
  }
}

// After the pad is pulled out, one frame must bring the touch car controls back without another
// call to ShowVehicleControls.
TEST_F(HudTest, EnteringACarWithAGamepadThenPullingItOut) {
  input().ConnectGamepad("pad", "Xbox");
  frame();
  hud->ShowVehicleControls();
  frame();
  EXPECT_TRUE(button("AimButton").isVisible());
  EXPECT_TRUE(Active("VehicleHUD"));
  EXPECT_FALSE(button("CarAccelerate").isVisible());
  input().DisconnectGamepad(0);
  frame();
  EXPECT_TRUE(button("CarAccelerate").isVisible());
  EXPECT_TRUE(button("CarExitButton").isVisible());
}

TEST_F(HudTest, WeaponsCoverHidesAimCrouchAndInfoOnceAndOnlyUndoesItsOwn) {
  hud->ShowWeaponsCover(true);
  // The repeated call must change nothing: a single call with false further down has to bring the
  // buttons back.
  hud->ShowWeaponsCover(true);
  EXPECT_TRUE(hud->weaponsCoverOverride);
  EXPECT_TRUE(button("WeaponCover").isVisible());
  EXPECT_FALSE(button("AimButton").isVisible());
  EXPECT_FALSE(button("InfoButton").isVisible());
  frame(3);
  EXPECT_TRUE(button("WeaponCover").isVisible()) << "the override keeps the per-frame step off it";
  hud->ShowWeaponsCover(false);
  EXPECT_FALSE(button("WeaponCover").isVisible());
  EXPECT_TRUE(button("AimButton").isVisible());
  EXPECT_TRUE(button("CrouchButton").isVisible());
  // Hides the buttons by another route, so taking away a cover that is not there must not show
  // them.
  hud->HideAimAndCrouchButton(true);
  hud->ShowWeaponsCover(false);  // no cover to take away
  EXPECT_FALSE(button("AimButton").isVisible());
}

TEST_F(HudTest, WeaponSlotsIconsAndTexts) {
  auto& slots = hud->weaponButtons;
  EXPECT_TRUE(slots[0].weaponImage1->enabled());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(slots[i].HasWeapon()) << i;
  EXPECT_TRUE(button("WeaponButton1").toggleState());

  // The second argument picks the icon of slot 3, and just one of the two may be enabled.
  // Selecting a slot also switches the earlier one's toggle off.
  hud->ToggleWeaponButtons(3, true);
  EXPECT_TRUE(slots[3].weaponImage2->enabled());
  EXPECT_FALSE(slots[3].weaponImage1->enabled());
  EXPECT_FALSE(button("WeaponButton1").toggleState());
  EXPECT_TRUE(button("WeaponButton4").toggleState());
  EXPECT_EQ(hud->weaponType, 3);
  hud->ToggleWeaponButtons(3, false);
  EXPECT_TRUE(slots[3].weaponImage1->enabled());
  EXPECT_FALSE(slots[3].weaponImage2->enabled());

  hud->ShowWeaponCarrySwapImage(2);
  EXPECT_TRUE(slots[2].subCarryImage->enabled());
  EXPECT_FALSE(slots[1].subCarryImage->enabled());
  // Slot 0 has no carry image, so passing 0 clears the mark from all the others.
  hud->ShowWeaponCarrySwapImage(0);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(slots[i].subCarryImage->enabled()) << i;

  EXPECT_TRUE(hud->IsPistolTotAmmoTextEmpty());
  hud->SetPistolTotAmmoText("24");
  hud->SetRifleTotAmmoText("90");
  EXPECT_FALSE(hud->IsPistolTotAmmoTextEmpty());
  EXPECT_EQ(slots[3].ammoText->text, "90");

  hud->SetWeaponBaseColor(2, hud->weaponDisableColor);
  EXPECT_FLOAT_EQ(slots[2].spriteAnimator->neutralColor.r, 1);
  EXPECT_FLOAT_EQ(slots[2].spriteAnimator->neutralColor.g, 0);
}

// At 0.05 s a frame, three frames make 0.15 s and the slot change is still waiting; two more make
// 0.25 s and it has happened. The icons are still there at 0.25 s and gone by 0.35 s, so removal
// takes longer than the toggle.
TEST_F(HudTest, DelayedSlotOperationsRunOnRealTimeEachOnItsOwn) {
  engine->setFrameTime(0.05f);
  hud->ShowWeaponImage(2, false);
  hud->ShowWeaponImage(1, false);
  hud->ToggleWeaponButtonsDelay(2, false);
  hud->RemoveWeaponImageDelay(1);
  hud->RemoveWeaponImageDelay(2);
  // World time stays frozen for the rest of the test, so the soft toggle bypass below must also
  // run out on real time.
  platform::Time::setTimeScale(0);
  frame(3);
  EXPECT_EQ(hud->weaponType, 0);
  frame(2);
  EXPECT_EQ(hud->weaponType, 2) << "0.2 s of real time, frozen world or not";
  EXPECT_TRUE(hud->weaponButtons[1].HasWeapon());
  frame(2);
  EXPECT_FALSE(hud->weaponButtons[1].HasWeapon());
  EXPECT_FALSE(hud->weaponButtons[2].HasWeapon()) << "a later call does not cancel an earlier one";

  hud->BypassSoftToggleWeapon(0.2f);
  input().PressButton("Weapon2");
  frame();
  EXPECT_FALSE(hud->GetWeaponButtonClick(1));
  // Released so that the later press counts as a new one. The six frames since the bypass began
  // make 0.3 s, past its 0.2 s.
  input().ReleaseButton("Weapon2");
  frame(5);
  EXPECT_FALSE(hud->weaponButtonsSoftToggle);
  input().PressButton("Weapon2");
  frame();
  EXPECT_TRUE(hud->GetWeaponButtonClick(1));
}

// Switching the panel off wins over a fade started just before.
TEST_F(HudTest, ScopePanelFadeIsCancelledWhenItGoesOff) {
  platform::Image& image = *hud->scopePanelImage;
  hud->ShowScopePanel(true);
  EXPECT_TRUE(Active("ScopePanel"));
  EXPECT_FALSE(Active("MiniMapPanel"));
  // Far enough for the fade to have begun, so that switching off really has something to cancel.
  frame(5);
  EXPECT_LT(image.color.a, 1);
  hud->ShowScopePanel(false);
  // Long enough for a fade left running to show: the same sixty frames bring an undisturbed one to
  // alpha 0 and green 0.6 below.
  frame(60);
  EXPECT_FLOAT_EQ(image.color.a, 1);
  EXPECT_FLOAT_EQ(image.color.g, 1);
  EXPECT_TRUE(Active("MiniMapPanel"));
  hud->ShowScopePanel(true);
  frame(60);
  EXPECT_FLOAT_EQ(image.color.a, 0);
  EXPECT_FLOAT_EQ(image.color.g, 0.6f);
}

TEST_F(HudTest, CrosshairsFollowTheCameraPointAndWorldToUiNeedsACamera) {
  aimOn();
  hud->ToggleWeaponButtons(2, false);
  frame();
  ASSERT_TRUE(hud->cameraCrosshairPoint);
  // Computed from the same camera point the HUD uses, so the test checks that the crosshair is
  // placed there, not the projection itself.
  platform::Vector3 expected = hud->WorldToUISpace(hud->cameraCrosshairPoint->position());
  platform::Vector3 gun = hud->mainCrosshair->crossHairTButton->transform().position();
  EXPECT_NEAR(gun.x, expected.x, 1e-3);
  EXPECT_NEAR(gun.y, expected.y, 1e-3);
  EXPECT_TRUE(hud->mainCrosshair->crossHairTButton->isVisible());
  EXPECT_FALSE(hud->mainCrosshair->crossHairMeleeTButton->isVisible());
  hud->mainCamera = nullptr;
  // The point is not zero, so a zero result cannot be the input handed back.
  platform::Vector3 none = hud->WorldToUISpace({1, 2, 3});
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  EXPECT_EQ(none.z, 0);
}

TEST_F(HudTest, CanvasMaskIsOnForTheFirstSecond) {
  auto* mask = hud->parentCanvas->GetComponent<platform::Mask>();
  EXPECT_TRUE(mask->enabled());
  EXPECT_TRUE(hud->inputRigMain->switchOffWhenInactive);
  // Added to the frame from SetUp, these must outlast the time the mask stays on.
  frame(70);
  EXPECT_FALSE(mask->enabled());
}

}  // namespace
