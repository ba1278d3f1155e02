// The animated help hints: frames about a second apart, gone about 8.1 s
// after showing, each once per scene, and a shared label not cut short.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "player/hud/HudTextFixture.h"

namespace {

using game::UIhelpTextInfo;
using testing_hud::HudTextTest;

// Plays the help hints against the real clock and records what their labels show. The first test
// freezes the world, samples the label after each frame and checks the list of text changes and
// the moment the label disappears. The second starts one hint, hides everything and starts another
// on the same label, to show that the end of the first does not reach into the second.
TEST_F(HudTextTest, HintFramesStepEachSecondAndTheLabelGoesAfterAbout8s) {
  UIhelpTextInfo* hints = hud->HelpHints();
  ASSERT_NE(hints, nullptr);
  platform::Text& label = *hints->weaponsText;
  hints->HideAll(true);
  EXPECT_FALSE(label.gameObject().activeSelf());
  EXPECT_EQ(UIhelpTextInfo::WeaponDropFrames().front(), "<---- [i] HOLD to DROP weapons ---->");
  EXPECT_EQ(UIhelpTextInfo::AimThrowFrames().back(), "[i] HOLD to THROW >");
  EXPECT_EQ(UIhelpTextInfo::InfoButtonFrames()[1], "<--- [i] Body INFO");

  platform::Time::setTimeScale(0);  // the world frozen: hints run in real time
  hud->ShowHelpTextWeaponsHoldDrop();
  const float start = platform::Time::unscaledTime();
  // The first text is entered at time 0, so the list holds one entry per hint frame and each later
  // one carries the time it was first seen.
  std::vector<std::pair<float, std::string>> changes{{0, label.text}};
  float goneAt = -1;
  // The ten-second limit ends the loop if the label never goes; goneAt then stays at -1 and the
  // last check fails.
  while (platform::Time::unscaledTime() - start < 10 && goneAt < 0) {
    frame();
    float t = platform::Time::unscaledTime() - start;
    if (!label.gameObject().activeSelf()) goneAt = t;
    else if (label.text != changes.back().second) changes.emplace_back(t, label.text);
  }
  platform::Time::setTimeScale(1);
  ASSERT_EQ(changes.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(changes[i].second, UIhelpTextInfo::WeaponDropFrames()[i]);
    if (i > 0) {
      EXPECT_NEAR(changes[i].first - changes[i - 1].first, 1, 0.04f) << "about a second apart";
    }
  }
  // The fifth text appears at about four seconds and stays for the remaining four, so the label
  // outlives its last change.
  EXPECT_NEAR(goneAt, 8.1f, 0.1f);

  // A second request in the same scene has to leave the label off.
  hud->ShowHelpTextWeaponsHoldDrop();
  EXPECT_FALSE(label.gameObject().activeSelf()) << "once per scene";
}

TEST_F(HudTextTest, ASecondHintOnASharedLabelIsNotCutShortByTheFirst) {
  UIhelpTextInfo* hints = hud->HelpHints();
  platform::Text& label = *hints->aimButtonText;
  hud->ShowHelpAimingToggle();
  engine->RunSeconds(2);
  // The first hint is two seconds old here, so its own end would fall about 6.1 s after the second
  // one starts. That is inside the 7.5 s during which the label must stay up.
  hints->HideAll(false);  // the whole HUD hidden mid-hint
  hud->ShowHelpAimingThrow();
  const float start = platform::Time::unscaledTime();
  engine->RunSeconds(7.5f);
  EXPECT_TRUE(label.gameObject().activeSelf()) << "still up 7.5 s after it showed";
  EXPECT_EQ(label.text, "[i] HOLD to THROW >");
  while (label.gameObject().activeSelf() && platform::Time::unscaledTime() - start < 10) frame();
  EXPECT_NEAR(platform::Time::unscaledTime() - start, 8.1f, 0.1f);
}

}  // namespace
