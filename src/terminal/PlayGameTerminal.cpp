/*
 * Keeps the title console's label and the shared console string in step, and owns the line sound
 * that other screens borrow through PlayLineSound. Awake empties both texts, then seeds them with
 * the logo banner, and later appends go to both. Outside tests it also marks the game paused and
 * sets the hidden look the title starts from. Messages from other code arrive through ConsoleText,
 * and LimitConsoleTextWithLogo shortens a long text without touching its top rows.
 */
#include "terminal/PlayGameTerminal.h"

#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "terminal/ConsoleEcho.h"
#include "terminal/ConsoleLine.h"
#include "terminal/TerminalScreen.h"

namespace game {

HC_REGISTER_COMPONENT(PlayGameTerminal)

PlayGameTerminal* PlayGameTerminal::Instance() { return screen::Live<PlayGameTerminal>::Get(); }

void PlayGameTerminal::Fields(platform::FieldVisitor& v) {
  v("titlePanel", titlePanel);
  v("playButton", playButton);
  v("mainControlsUI", mainControlsUI);
  v("miniMap", miniMap);
  v("fadeImage", fadeImage);
  v("consoleText", consoleText);
  v("mainControlsUIpos", mainControlsUIpos);
}

void PlayGameTerminal::RuntimeState(platform::FieldVisitor& v) const {
  bool ready = readyToPlay, starting = isPlayStarting;
  v("readyToPlay", ready);
  v("isPlayStarting", starting);
}

void PlayGameTerminal::Awake() {
  screen::Live<PlayGameTerminal>::Set(this);
  audioSource = GetComponent<platform::AudioSource>();
  if (consoleText) consoleText->text.clear();
  // The string is static and outlives the scene, so text from the previous load would otherwise
  // stay in front of the new banner.
  sharedConsoleString.clear();
  if (!bypassForTesting) GameDataScript::isGamePaused = true;
  FindReferences();
  if (consoleText && consoleText->text.empty()) {
    // Written without the log echo: the banner is the same every run.
    std::string banner = std::string(logoString0) + logoString1 + logoString2 + logoString3 + logoString4 + logoString5;
    consoleText->text += banner;
    sharedConsoleString += banner;
  }
  // Tests get the banner but keep the controls, the minimap and the label as the scene has them.
  if (bypassForTesting) return;
  if (mainControlsUI) mainControlsUI->transform().setLocalPosition(kHiddenControlsPos);
  if (playButton) playButton->SetActive(false);
  if (miniMap) miniMap->SetActive(false);
  if (consoleText) consoleText->color.a = 0;
  if (fadeImage) fadeImage->color.a = 1;
}

void PlayGameTerminal::OnDestroy() {
  screen::Live<PlayGameTerminal>::Release(this);
}

void PlayGameTerminal::AppendConsoleText(std::string_view text, bool playSound) {
  if (consoleText) consoleText->text += text;
  sharedConsoleString += text;
  ConsoleEcho::Write("title", text);
  if (playSound) PlayTextLineSound(kLineVolume);
}

void PlayGameTerminal::PlayTextLineSound(float volume) {
  if (isLineSoundPlaying || !audioSource || !audioSource->clip()) return;
  audioSource->PlayOneShot(audioSource->clip(), volume);
  isLineSoundPlaying = true;
  // The gate opens after half the clip, so a 0.4 s clip blocks new requests for 0.2 s. The routine
  // waits in real time; in game time the gate would stay shut while the world is frozen.
  StartRoutine(LineSoundRoutine(audioSource->clip()->length() * 0.5f));
}

void PlayGameTerminal::PlayLineSound(float volume) {
  if (PlayGameTerminal* t = Instance()) t->PlayTextLineSound(volume);
}

platform::Routine PlayGameTerminal::LineSoundRoutine(float seconds) {
  co_await platform::WaitRealtime(seconds);
  isLineSoundPlaying = false;
}

void PlayGameTerminal::SetTextDelay(std::string text) { StartRoutine(TypedLineRoutine(delayIncrement, std::move(text))); }

platform::Routine PlayGameTerminal::TypedLineRoutine(float delay, std::string text) {
  co_await platform::Wait(delay);
  AppendConsoleText(text, true);
}

void PlayGameTerminal::ConsoleText(std::string_view text, GameDataScript::ConsoleDisplayType displayType) {
  PlayGameTerminal* t = Instance();
  if (!t || !t->consoleText || !t->consoleText->IsShowing()) return;
  std::string line = ConsoleLine(t->consoleText->text, text, displayType);
  // The first message gets an extra newline to set it off from the banner. The line itself is
  // built before that newline goes in, so ConsoleLine sees the label without it.
  if (!t->initialLine) {
    t->AppendConsoleText("\n", false);
    t->initialLine = true;
  }
  t->AppendConsoleText(line, false);
}

std::string PlayGameTerminal::LimitConsoleTextWithLogo(std::string_view allText) {
  std::vector<std::string> parts = platform::base::Split(allText, '\n');
  if (parts.size() < 25) return std::string(allText);
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // One line goes per call: 30 parts become 29. Index 6 lies below the five rows of the logo
    // box, so with the banner on top the box stays while the lines under it go first. Trailing
    // newlines are stripped as well, but a text under 25 parts comes back unchanged.
    if (i == 6) continue;
    text += parts[i];
    text += '\n';
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace game
