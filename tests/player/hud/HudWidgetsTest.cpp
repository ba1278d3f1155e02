// The HUD widgets: the action button group, the crosshair size, the attack
// button icons, the d-pad markers and the special-move group.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/hud/AttackButtonImages.h"
#include "player/hud/HudFixture.h"
#include "player/hud/SPToggleButtons.h"

namespace {

using game::ActionButtons;
using testing_hud::HudTest;

// Exercises the HUD's widgets one at a time on the small HUD of HudTest. Tests set a widget's
// state by direct calls or touch input, run frames so that its update can react, then read
// toggles, sizes or visibility back. Where timing matters, the frame length is fixed first so that
// a number of frames stands for a known time, and the time scale is set to 0 to tell real time
// from world time. The attack icons need extra images, which their own fixture adds to the shoot
// button.
TEST_F(HudTest, ActionButtonsShowNamesAndKeepTheSelectionInRange) {
  ActionButtons& menu = *hud->objActionButtons;
  struct Case {
    const char* name;
    int selectedBefore;
    std::vector<std::string> names;
    int selectedAfter, visibleButtons;
  };
  // The selection is pulled back to the last name when it lies beyond it: two names turn 2 into 1,
  // and no names turn it into 0. Five names on three buttons show only three.
  const Case cases[] = {
      {"three names keep button 2", 2, {"Open", "Carry", "Repair"}, 2, 3},
      {"two names while button 2 is selected select 1", 2, {"Open", "Carry"}, 1, 2},
      {"more names than buttons", 1, {"A", "B", "C", "D", "E"}, 1, 3},
      {"no names still leaves button 0 selected", 2, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The buttons are hidden first because the same names shown again while visible are ignored.
    // The old selection is written after that, so it is exactly what ShowButtons meets.
    menu.HideButtons();
    menu.selectedRadButton = c.selectedBefore;
    menu.ShowButtons(c.names);
    EXPECT_EQ(menu.GetSelectedButton(), c.selectedAfter);
    int visible = 0;
    for (auto& b : menu.buttons) visible += b.tButton->gameObject().activeSelf();
    EXPECT_EQ(visible, c.visibleButtons);
    // With no button visible nothing has to be toggled, although the selection still reads 0.
    EXPECT_TRUE(menu.GetToggleState(c.selectedAfter) || c.visibleButtons == 0);
    // An index past the last button answers false.
    EXPECT_FALSE(menu.GetToggleState(7));
    if (!c.names.empty()) {
      EXPECT_EQ(menu.GetSelectedButtonName(), c.names[static_cast<size_t>(c.selectedAfter)]);
    }
  }

  // The same names again while shown change nothing, not even the selection.
  menu.ShowButtons({"Open", "Carry"});
  // Button 0 is toggled and the field is then set to 1. A call that selected again would remove
  // this mismatch, so finding it intact shows that the repeated names were ignored.
  menu.ToggleOne(0);
  menu.selectedRadButton = 1;  // as a caller might leave it
  menu.ShowButtons({"Open", "Carry"});
  EXPECT_EQ(menu.selectedRadButton, 1);
  EXPECT_TRUE(menu.GetToggleState(0)) << "no re-toggle";

  menu.HideButtons();
  menu.selectedRadButton = 5;
  // This overload takes a count instead of names; 9 is cut down to the three buttons that exist.
  menu.ShowButtons(9);
  EXPECT_EQ(menu.GetButtonCount(), 3) << "clamped to the buttons there are";
  menu.SetButtonText(8, "x");  // past the end: ignored
}

// The press selects the button on the next frame, while the release is reported only in the frame
// after the finger lifts. The name stays readable after that.
TEST_F(HudTest, ActionButtonsSelectThePressedButton) {
  ActionButtons& menu = *hud->objActionButtons;
  menu.ShowButtons({"Open", "Carry", "Repair"});
  input().PressTouch("A1");
  frame();
  EXPECT_EQ(menu.GetSelectedButton(), 1);
  EXPECT_TRUE(menu.GetToggleState(1));
  EXPECT_FALSE(menu.GetToggleState(0));
  input().ReleaseTouch("A1");
  frame();
  EXPECT_TRUE(menu.GetSelectedButtonRelease());
  EXPECT_EQ(menu.GetSelectedButtonName(), "Carry");
}

// Sizes tween over 0.15 s of real time: 80 with a target, 100 without; the
// reset leaves a crosshair within a unit of 100 alone.
TEST_F(HudTest, CrosshairSizeTweens) {
  game::MainCrosshair& cross = *hud->mainCrosshair;
  platform::RectTransform& rect = *cross.crossHairAnimRect;
  // At 0.05 s a frame the 0.15 s tween needs three frames, so two frames land in the middle of it
  // and four are past its end.
  engine->setFrameTime(0.05f);
  platform::Time::setTimeScale(0);
  // The factor multiplies the size at rest: 100 grows to 150 here, and 80 grows to 120 once there
  // is a target.
  cross.CrossHairShootAnimation(1.5f);
  frame(2);
  EXPECT_GT(rect.sizeDelta.x, 100);
  EXPECT_LT(rect.sizeDelta.x, 150);
  frame(2);
  EXPECT_FLOAT_EQ(rect.sizeDelta.x, 150) << "real time: the frozen world does not hold it";
  cross.ShowCrosshairHasTarget(true);
  frame(4);
  EXPECT_FLOAT_EQ(rect.sizeDelta.x, 80);
  EXPECT_FLOAT_EQ(rect.sizeDelta.y, 80);
  cross.CrossHairShootAnimation(1.5f);
  frame(4);
  EXPECT_FLOAT_EQ(rect.sizeDelta.x, 120);

  // Without a target the reset returns to 100 from either side, unless the width is less than one
  // unit away: 100.5 stays, 99 and 101 move. With a target it only shrinks: 82 goes to 80, while
  // 81 and the smaller 70 stay.
  struct Case {
    bool target;
    float width, settles;
  };
  for (const Case& c : {Case{false, 100, 100}, Case{false, 100.5f, 100.5f}, Case{false, 101, 100},
                        Case{false, 99, 100}, Case{false, 60, 100}, Case{true, 81, 81}, Case{true, 82, 80},
                        Case{true, 70, 70}}) {
    SCOPED_TRACE(testing::Message() << c.target << " " << c.width);
    // The flag is written directly, because ShowCrosshairHasTarget could start a size change of
    // its own and hide what the reset does.
    cross.hasTargetCache = c.target;
    rect.sizeDelta = {c.width, c.width};
    cross.CrossHairShootAnimationReset();
    frame(4);
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, c.settles);
  }
}

TEST_F(HudTest, CrosshairColourAndTexts) {
  game::MainCrosshair& cross = *hud->mainCrosshair;
  // One call has to colour both the gun's crosshair and the extra one of the scope.
  cross.SetCrosshairColor({1, 0, 0, 1});
  EXPECT_FLOAT_EQ(cross.gunCrossHairImage->color.g, 0);
  EXPECT_FLOAT_EQ(cross.scopeExtraCrosshair->color.g, 0);
  cross.SetVehicleCrosshairPosition({5, 6, 0});
  EXPECT_FLOAT_EQ(cross.crossHairVehicleTButton->transform().position().x, 5);
}

// The order of the icons vector, fist, knife, bullet, is also the order of the digits in shown().
class AttackIconsTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    platform::GameObject& attack = *platform::GameObject::Find("HUD/Rig/Canvas/ShootButton1");
    for (const char* n : {"Fist", "Knife", "Bullet"}) {
      platform::GameObject& icon = engine->CreateObject(n);
      icon.transform().SetParent(&attack.transform());
      icons.push_back(icon.AddComponent<platform::Image>());
    }
    images = attack.AddComponent<game::AttackButtonImages>();
    images->fistImage = icons[0];
    images->knifeImage = icons[1];
    images->bulletImage = icons[2];
    frame();
  }
  // One digit per icon, 1 when its image is enabled: "010" means that only the knife shows.
  std::string shown() const {
    std::string s;
    for (auto* i : icons) s += i->enabled() ? '1' : '0';
    return s;
  }
  std::vector<platform::Image*> icons;
  game::AttackButtonImages* images = nullptr;
};

TEST_F(AttackIconsTest, IconsChangeEveryHalfSecondAndFreezeWithTheWorld) {
  // Five frames of 0.1 s make up the half second between icon changes.
  engine->setFrameTime(0.1f);
  EXPECT_EQ(shown(), "000");
  hud->ToggleWeaponButtons(1, false);
  aimOn();
  frame(5);
  EXPECT_EQ(shown(), "010");
  hud->ToggleWeaponButtons(3, false);
  frame();
  EXPECT_EQ(shown(), "010") << "not before the next half second";
  frame(4);
  EXPECT_EQ(shown(), "001");
  // The new weapon is chosen just before the world freezes. Twenty frames are two seconds of real
  // time, long enough for a change to show if the icons ran on real time.
  hud->ToggleWeaponButtons(0, false);
  platform::Time::setTimeScale(0);
  frame(20);
  EXPECT_EQ(shown(), "001") << "frozen world, frozen icons";
  platform::Time::setTimeScale(1);
  frame(6);
  EXPECT_EQ(shown(), "100");
  // Switching off the main image clears the icons on the very next frame, without waiting for the
  // half second.
  images->mainImage->setEnabled(false);
  frame();
  EXPECT_EQ(shown(), "000");
}

TEST_F(HudTest, DpadMarkersHideWhenTheirFirstButtonGoes) {
  platform::GameObject& markerObject = engine->CreateObject("Markers");
  auto* markers = markerObject.AddComponent<game::DpadMarkers>();
  markers->dpadDown = &button("MarkerLeft");
  markers->actionButtons = {&button("P1Button"), &button("P2Button")};
  markers->moveDpadDown = true;
  // The marker lines up with the toggled button, so its x has to become the 42 given to P2Button.
  button("P2Button").setToggleState(true);
  button("P2Button").transform().setLocalPosition({42, 0, 0});
  markers->Show();
  frame();
  EXPECT_FLOAT_EQ(button("MarkerLeft").transform().localPosition().x, 42);
  EXPECT_FALSE(markers->isHidden);
  // Only the first button of the list is hidden; P2Button stays as it was, yet the markers go.
  button("P1Button").Hide();
  frame();
  EXPECT_TRUE(markers->isHidden);
  EXPECT_FALSE(button("MarkerLeft").isVisible());
}

TEST_F(HudTest, SpecialMoveGroupRemembersAChoicePerWeaponKind) {
  platform::GameObject& group = engine->CreateObject("SP");
  auto* sp = group.AddComponent<game::SPToggleButtons>();
  // The group works on whatever three buttons it is given, so the test lends it those of the
  // object menu.
  sp->spButton0 = platform::GameObject::Find("HUD/Rig/Canvas/ObjectInfo/A0")->GetComponent<platform::TouchButton>();
  sp->spButton1 = platform::GameObject::Find("HUD/Rig/Canvas/ObjectInfo/A1")->GetComponent<platform::TouchButton>();
  sp->spButton2 = platform::GameObject::Find("HUD/Rig/Canvas/ObjectInfo/A2")->GetComponent<platform::TouchButton>();
  // The arguments mean different things: this one is a weapon kind, which becomes the current one,
  // while ToggleButton takes the button to choose for it.
  sp->ToggleSavedButton(2);
  sp->ToggleButton(2);
  EXPECT_EQ(sp->GetSelectedButton(2), 2);
  EXPECT_TRUE(sp->spButton2->toggleState());
  EXPECT_FALSE(sp->spButton0->toggleState());
  sp->ToggleSavedButton(1);
  EXPECT_TRUE(sp->spButton0->toggleState()) << "kind 1 has its own choice";
  sp->EnableAllButtons(false, 2);
  EXPECT_FALSE(sp->spButton2->isVisible());
  // Switching the buttons on again also restores the choice stored for kind 2.
  sp->EnableAllButtons(true, 2);
  EXPECT_TRUE(sp->spButton2->toggleState());
  // Nothing was ever chosen for kind 9, so it falls back to button 0.
  sp->ToggleSavedButton(9);
  EXPECT_EQ(sp->GetSelectedButton(9), 0);
  EXPECT_TRUE(sp->spButton0->toggleState());
}

}  // namespace
