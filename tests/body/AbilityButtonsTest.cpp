// The ability row's clocks (running, cooling down, ready, with their colours
// and bar) and the active-abilities info button's menu.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "player/hud/HudTextFixture.h"

namespace {

using game::AbilityButtons;
using testing_hud::HudTextTest;

class AbilityRowTest : public HudTextTest {
 protected:
  void SetUp() override {
    HudTextTest::SetUp();
    hud->ShowAbilityButtons("TIDI-SHLD-CAMO", "Time Dilation-Plasma Shield-Stealth Camo");
    row->SetButtonTimers(0, 40, 50);
    row->SetButtonTimers(1, 10, 20);
    row->SetButtonTimers(2, 4, 20);
  }
  AbilityButtons::AbilityButton& button(int i) { return row->buttons[static_cast<size_t>(i)]; }
  // Runs `seconds` of real time asking for every code once per frame, as the
  // player's ability runtime does; answers how long `code` read as running.
  float run(float seconds, const char* code) {
    float on = 0;
    const float start = platform::Time::unscaledTime();
    while (platform::Time::unscaledTime() - start < seconds) {
      frame();
      bool asked = false;
      for (const char* c : {"TIDI", "SHLD", "CAMO"}) {
        bool r = hud->IsAbilityButtonToggled(c);
        if (std::string(c) == code) asked = r;
      }
      if (asked) on += platform::Time::unscaledDeltaTime();
    }
    return on;
  }
  void tap(int i) { button(i).tButton->setToggleState(true); }
};

TEST_F(AbilityRowTest, ClockTable) {
  platform::Time::setTimeScale(0.25f);  // button clocks count real time
  // A full run: 40 s less a frame or so, then the bar empties over 50 s.
  tap(0);
  EXPECT_NEAR(run(45, "TIDI"), 40, 0.1f) << "full run";
  EXPECT_FALSE(button(0).tButton->toggleState());
  EXPECT_TRUE(button(0).isCoolingDown);
  EXPECT_EQ(button(0).activeImage->color, AbilityButtons::kCooling);
  EXPECT_NEAR(button(0).barImageScale, 45.0f / 50.0f, 0.01f);
  EXPECT_NEAR(button(0).durationBarImage->transform().localScale().x, 0.393f * button(0).barImageScale + 0.037f, 1e-4f);

  // A tap 5 s into that cooldown starts a run from the bar's fill (0.9 of
  // 40 s: 4 s left), not an at-once untoggle.
  tap(0);
  EXPECT_NEAR(run(12, "TIDI"), 4, 0.1f) << "tap in cooldown runs";

  // Several buttons at once each keep real time: SHLD runs its 10 s while TIDI
  // and CAMO are asked too.
  run(60, "none");
  EXPECT_EQ(button(1).activeImage->color, AbilityButtons::kReady);
  tap(1);
  tap(2);
  EXPECT_NEAR(run(12, "SHLD"), 10, 0.1f) << "several buttons";
  EXPECT_FALSE(button(2).tButton->toggleState());

  // A quarter run, untoggled: a quarter of the cooldown.
  run(25, "none");
  tap(1);
  EXPECT_NEAR(run(2.5f, "SHLD"), 2.5f, 0.05f);
  hud->UntoggleAbilityButton("SHLD");
  run(0.1f, "none");
  EXPECT_NEAR(button(1).durationCounter, 20 * 0.25f - 0.1f, 0.05f) << "quarter untoggle";
  run(5, "none");
  EXPECT_EQ(button(1).activeImage->color, AbilityButtons::kReady);
  EXPECT_FLOAT_EQ(button(1).barImageScale, 0);
  platform::Time::setTimeScale(1);
}

TEST_F(AbilityRowTest, AskingManyTimesAFrameAdvancesTheClockOnce) {
  tap(2);
  frame();
  for (int i = 0; i < 10; ++i) hud->IsAbilityButtonToggled("CAMO");
  EXPECT_NEAR(button(2).durationCounter, platform::Time::unscaledDeltaTime(), 1e-5f);
  EXPECT_EQ(button(2).activeImage->color, AbilityButtons::kRunning);
  EXPECT_FALSE(hud->IsAbilityButtonToggled("XRAY")) << "an absent code";
}

TEST_F(AbilityRowTest, DescriptionsShowWhenTheListChanges) {
  platform::Text& desc = *button(0).descriptionText;
  EXPECT_TRUE(desc.enabled());
  EXPECT_EQ(desc.text, "Time Dilation");
  engine->RunSeconds(4.2f);
  EXPECT_FALSE(desc.enabled()) << "gone after 4 s";
  hud->ShowAbilityButtons("TIDI-SHLD-CAMO", "Time Dilation-Plasma Shield-Stealth Camo");
  EXPECT_FALSE(desc.enabled()) << "the same list again shows nothing";
  hud->ShowAbilityButtons("SHLD", "Plasma Shield");
  EXPECT_TRUE(desc.enabled());
  EXPECT_EQ(desc.text, "Plasma Shield");
  EXPECT_FALSE(button(1).tButton->gameObject().activeSelf());
}

TEST_F(HudTextTest, TheActiveAbilitiesMenuOpensOnATapAndClosesAfter8s) {
  game::ActiveAbilitiesInfoButton* info = hud->ActiveAbilitiesInfo();
  ASSERT_NE(info, nullptr);
  hud->SetActiveAbilitiesNames(">>>>\nTIDI", ">> Active Abilities >>\nTIDI - Time Dilation");
  hud->SetActiveAbilitiesDetails("Time Dilation\n - slows the world");
  hud->ShowActiveAbilitiesText(false, false);
  EXPECT_EQ(info->mainInfoText->text, ">>>>\nTIDI");

  auto tapInfo = [&] {
    input().PressTouch("AbilitiesInfo");
    frame();
    input().ReleaseTouch("AbilitiesInfo");
    frame();
  };
  tapInfo();
  EXPECT_TRUE(info->IsSubActionEnabled());
  EXPECT_TRUE(info->subActionButtons->gameObject().activeSelf());
  EXPECT_EQ(info->subActionInfoText->text, "Time Dilation\n - slows the world");
  EXPECT_EQ(info->mainInfoText->text, ">> Active Abilities >>\nTIDI - Time Dilation");
  tapInfo();
  EXPECT_FALSE(info->IsSubActionEnabled()) << "a second tap closes it";
  EXPECT_EQ(info->mainInfoText->text, ">>>>\nTIDI");

  tapInfo();
  platform::Time::setTimeScale(0.1f);
  engine->RunSeconds(7.8f);
  EXPECT_TRUE(info->IsSubActionEnabled());
  engine->RunSeconds(0.4f);
  EXPECT_FALSE(info->IsSubActionEnabled()) << "8 s of real time";
  platform::Time::setTimeScale(1);

  hud->ShowActiveAbilitiesText(true, true);
  engine->RunSeconds(5.8f);
  EXPECT_EQ(info->mainInfoText->text, ">> Active Abilities >>\nTIDI - Time Dilation");
  engine->RunSeconds(0.4f);
  EXPECT_EQ(info->mainInfoText->text, ">>>>\nTIDI") << "full names for 6 s";
}

}  // namespace
