// The HUD's text displays and what the HUD manager forwards to them: the
// mini terminal's append, backspace and cursor rules, the boost bar, timed
// messages, markers and the ability row while other panels are up.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/hud/HudTextFixture.h"

namespace {

using game::OSD_toggleButtons;
using game::UIInfoDisplay;
using testing_hud::HudTextTest;

std::string Lines(int n) {
  std::string s = "Kallix Terminal";
  for (int i = 1; i < n; ++i) s += "\nline " + std::to_string(i);
  return s;
}
// Breaks plus one, so an empty string counts as one line and a leading break adds an empty first
// line. The scrolling cases depend on this: their results start on a break and still count as 13.
int CountLines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')) + 1; }

TEST(UIInfoDisplayAppend, LineLimitAndScrolling) {
  const std::string full = "\n>>> " + std::string(32, 'x');  // a break and 36 characters
  struct Case {
    const char* name;
    std::string text, append;
    bool prevent;
    std::string expected;  // "" = check lines only
    int lines;
  };
  // The variable full starts with a break, so it counts as 2 lines although only one of them has
  // characters.
  const Case cases[] = {
      {"a full line takes no typed character", full, "y", true, full, 2},
      {"one short of full takes it", full.substr(0, full.size() - 1), "y", true, full.substr(0, full.size() - 1) + "y", 2},
      {"a longer line takes more (the limit compares for exactly 36)", full + "z", "y", true, full + "zy", 2},
      {"a message with a break still goes onto a full line", full, "\nSaved\n>>> ", true, full + "\nSaved\n>>> ", 4},
      {"without the guard anything goes", full, "y", false, full + "y", 2},
      {"13 lines and one break: 14 lines, the first two go", Lines(13), "\nmsg", true, "", 13},
      {"13 lines and three breaks: still at most 13", Lines(13), "\na\nb\nc", true, "", 13},
      {"12 lines and one break stay whole", Lines(12), "\nmsg", true, Lines(12) + "\nmsg", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = UIInfoDisplay::Appended(c.text, c.append, c.prevent);
    // An empty expected text skips the comparison; the two scrolled results are examined
    // separately after the loop.
    if (!c.expected.empty()) {
      EXPECT_EQ(out, c.expected);
    }
    EXPECT_EQ(CountLines(out), c.lines);
  }
  // Scrolling drops the oldest lines and keeps the newest, starting on a break.
  std::string scrolled = UIInfoDisplay::Appended(Lines(13), "\na\nb\nc", true);
  EXPECT_EQ(scrolled.substr(0, 8), "\nline 4\n") << scrolled;
  EXPECT_TRUE(scrolled.ends_with("\na\nb\nc"));
  EXPECT_EQ(UIInfoDisplay::Appended(Lines(13), "\nmsg", true).substr(0, 8), "\nline 2\n");
}

TEST_F(HudTextTest, BackspaceNeverEatsThePromptNorWalksBackThroughTheText) {
  // The terminal has to be showing first, because a hidden one ignores writes.
  mini->ShowTextOnly("", true);
  struct Case {
    const char* name;
    std::string text, after;
  };
  const Case cases[] = {
      {"a bare prompt stays", "Kallix Terminal\n>>> ", "Kallix Terminal\n>>> "},
      {"two typed letters lose the second", "Kallix Terminal\n>>> ab", "Kallix Terminal\n>>> a"},
      {"a text ending in a break stays (the lines above are not typing)", "help\nanswer\n", "help\nanswer\n"},
      {"an empty text stays empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hud->SetMiniTerminalText(c.text);
    // Cases that must not change get three backspaces, which would expose a rule that holds only
    // once. The changing case gets a single one, since another would also take the "a".
    for (int i = 0; i < 3 && c.text == c.after; ++i) hud->BackspaceMiniTerminalDisplay();
    if (c.text != c.after) hud->BackspaceMiniTerminalDisplay();
    EXPECT_EQ(hud->GetMiniTerminalText(), c.after);
  }
}

TEST_F(HudTextTest, TheMiniTerminalShowsACursorAndIgnoresWritesWhileHidden) {
  hud->ShowMiniTerminalDisplay("Kallix Terminal\n>>> ", true);
  EXPECT_TRUE(hud->IsMiniTerminalOn());
  hud->AppendMiniTerminalDisplay("ls", true);
  EXPECT_EQ(terminal(), "Kallix Terminal\n>>> ls");
  // The last line is ">>> ls", four characters of prompt and two typed, hence six spaces before
  // the underscore.
  EXPECT_EQ(cursor(), std::string(6, ' ') + "_") << "one space per character of the last line";

  hud->HideMiniTerminalDisplay();
  EXPECT_FALSE(hud->IsMiniTerminalOn());
  EXPECT_EQ(terminal(), "") << "hiding empties it";
  // Both calls go to the hidden terminal, and neither may bring text back or store it for the next
  // showing.
  hud->AppendMiniTerminalDisplay("x", true);
  hud->BackspaceMiniTerminalDisplay();
  EXPECT_EQ(terminal(), "");
  EXPECT_EQ(hud->GetTextMiniTerminalDisplay(), "");
}

TEST_F(HudTextTest, BoostBar) {
  struct Case {
    int bars, max;
    const char* text;
  };
  // The bar is as wide as the larger of the two numbers, with a negative count taken as 0. So 5 of
  // 3 draws five strokes and no dashes, and -2 of 3 draws three dashes.
  const Case cases[] = {{3, 5, "[|||--]"}, {5, 3, "[|||||]"}, {0, 4, "[----]"}, {-2, 3, "[---]"}, {10, 10, "[||||||||||]"}};
  for (const Case& c : cases) EXPECT_EQ(OSD_toggleButtons::BoostBar(c.bars, c.max), c.text) << c.bars << "/" << c.max;

  UIInfoDisplay* status = hud->InfoDisplay(hud->statusMessageDisplay);
  hud->HideBoostInfo();
  // An ordinary message uses the same display as the boost bar. Hiding the boost info has to tell
  // them apart, or it would wipe unrelated text.
  hud->ShowStatusInfo("not a boost bar", {1, 1, 1, 1}, {});
  hud->HideBoostInfo();
  EXPECT_TRUE(status->IsActiveAndVisible()) << "only a boost bar is hidden by HideBoostInfo";
  hud->ShowBoostStatusInfo(3, 5);
  EXPECT_EQ(status->GetText(), "[|||--]");
  hud->HideBoostInfo();
  EXPECT_FALSE(status->IsActiveAndVisible());
  EXPECT_FALSE(hud->isBoostMsg);
}

TEST_F(HudTextTest, ATimedMessageKeepsItsOwnTime) {
  UIInfoDisplay* text = hud->InfoDisplay(hud->statusTextMessageDisplay);
  const float start = platform::Time::unscaledTime();
  auto since = [&] { return platform::Time::unscaledTime() - start; };
  // At a tenth of normal speed, a two-second message counted in world time would stay for twenty
  // real seconds and fail the check below.
  platform::Time::setTimeScale(0.1f);  // real time, whatever the world does
  hud->ShowTextStatusInfo("first", 2);
  while (since() < 1) frame();
  // The second message replaces the first about one second in. If the first one's end still fired,
  // the display would go dark about one second later instead of two.
  hud->ShowTextStatusInfo("second", 2);
  const float second = since();
  // A negative value means not hidden yet. If the display is still up after four seconds it stays
  // at -1, and the check below fails instead of the loop running on.
  float hiddenAt = -1;
  while (since() < 4 && hiddenAt < 0) {
    frame();
    if (!text->IsActiveAndVisible()) hiddenAt = since();
  }
  // The time scale is global, so it goes back to normal before the result is checked.
  platform::Time::setTimeScale(1);
  EXPECT_NEAR(hiddenAt - second, 2, 0.05f) << "the first message's end does not cut the second short";
}

TEST_F(HudTextTest, MarkersAndAbilityRowGiveWayToOtherPanels) {
  UIInfoDisplay* marker = hud->InfoDisplay(hud->objectInfoDisplay);
  hud->ShowMarker("Crate", {0, 0, 0}, true);
  EXPECT_TRUE(marker->IsActiveAndVisible());
  EXPECT_TRUE(marker->controlTButton->toggleState());

  limbs->ShowLimbStatusButton(0, "Scout\n(300/300)", "", {});
  // The same marker is asked for again while the limb panel is up; the call itself has to hide the
  // marker already showing.
  hud->ShowMarker("Crate", {0, 0, 0}, true);
  EXPECT_FALSE(marker->IsActiveAndVisible()) << "limb buttons up: the marker hides";
  hud->HideAllLimbStatusText();
  EXPECT_FALSE(limbs->isVisible);

  hud->ShowMiniTerminalDisplay("Kallix Terminal\n>>> ", true);
  // The refused request is not kept for later: the row appears only after the terminal is hidden
  // and the call is made again.
  hud->ShowAbilityButtons("TIDI-SHLD", "Time Dilation-Plasma Shield");
  EXPECT_FALSE(row->isVisible) << "the mini terminal is up";
  hud->HideMiniTerminalDisplay();
  hud->ShowAbilityButtons("TIDI-SHLD", "Time Dilation-Plasma Shield");
  EXPECT_TRUE(row->isVisible);
  // The code is split at the dash into one button per part, so "TIDI-SHLD" fills buttons 0 and 1
  // and leaves button 2 inactive.
  EXPECT_EQ(row->buttons[0].GetText(), "TIDI");
  EXPECT_TRUE(row->buttons[1].tButton->gameObject().activeSelf());
  EXPECT_FALSE(row->buttons[2].tButton->gameObject().activeSelf());
}

}  // namespace
