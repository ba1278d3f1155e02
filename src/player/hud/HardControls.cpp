/*
 * Turns key presses into text on the mini terminal and gives back the finished command. The typed
 * text is kept in the display of OSD_toggleButtons, not here: keys append to it, and the command
 * is read back from behind the prompt on its last line. GameTerminalUpdate drives everything and
 * has to run once per frame, since it reads key-down events and adds up frame time. Opening and
 * closing change the terminal flag, the display and the typing pause together.
 */
#include "player/hud/HardControls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "terminal/ConsoleEcho.h"

namespace game {

using platform::Input;
using platform::KeyCode;

HC_REGISTER_COMPONENT(HardControls)

const std::array<HardControls::CharKey, 44>& HardControls::CharacterKeys() {
  static const std::array<CharKey, 44> keys = [] {
    std::array<CharKey, 44> k{};
    size_t n = 0;
    // Letters and digits are computed by offset, so KeyCode must number A to Z and Alpha0 to
    // Alpha9 without gaps. The 26 letters, 10 digits and 8 signs fill the array exactly; a new key
    // needs a larger size.
    for (int i = 0; i < 26; ++i)
      k[n++] = {static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), static_cast<char>('a' + i),
                static_cast<char>('A' + i)};
    // The top row from 0 down to 1.
    const char* shiftedDigits = ")(*&^%$#@!";
    for (int d = 0; d < 10; ++d) {
      // Maps d = 0 to digit 0, d = 1 to 9 and d = 9 to 1, which matches the order of
      // shiftedDigits: ')' for 0, '(' for 9, '!' for 1.
      int digit = d == 0 ? 0 : 10 - d;
      k[n++] = {static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit), static_cast<char>('0' + digit),
                shiftedDigits[d]};
    }
    k[n++] = {KeyCode::Minus, '-', '_'};
    k[n++] = {KeyCode::Plus, '+', '='};
    k[n++] = {KeyCode::Comma, ',', '<'};
    k[n++] = {KeyCode::Period, '.', '>'};
    k[n++] = {KeyCode::Slash, '/', '?'};
    k[n++] = {KeyCode::Backslash, '\\', '|'};
    k[n++] = {KeyCode::LeftBracket, '[', '{'};
    k[n++] = {KeyCode::RightBracket, ']', '}'};
    return k;
  }();
  return keys;
}

HardControls* HardControls::Find() {
  platform::GameObject* hud = OSD_toggleButtons::thisObject.get();
  return hud ? hud->GetComponent<HardControls>() : nullptr;
}

void HardControls::Fields(platform::FieldVisitor& v) { v("selectedControl", selectedControl); }

void HardControls::RuntimeState(platform::FieldVisitor& v) const {
  // The visitor takes a changeable reference and this method is const, so it gets a copy and can't
  // alter the stored command.
  std::string last = lastCommand;
  v("lastCommand", last);
}

void HardControls::Start() {
  // GameTerminalUpdate calls this every frame, and without the guard each call would close the
  // terminal again. The flag is set before the lookup, so a missing OSD_toggleButtons isn't
  // searched for a second time.
  if (started_) return;
  started_ = true;
  osdButtons = GetComponent<OSD_toggleButtons>();
  if (!osdButtons) return;
  osdButtons->isGameTerminalOn = false;
  osdButtons->HideMiniTerminalDisplay();
  osdButtons->EnableKeyboardTypingAndPauseUserInput(false);
}

// Needs osdButtons to be set; the callers check it first.
void HardControls::closeTerminal() {
  osdButtons->isGameTerminalOn = false;
  osdButtons->HideMiniTerminalDisplay();
  osdButtons->EnableKeyboardTypingAndPauseUserInput(false);
}

void HardControls::append(const std::string& text) const { osdButtons->AppendMiniTerminalDisplay(text, true); }

void HardControls::ShowCommandTerminal() {
  // While the game is paused F12 neither opens nor closes the terminal. Escape calls closeTerminal
  // directly and so isn't held back.
  if (!osdButtons || GameDataScript::isGamePaused) return;
  osdButtons->HideAllLimbStatusText();
  if (osdButtons->isGameTerminalOn) {
    platform::Log::Info("Hide Command Terminal");
    closeTerminal();
    return;
  }
  platform::Log::Info("Show Command Terminal");
  osdButtons->isGameTerminalOn = true;
  osdButtons->ShowMiniTerminalDisplay(kTerminalStart, true);
  osdButtons->EnableKeyboardTypingAndPauseUserInput(true);
}

std::string HardControls::GameTerminalUpdate() {
  Start();  // a caller that runs before this component's first frame
  if (!osdButtons) return {};
  if (Input::GetKeyDown(KeyCode::F12)) ShowCommandTerminal();
  if (!osdButtons->isGameTerminalOn) return {};
  if (Input::GetKeyDown(KeyCode::Escape)) {
    platform::Log::Info("Hide Command Terminal");
    closeTerminal();
  }
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  for (const CharKey& k : CharacterKeys())
    if (Input::GetKeyDown(k.key)) append(std::string(1, shift ? k.shifted : k.plain));
  // The last command is added only if the current line doesn't contain it yet, so pressing Up
  // again doesn't repeat it. With "go" stored, a line holding "gone" also counts as a match.
  if (Input::GetKeyDown(KeyCode::UpArrow) && !lastCommand.empty() &&
      GetTerminalCurrentCommand().find(lastCommand) == std::string::npos)
    append(lastCommand);
  if (Input::GetKeyDown(KeyCode::Space)) append(" ");
  if (Input::GetKeyDown(KeyCode::Backspace)) {
    osdButtons->BackspaceMiniTerminalDisplay();
    backspaceHoldTimer = 0;
    backspaceRepeatTimer = 0;
  }
  // The press itself erases once above; holding erases again after 0.5 s and then about every 0.05
  // s. With frames of 0.02 s the repeat timer reads 0.02, 0.04, 0.06, so every third frame erases,
  // and never more than one character per frame by repeat.
  if (Input::GetKey(KeyCode::Backspace)) {
    backspaceHoldTimer += platform::Time::deltaTime();
    if (backspaceHoldTimer >= kRepeatAfter) {
      backspaceRepeatTimer += platform::Time::deltaTime();
      if (backspaceRepeatTimer >= kRepeatEvery) {
        backspaceRepeatTimer = 0;
        osdButtons->BackspaceMiniTerminalDisplay();
      }
    }
  }
  if (Input::GetKeyDown(KeyCode::Return)) {
    std::string command = GetTerminalCurrentCommand();
    std::string text = osdButtons->GetTextMiniTerminalDisplay();
    size_t lastBreak = text.rfind('\n');
    // The echo gets the whole last line with its prompt, while the caller gets the command alone.
    ConsoleEcho::Write("mini", lastBreak == std::string::npos ? text : text.substr(lastBreak + 1));
    // An empty command is stored as well, after which Up recalls nothing. The caller sees the same
    // empty text as on a frame without Return.
    lastCommand = command;
    return command;
  }
  return {};
}

std::string HardControls::GetTerminalCurrentCommand() const {
  if (!osdButtons) return {};
  std::string text = osdButtons->GetTextMiniTerminalDisplay();
  size_t lastBreak = text.rfind('\n');
  std::string line = lastBreak == std::string::npos ? text : text.substr(lastBreak + 1);
  // Only the last line is searched, so earlier output can't be taken for input. ">>> help" has the
  // prompt at 0 and gives "help" from position 4; a line without a prompt gives empty text.
  size_t prompt = line.find(">>> ");
  return prompt == std::string::npos ? std::string() : line.substr(prompt + 4);
}

}  // namespace game
