// The console sinks: line breaks and prefixes by display type, the title
// console's first-message spacing, the length bound, the mini terminal prompt
// and lost messages while a console is hidden.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Time.h"
#include "state/StateFixture.h"
#include "terminal/PauseGameTerminal.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/PlayerStatsManager.h"

namespace {

using game::GameDataScript;
using game::PauseGameTerminal;
using game::PlayerStatsManager;
using game::PlayGameTerminal;
using Display = GameDataScript::ConsoleDisplayType;

// Sends messages to the title, pause and mini terminal consoles and compares the label text
// character by character, so breaks, prefixes and prompts are all pinned. The fixture builds the
// consoles on top of StateTest, and title(), pause() and mini() return references to the live
// label strings, so a test seeds a label and reads the outcome through the same call. Title and
// pause output also reaches the static sharedConsoleString. Timed cases advance the engine by
// hand, with the time scale at 0 to tell real time from game time.
class ConsoleSinkTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    makeConsoles();
  }
  std::string& title() { return PlayGameTerminal::Instance()->consoleText->text; }
  std::string& pause() { return PauseGameTerminal::Instance()->consoleText->text; }
  std::string& mini() { return PlayerStatsManager::Instance()->miniTerminal->text; }
  static std::string banner() {
    return std::string(PlayGameTerminal::logoString0) + PlayGameTerminal::logoString1 + PlayGameTerminal::logoString2 +
           PlayGameTerminal::logoString3 + PlayGameTerminal::logoString4 + PlayGameTerminal::logoString5;
  }
  // Breaks go between lines and not after the last, so lines(3) is "L0\nL1\nL2" and splits into
  // exactly n parts.
  static std::string lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "\n" : "") + std::string("L") + std::to_string(i);
    return s;
  }
};

TEST_F(ConsoleSinkTest, TitleConsoleStartsWithTheBannerAndSpacesTheFirstMessage) {
  EXPECT_EQ(title(), banner());
  EXPECT_EQ(PlayGameTerminal::sharedConsoleString, banner());
  EXPECT_EQ(platform::base::Split(banner(), '\n').size(), 9u);
  PlayGameTerminal::ConsoleText("Backup Loaded...", Display::SYSTEM);
  // Two breaks leave a blank line between the banner and the first message; the next message gets
  // a single break.
  EXPECT_EQ(title(), banner() + "\n\n[SYS] Backup Loaded...");
  PlayGameTerminal::ConsoleText("later", Display::DEBUG);
  EXPECT_EQ(title(), banner() + "\n\n[SYS] Backup Loaded...\n[DEBUG] later");
  EXPECT_EQ(PlayGameTerminal::sharedConsoleString, title());
}

TEST_F(ConsoleSinkTest, EachDisplayTypeGetsItsPrefixOnALineOfItsOwn) {
  GameDataScript::sudoUser = "ann";
  struct Case {
    int type;
    const char* line;
  } cases[] = {{0, "\n[DEBUG] x"}, {1, "\n[SYS] x"}, {2, "\nann@Kallix:~ $ x"}, {3, "\nx"}};
  // The numbers are cast to the enum, so this also pins the value of each display type. Each runs
  // twice: a label without a final break gets one before the prefix, and a label that already ends
  // with one gets no second, hence c.line + 1, which skips the leading break.
  for (const Case& c : cases) {
    pause() = "prompt";
    PauseGameTerminal::ConsoleText("x", static_cast<Display>(c.type));
    EXPECT_EQ(pause(), std::string("prompt") + c.line) << c.type;
    pause() = "ends with a break\n";
    PauseGameTerminal::ConsoleText("x", static_cast<Display>(c.type));
    EXPECT_EQ(pause(), std::string("ends with a break\n") + (c.line + 1)) << c.type;
  }
}

TEST_F(ConsoleSinkTest, PastTwentyFourLinesEachMessageDropsTheFirstLineBelowTheLogo) {
  EXPECT_EQ(PlayGameTerminal::LimitConsoleTextWithLogo(lines(24)), lines(24));
  EXPECT_EQ(PlayGameTerminal::LimitConsoleTextWithLogo(lines(23) + "\n"), lines(23) + "\n");  // 24 parts, kept whole
  std::string cut25 = PlayGameTerminal::LimitConsoleTextWithLogo(lines(25));
  EXPECT_EQ(platform::base::Split(cut25, '\n').size(), 24u);
  // The seventh line, L6, is the one dropped. The numbers stop at L24, so no other line contains
  // "L6".
  EXPECT_EQ(cut25.find("L6"), std::string::npos);
  // Thirty lines and two final breaks split into 32 parts. Trimming the breaks leaves 30 and one
  // line is dropped, giving 29: a long text is not cut down to 24 in one call.
  std::string cut30 = PlayGameTerminal::LimitConsoleTextWithLogo(lines(30) + "\n\n");
  EXPECT_EQ(platform::base::Split(cut30, '\n').size(), 29u);  // one part per call; trailing breaks trimmed
  EXPECT_FALSE(cut30.ends_with('\n'));
}

TEST_F(ConsoleSinkTest, PauseAppendsBoundTheBannerFromTheSeventhLine) {
  pause() = banner() + "\n" + lines(15);  // 25 lines
  // The nine banner parts and fifteen lines make 24, still within the bound; the break in "\nnext"
  // makes the 25th part, so one banner line goes.
  PauseGameTerminal::Instance()->AppendConsoleText("\nnext", false);
  EXPECT_EQ(pause().find("***PRE-ALPHA BUILD***"), std::string::npos);
  EXPECT_NE(pause().find("Kallix 1.19a"), std::string::npos);
  EXPECT_EQ(PlayGameTerminal::sharedConsoleString, pause());
  std::string before = pause();
  PauseGameTerminal::Instance()->AppendConsoleText(" no break", false);  // no newline: no bound
  EXPECT_EQ(pause(), before + " no break");
}

TEST_F(ConsoleSinkTest, AMiniTerminalMessageTakesALineOfItsOwnAndEndsWithThePrompt) {
  mini() = "\n>>> ";
  PlayerStatsManager::ConsoleText("Cloud Synced");
  // The old prompt stays in the text: the message starts on a fresh line below it and a new prompt
  // follows.
  EXPECT_EQ(mini(), "\n>>> \nCloud Synced\n>>> ");
  mini() = "text\n";
  PlayerStatsManager::ConsoleText("Cloud Synced");
  EXPECT_EQ(mini(), "text\nCloud Synced\n>>> ");
}

TEST_F(ConsoleSinkTest, DelayedMiniTerminalMessagesWaitForGameTime) {
  mini() = "";
  PlayerStatsManager::ConsoleText("later", 0.5f);
  platform::Time::setTimeScale(0);
  engine->RunSeconds(1);
  EXPECT_EQ(mini(), "");  // the world is frozen
  platform::Time::setTimeScale(1);
  engine->RunSeconds(0.6f);
  // The frozen second did not count towards the 0.5 s delay. An empty label does not end with a
  // break, so the message still gets one in front.
  EXPECT_EQ(mini(), "\nlater\n>>> ");
}

TEST_F(ConsoleSinkTest, HiddenConsolesLoseTheirMessages) {
  PauseGameTerminal::Instance()->consoleText->gameObject().SetActive(false);
  PlayerStatsManager::Instance()->miniTerminal->setEnabled(false);
  PlayGameTerminal::Instance()->consoleText->setEnabled(false);
  // Copies, not references, taken once the consoles are hidden, so a later change to a label would
  // show.
  std::string p = pause(), m = mini(), t = title();
  PauseGameTerminal::ConsoleText("lost", Display::SYSTEM);
  PlayerStatsManager::ConsoleText("lost");
  PlayGameTerminal::ConsoleText("lost", Display::SYSTEM);
  EXPECT_EQ(pause(), p);
  EXPECT_EQ(mini(), m);
  EXPECT_EQ(title(), t);
  PauseGameTerminal::Instance()->consoleText->gameObject().SetActive(true);
  EXPECT_EQ(pause(), p);  // nothing was buffered
}

TEST_F(ConsoleSinkTest, ReplaceLastLineTouchesTheLabelOnly) {
  pause() = "a\nb\nDeleting in 3";
  PlayGameTerminal::sharedConsoleString = "shared";
  // The replacement brings its own leading break, because the last line is removed together with
  // the break before it.
  PauseGameTerminal::ConsoleTextReplaceLastLine("\nDeleting in 2");
  EXPECT_EQ(pause(), "a\nb\nDeleting in 2");
  EXPECT_EQ(PlayGameTerminal::sharedConsoleString, "shared");
}

TEST_F(ConsoleSinkTest, TheLineSoundDropsRequestsForHalfItsClipAndTypedLinesLandAtTheirOffsets) {
  // This local hides the fixture's title() accessor, which is why the label is read as
  // this->title() below.
  PlayGameTerminal* title = PlayGameTerminal::Instance();
  auto* source = title->gameObject().AddComponent<platform::AudioSource>();
  source->playOnAwake = false;
  source->setClip("Demo_Beep");  // 0.5 s: requests are dropped for 0.25 s
  title->audioSource = source;
  auto plays = [] { return platform::AudioSystem::current().plays().size(); };
  const std::size_t before = plays();
  title->AppendConsoleText("\na", true);
  PauseGameTerminal::Instance()->AppendConsoleText("\nb", true);
  // The second request comes from the other console and is dropped too, so both consoles share one
  // wait.
  EXPECT_EQ(plays(), before + 1) << "two requests within half a clip play once";
  EXPECT_FLOAT_EQ(platform::AudioSystem::current().plays().back().volume, 0.7f);
  platform::Time::setTimeScale(0);  // the half-clip wait is real time
  // 0.3 s is past the 0.25 s wait, and it passes with the time scale at 0.
  engine->RunSeconds(0.3f);
  title->PlayTextLineSound(0.4f);
  EXPECT_EQ(plays(), before + 2);
  EXPECT_FLOAT_EQ(platform::AudioSystem::current().plays().back().volume, 0.4f);

  // A sequence: each line started with a growing delay lands at its own offset;
  // the pause screen types in real time, the title screen in game time.
  PauseGameTerminal* pauseT = PauseGameTerminal::Instance();
  pause() = "";
  for (float d : {0.1f, 0.4f, 0.7f}) {
    // The delay is read when SetTextDelay is called, so changing it afterwards leaves lines
    // already started alone. The three lines are due at 0.1, 0.4 and 0.7 s; the checks at 0.45 and
    // 0.75 s fall between and after them.
    pauseT->delayIncrement = d;
    pauseT->SetTextDelay("\n" + std::to_string(static_cast<int>(d * 10)));
  }
  title->delayIncrement = 0.2f;
  std::string titleBefore = this->title();
  title->SetTextDelay("\ntyped");
  engine->RunSeconds(0.45f);
  EXPECT_EQ(pause(), "\n1\n4");
  engine->RunSeconds(0.3f);
  EXPECT_EQ(pause(), "\n1\n4\n7");
  EXPECT_EQ(this->title(), titleBefore) << "frozen world: the title line waits";
  platform::Time::setTimeScale(1);
  // The title line needs 0.2 s of game time, and none had passed until the scale went back to 1.
  engine->RunSeconds(0.25f);
  EXPECT_EQ(this->title(), titleBefore + "\ntyped");
}

TEST_F(ConsoleSinkTest, NoConsolesMeansNothingHappens) {
  // Reset first, so the old engine and its consoles are gone before the new one is built;
  // assigning directly would have both alive for a moment.
  engine.reset();
  engine = std::make_unique<platform::Engine>();
  PlayGameTerminal::ConsoleText("x", Display::SYSTEM);
  PauseGameTerminal::ConsoleText("x", Display::SYSTEM);
  PlayerStatsManager::ConsoleText("x");
  PlayerStatsManager::ConsoleText("x", 1.0f);
  EXPECT_TRUE(platform::Log::Lines().empty());
}

}  // namespace
