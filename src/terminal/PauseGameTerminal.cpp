/*
 * Registers the pause terminal as the live instance, exposes its scene fields and puts text on its
 * console label. Static callers reach the label through that instance, and a new message is
 * dropped when there is no instance or the label is not showing. Typed lines take another path:
 * SetTextDelay starts a routine that waits in real time and then appends with the line sound.
 * Awake has to come first, because it sets the instance and clears the label.
 */
#include "terminal/PauseGameTerminal.h"

#include "platform/core/Fields.h"
#include "terminal/ConsoleEcho.h"
#include "terminal/ConsoleLine.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/TerminalScreen.h"

namespace game {

HC_REGISTER_COMPONENT(PauseGameTerminal)

PauseGameTerminal* PauseGameTerminal::Instance() { return screen::Live<PauseGameTerminal>::Get(); }

void PauseGameTerminal::Fields(platform::FieldVisitor& v) {
  v("pausePanel", pausePanel);
  v("unPauseButton", unPauseButton);
  v("mainControlsUI", mainControlsUI);
  v("miniMap", miniMap);
  v("consoleText", consoleText);
  v("pauseTButton", pauseTButton);
  v("mainControlsUIpos", mainControlsUIpos);
}

void PauseGameTerminal::RuntimeState(platform::FieldVisitor& v) const {
  bool pause = readyToPause, unpause = readyToUnpause;
  v("readyToPause", pause);
  v("readyToUnpause", unpause);
}

void PauseGameTerminal::Awake() {
  screen::Live<PauseGameTerminal>::Set(this);
  if (consoleText) consoleText->text.clear();
  FindReferences();
  // No pausing for the first seconds after a scene load.
  StartRoutine(SetReadyToPause(3));
}

void PauseGameTerminal::OnDestroy() {
  screen::Live<PauseGameTerminal>::Release(this);
}

void PauseGameTerminal::AppendConsoleText(std::string_view text, bool playSound) {
  ConsoleEcho::Write("pause", text);
  if (playSound) PlayGameTerminal::PlayLineSound(PlayGameTerminal::kLineVolume);
  screen::AppendBounded(consoleText.get(), text);
}

void PauseGameTerminal::ConsoleText(std::string_view text, GameDataScript::ConsoleDisplayType displayType) {
  PauseGameTerminal* t = Instance();
  if (!t || !t->consoleText || !t->consoleText->IsShowing()) return;
  t->AppendConsoleText(ConsoleLine(t->consoleText->text, text, displayType), true);
}

void PauseGameTerminal::ConsoleTextReplaceLastLine(std::string_view text) {
  PauseGameTerminal* t = Instance();
  if (!t || !t->consoleText) return;
  std::string& label = t->consoleText->text;
  std::size_t last = label.rfind('\n');
  // The cut takes the newline before the last line with it, so the new text has to bring its own:
  // on "a\nb", "\nc" gives "a\nc" while "c" gives "ac". A label of one line is replaced whole.
  label = (last == std::string::npos ? std::string() : label.substr(0, last)) + std::string(text);
}

}  // namespace game

namespace game {

void PauseGameTerminal::SetTextDelay(std::string text) { StartRoutine(TypedLineRoutine(delayIncrement, std::move(text))); }

platform::Routine PauseGameTerminal::TypedLineRoutine(float delay, std::string text) {
  co_await platform::WaitRealtime(delay);
  AppendConsoleText(text, true);
}

}  // namespace game
