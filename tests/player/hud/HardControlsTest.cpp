// The mini terminal's keyboard: F12 and Escape, typing with shift, recall,
// backspace with auto-repeat, and Return handing the command over.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "player/hud/HudTextFixture.h"
#include "state/GameDataScript.h"

namespace {

using game::HardControls;
using platform::KeyCode;
using testing_hud::HudTextTest;

// The terminal's text is itself the input buffer. Typed keys are added behind the prompt, the
// current command is read back from there, and only Return copies it to the command and the last
// command. The fixture presses keys and runs the frames, so the order of the presses in a test
// matters.
TEST_F(HudTextTest, TheCommandTerminalOpensTypesRecallsAndCloses) {
  platform::Log::Clear();
  key(KeyCode::F12);
  EXPECT_TRUE(platform::Log::Contains("Show Command Terminal"));
  EXPECT_EQ(terminal(), "Kallix Terminal\n>>> ");
  EXPECT_TRUE(hud->isGameTerminalOn);
  EXPECT_TRUE(hud->pauseUserInput);

  typeKeys("show leaders");
  EXPECT_EQ(terminal(), "Kallix Terminal\n>>> show leaders");
  // The cursor is padded to the end of the line: 4 characters of prompt and 12 of "show leaders"
  // make 16 spaces.
  EXPECT_EQ(cursor(), std::string(16, ' ') + "_");
  EXPECT_EQ(command, "");
  key(KeyCode::Return);
  EXPECT_EQ(command, "show leaders");
  EXPECT_EQ(keys->lastCommand, "show leaders");

  // A console answer opens a new prompt; "show" typed there does not hold the
  // last command, so Up appends all of it; a second Up finds it and does nothing.
  hud->AppendMiniTerminalDisplay("\n>>> ", true);
  typeKeys("show");
  key(KeyCode::UpArrow);
  // The recalled command is put behind what was already typed, without a space and without
  // replacing it.
  EXPECT_EQ(keys->GetTerminalCurrentCommand(), "showshow leaders");
  key(KeyCode::UpArrow);
  EXPECT_EQ(keys->GetTerminalCurrentCommand(), "showshow leaders");

  key(KeyCode::Escape);
  EXPECT_TRUE(platform::Log::Contains("Hide Command Terminal"));
  EXPECT_FALSE(hud->isGameTerminalOn);
  EXPECT_FALSE(hud->IsMiniTerminalOn());
  EXPECT_FALSE(hud->pauseUserInput);
  typeKeys("a");
  EXPECT_EQ(terminal(), "") << "keys do nothing on a closed terminal";

  key(KeyCode::F12);
  key(KeyCode::F12);
  EXPECT_FALSE(hud->isGameTerminalOn) << "F12 closes it again";
  EXPECT_FALSE(hud->pauseUserInput);
}

TEST_F(HudTextTest, F12WhilePausedDoesNothing) {
  // The pause flag is static. It is cleared right after the key press, before the checks, so that
  // it does not carry over into later tests.
  game::GameDataScript::isGamePaused = true;
  key(KeyCode::F12);
  game::GameDataScript::isGamePaused = false;
  EXPECT_FALSE(hud->isGameTerminalOn);
  EXPECT_FALSE(hud->IsMiniTerminalOn());
  EXPECT_FALSE(hud->pauseUserInput);
}

TEST_F(HudTextTest, EveryCharacterKeyTypesItsCharacterWithAndWithoutShift) {
  key(KeyCode::F12);
  // The keys come from the table the terminal itself uses, so a key added there is tested without
  // a change here.
  for (const HardControls::CharKey& k : HardControls::CharacterKeys()) {
    for (bool shift : {false, true}) {
      // The text goes back to an empty prompt each time, so the command is exactly the one
      // character of this press.
      hud->SetMiniTerminalText("\n>>> ");
      key(k.key, shift);
      EXPECT_EQ(keys->GetTerminalCurrentCommand(), std::string(1, shift ? k.shifted : k.plain))
          << platform::KeyCodeName(k.key) << (shift ? " with shift" : "");
    }
  }
  hud->SetMiniTerminalText("\n>>> ");
  // The Plus key works the other way round from what its name suggests: plain it types "+", with
  // shift "=". The four presses give "=", "+", a space and "!".
  key(KeyCode::Plus, true);
  key(KeyCode::Plus);
  key(KeyCode::Space);
  key(KeyCode::Alpha1, true);
  EXPECT_EQ(keys->GetTerminalCurrentCommand(), "=+ !");
}

TEST_F(HudTextTest, HeldBackspaceRepeatsAfterHalfASecondAndStopsAtThePrompt) {
  key(KeyCode::F12);
  hud->SetMiniTerminalText("Kallix Terminal\n>>> " + std::string(30, 'x'));
  input().PressKey(KeyCode::Backspace);
  // All the waits are measured from this moment, including those of the second hold further down.
  const float start = platform::Time::time();
  step();
  EXPECT_EQ(keys->GetTerminalCurrentCommand().size(), 29u) << "one at once";
  while (platform::Time::time() - start < 0.45f) step();
  EXPECT_EQ(keys->GetTerminalCurrentCommand().size(), 29u) << "nothing more before 0.5 s";
  while (platform::Time::time() - start < 1.0f) step();
  input().ReleaseKey(KeyCode::Backspace);
  step();
  // One character goes at once and the repeat begins at 0.5 s, so about ten more go by 1.0 s, one
  // every 0.05 s. The range leaves room for where the frames fall.
  size_t removed = 30 - keys->GetTerminalCurrentCommand().size();
  EXPECT_GE(removed, 10u);
  EXPECT_LE(removed, 12u) << "1 + about 10 in one second";

  // The key is held from about 1 s to 3 s. That is time for about 30 repeats, more than the 20 or
  // fewer characters left, so the prompt itself has to stop the deleting.
  input().PressKey(KeyCode::Backspace);
  while (platform::Time::time() - start < 3.0f) step();
  input().ReleaseKey(KeyCode::Backspace);
  step();
  EXPECT_EQ(terminal(), "Kallix Terminal\n>>> ") << "held on, it stops at the prompt";
}

TEST_F(HudTextTest, TheCurrentCommandIsWhatFollowsThePromptOnTheLastLine) {
  key(KeyCode::F12);
  struct Case {
    const char* text;
    const char* command;
  };
  // The first prompt on the last line is the one that counts, so a second ">>> " is part of the
  // command. A last line without a prompt gives an empty command.
  const Case cases[] = {{"Kallix Terminal\n>>> save game", "save game"},
                        {"Kallix Terminal\n>>> ", ""},
                        {"Kallix Terminal\nno prompt here", ""},
                        {">>> a >>> b", "a >>> b"}};
  for (const Case& c : cases) {
    hud->SetMiniTerminalText(c.text);
    EXPECT_EQ(keys->GetTerminalCurrentCommand(), c.command) << c.text;
  }
  hud->HideMiniTerminalDisplay();
  EXPECT_EQ(keys->GetTerminalCurrentCommand(), "") << "nothing while hidden";
}

TEST_F(HudTextTest, ClosingTheConsoleDirectlyGivesTheInputBack) {
  key(KeyCode::F12);
  ASSERT_TRUE(hud->pauseUserInput);
  // The console is closed without a key press, so no key handling gives the input back. The
  // terminal has to notice the change in its next frame.
  hud->isGameTerminalOn = false;  // as the info readout and the console's timeout do
  hud->HideMiniTerminalDisplay();
  frame();
  EXPECT_FALSE(hud->pauseUserInput);
  // This pause comes from elsewhere. Giving the input back must happen only once after the close,
  // or every later pause would be cleared in the next frame.
  hud->PauseInputSec(1);
  frame();
  EXPECT_TRUE(hud->pauseUserInput) << "other pause causes are kept";
}

}  // namespace
