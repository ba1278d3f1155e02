// The limb info panel: tap versus long press, the menu's "DETACH", the
// life-restore display and the text alignment by screen height.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "player/hud/HudTextFixture.h"

namespace {

using game::LimbInfoActionButtons;
using testing_hud::HudTextTest;

// Presses the limb panel's buttons through simulated touches and reads back what the panel shows
// and asks for. The length of a press decides its meaning: a release before 0.7 s asks to detach
// the limb, while a longer hold opens the action menu, which hides the limb buttons. Detach
// requests from a tap and from the menu's "DETACH" both come out through ButtonDetachLimb, which
// is asked per limb after a frame has processed the input.
class LimbPanelTest : public HudTextTest {
 protected:
  void SetUp() override {
    HudTextTest::SetUp();
    for (int i = 0; i < 6; ++i) showLimb(i);
    limbs->SetAbilityDetails(2, "Scout (300/300)\nBlade Arm");
  }
  void showLimb(int i) { limbs->ShowLimbStatusButton(i, "Scout\n(300/300)", "Blade Arm", {100.0f * i, 0, 0}); }
  LimbInfoActionButtons::LimbInfoButton& limb(int i) { return limbs->buttons[static_cast<size_t>(i)]; }
  // Holds a limb's button for `seconds` of real time, the panel refreshed
  // every frame; answers the frame of the release's detach request and
  // whether any frame asked to detach.
  bool hold(int i, float seconds) {
    bool detach = false;
    const std::string control = "Limb" + limb(i).name;
    input().PressTouch(control);
    // Measured in unscaled time, so the hold lasts as long as asked even when a test slows the
    // game down.
    const float start = platform::Time::unscaledTime();
    while (platform::Time::unscaledTime() - start < seconds) {
      frame();
      detach |= limbs->ButtonDetachLimb(i);
    }
    input().ReleaseTouch(control);
    // The release is only noticed in a later frame and the request may show in just one of them,
    // so three more are polled and the answers or-ed together.
    for (int f = 0; f < 3; ++f) {
      frame();
      detach |= limbs->ButtonDetachLimb(i);
    }
    return detach;
  }
};

TEST_F(LimbPanelTest, AShortPressDetachesALongOneOpensTheMenu) {
  // At 0.2 scale a hold of 0.8 real seconds is only 0.16 s of game time, so a timer on game time
  // would not reach 0.7 s and the menu would stay shut.
  platform::Time::setTimeScale(0.2f);  // hold timers count real time
  EXPECT_TRUE(hold(2, 0.5f)) << "0.5 s is a tap";
  EXPECT_FALSE(limbs->isSubActionButtonsEnabled);

  showLimb(2);
  EXPECT_FALSE(hold(2, 0.8f)) << "0.8 s is not a tap";
  EXPECT_TRUE(limbs->isSubActionButtonsEnabled) << "the menu opened at 0.7 s";
  EXPECT_EQ(limbs->subActionIndex, 2);
  EXPECT_TRUE(limb(2).isSubActionEnabled);
  EXPECT_EQ(limbs->subActionInfoText->text, "Scout (300/300)\nBlade Arm");
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(limb(i).tButton->isVisible()) << "the menu stands in for the limbs";

  // While the menu is open other limbs and the restore display stay as they are.
  limbs->ShowLimbStatusButton(0, "Other", "", {5, 5, 0});
  limbs->ShowLimbLifeRestoreText(2, "150", {5, 5, 0});
  EXPECT_FALSE(limb(0).tButton->isVisible());
  EXPECT_FALSE(limb(2).tButton->isVisible());
  limbs->ShowLimbStatusButton(2, "Scout", "", {7, 8, 0});
  EXPECT_EQ(limbs->subActionMainButton->transform().position().x, 7) << "the menu follows its limb";

  // "DETACH" (the first action, selected on opening) asks the detach once.
  std::string action;
  // Nothing has been pressed yet, so no action is reported; the press alone does not ask to detach
  // either, only its release does.
  EXPECT_FALSE(limbs->GetSubActionButtonRelease(2, action));
  input().PressTouch("Detach");
  frame();
  EXPECT_FALSE(limbs->ButtonDetachLimb(2));
  input().ReleaseTouch("Detach");
  frame();
  // Asked for limb 0 first, to show that a query for the wrong limb neither gets the request nor
  // uses it up before limb 2 asks.
  EXPECT_FALSE(limbs->ButtonDetachLimb(0)) << "not another limb's";
  EXPECT_TRUE(limbs->ButtonDetachLimb(2));
  EXPECT_FALSE(limbs->isSubActionButtonsEnabled) << "and closes the menu";
  platform::Time::setTimeScale(1);
}

TEST_F(LimbPanelTest, TheRestoreDisplayCannotBePressed) {
  limbs->ShowLimbLifeRestoreText(3, "212", {300, 0, 0});
  EXPECT_EQ(limb(3).mainInfoText->text, "212");
  EXPECT_EQ(limb(3).abilityText->text, "");
  EXPECT_EQ(limb(3).leftLine->sizeDelta.x, 0);
  EXPECT_EQ(limb(3).mainInfoText->transform().position().x, limb(3).tButton->transform().position().x + 30);
  EXPECT_FALSE(hold(3, 0.3f)) << "display-only";
  // Showing the normal status again lifts the display-only state that the restore text had put on
  // this limb.
  showLimb(3);
  EXPECT_TRUE(hold(3, 0.3f)) << "pressable again";

  limbs->SetStatusColor(3, {1, 0, 0, 1}, false);
  EXPECT_EQ(limb(3).mainInfoText->color, (platform::Color{1, 0, 0, 1}));
  EXPECT_NE(limb(3).abilityText->color, (platform::Color{1, 0, 0, 1})) << "only the main text";

  limbs->HideAllButtons();
  EXPECT_FALSE(limbs->isVisible);
  EXPECT_FALSE(limb(0).tButton->isVisible());
}

TEST_F(LimbPanelTest, TextsAlignByScreenHeight) {
  struct Case {
    int height;
    float offset;  // (1 - 480 / height) x 400
  };
  // The texts move apart as the screen grows: 0 at height 480, (1 - 0.5) x 400 = 200 at 960, and
  // about 222.2 at 1080.
  const Case cases[] = {{480, 0}, {960, 200}, {1080, (1 - 480.0f / 1080) * 400}};
  // The resolution is static state, so it is kept here and put back at the end.
  const int oldW = platform::Screen::width(), oldH = platform::Screen::height();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    platform::Screen::SetResolution(oldW, c.height);
    limbs->AlignUiText(4, {1000, 50, 0});
    EXPECT_NEAR(limb(4).abilityText->transform().position().x, 1000 - c.offset, 1e-3f);
    EXPECT_NEAR(limb(4).mainInfoText->transform().position().x, 1000 + c.offset, 1e-3f);
    // Line widths are in units of a 480-high screen, so a distance in pixels is scaled down before
    // comparing; at 960 it is halved.
    const float a = 480.0f / static_cast<float>(c.height);
    const float toButton = std::abs(1000 + c.offset - limb(4).tButton->transform().position().x);
    EXPECT_NEAR(limb(4).rightLine->sizeDelta.x, a * toButton, 0.5f);
    EXPECT_EQ(limb(4).rightLine->sizeDelta.y, 1);
  }
  limb(4).abilityText->text.clear();
  limbs->AlignUiText(4, {1000, 50, 0});
  EXPECT_EQ(limb(4).leftLine->sizeDelta.x, 0) << "no abilities, no left line";
  platform::Screen::SetResolution(oldW, oldH);
}

}  // namespace
