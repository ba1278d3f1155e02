// One pause: the world slows and freezes behind the pause lines, an optional
// interstitial, the save, then the resume through a short slow-down.
#include "platform/base/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "terminal/MobileAdsWrapper.h"
#include "terminal/PauseGameTerminal.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/PlayerStatsManager.h"
#include "terminal/TerminalScreen.h"
#include "world/DayNightCycle.h"
#include "world/MusicManager.h"
#include "world/PostProcessingManager.h"

namespace game {

namespace {
MusicManager* TitleMusic(const platform::Component& c) {
  auto* title = c.GetComponent<PlayGameTerminal>();
  return title ? title->GetMusicManager() : nullptr;
}
bool IsNight() { return DayNightCycle::instance && DayNightCycle::instance->isNightTime; }
}  // namespace

void PauseGameTerminal::FindReferences() {
  screen::FindParts(*this, pausePanel.get(), screenButtons, parantMask);
}

// The count is clamped to the length, so "pause" with 2 gives "pau" and with 9 gives an empty
// string instead of wrapping the unsigned subtraction.
std::string PauseGameTerminal::RemoveStringEnd(std::string_view input, std::size_t numEndChars) {
  return std::string(input.substr(0, input.size() - std::min(numEndChars, input.size())));
}

void PauseGameTerminal::Start() {
  if (unPauseButton) unPauseButton->SetActive(false);
  if (pausePanel) pausePanel->SetActive(false);
  promptLine1 = "\n" + GameDataScript::sudoUser + consoleString1;
  promptLine5 = "\n" + GameDataScript::sudoUser + consoleString5;
  // Read here and not in Awake because the title terminal finds its manager in its own Awake.
  if (auto* title = GetComponent<PlayGameTerminal>()) ppManager = title->GetPPManager();
}

void PauseGameTerminal::OnApplicationFocus(bool focused) {
  if (!focused) return;
  platform::Log::Info("Game Has Focus");
  if (screenButtons) screenButtons->ToggleWeaponButtons(screenButtons->weaponType, false);
}

void PauseGameTerminal::Update() {
  if (GameDataScript::isDeletingAllData) return;
  // The open command console takes the keyboard: its Escape closes it and a typed
  // "p" is a letter, neither is the pause key.
  if (screenButtons && screenButtons->isGameTerminalOn) return;
  // A scene without the touch button counts as showing it, so the key still pauses there.
  bool buttonShown = !pauseTButton || (pauseTButton->isActiveAndEnabled() && pauseTButton->isVisible());
  // Full speed is exactly 1, the value UnpauseDelay restores. The slowed 0.1 and the frozen 0 both
  // fail the test, so a press during a pause, a resume or the title's boot lines starts no second
  // pause.
  if (platform::Input::GetButtonDown("PauseGame") && platform::Time::timeScale() == 1.0f && buttonShown) {
    // The title leaves the time scale alone for its first 2 s, and the 3 s hold set in Awake
    // covers that gap.
    if (!readyToPause) return;
    PauseGame();
  }
  // This tests the held state, not the press, so a button still down when readyToUnpause turns
  // true resumes at once.
  if (platform::Input::GetButton("PauseGame") && readyToUnpause) UnpauseGame();
}

// Starts everything on one real-time schedule: lines at 0.1, 0.4 and 0.7 s, the freeze at 1.1 s
// and PauseCourse's first step at 1.2 s. Each SetTextDelay call hands the current delayIncrement
// to its routine by value, so changing the field afterwards does not move lines already started.
void PauseGameTerminal::PauseGame() {
  platform::Log::Info(">>> PAUSE GAME");
  if (pauseTButton) pauseTButton->setToggleState(false);
  if (parantMask) parantMask->setEnabled(true);
  if (pausePanel) pausePanel->SetActive(true);
  PlayGameTerminal::HideControls(mainControlsUI.get(), miniMap.get());
  std::string& shared = PlayGameTerminal::sharedConsoleString;
  shared = PlayGameTerminal::LimitConsoleTextWithLogo(shared) + "\n";
  if (consoleText) consoleText->text = shared;

  // Taken once, so the line typed 0.7 s later shows the moment of the press.
  platform::base::DateTime now = platform::base::DateTime::Now();
  delayIncrement = 0.1f;
  SetTextDelay(promptLine1);
  delayIncrement = 0.4f;
  SetTextDelay(consoleString2);
  delayIncrement = 0.7f;
  SetTextDelay(std::string(consoleString3) + now.ToShortTime() + " " + now.ToShortDate());
  delayIncrement = 1.1f;
  StartRoutine(SetTimeScaleDelay(1.1f));

  platform::Time::setTimeScale(0.1f);
  if (MusicManager* music = TitleMusic(*this)) music->PauseAll(true);
  GameDataScript::isGamePaused = true;
  if (PostProcessingManager* pp = ppManager.get()) pp->SetPauseColors(true, IsNight());
  adWasReady = MobileAdsWrapper::IsInterstitialReady();
  StartRoutine(PauseCourse());
}

// Without an ad the save comes 1.2 + 0.3 + 0.7 = 2.2 s after the press and the resume prompt is
// ordered at 3.7 s. The three dashes push both back by 0.9 s, to 3.1 and 4.6 s. The waits are in
// real time because the world is at scale 0 from 1.1 s on.
platform::Routine PauseGameTerminal::PauseCourse() {
  co_await platform::WaitRealtime(1.2f);
  bool ad = adWasReady;
  if (ad) {
    AppendConsoleText("\n[SYS] <i> SHOWING ADS ", true);
    for (int i = 0; i < 3; ++i) {
      co_await platform::WaitRealtime(0.3f);
      AppendConsoleText("-", false);
    }
  }
  // With an ad the dashes took 0.9 s of the 1.2 s before the ">".
  co_await platform::WaitRealtime(0.3f);
  if (ad) {
    AppendConsoleText(">", false);
    MobileAdsWrapper::ShowInterstitialAdDelay(0.1f);
  }
  co_await platform::WaitRealtime(0.7f);
  PlayerStatsManager::MainSaveGame(true);
  co_await platform::WaitRealtime(1.5f);
  // delayIncrement still holds the 1.1 left by PauseGame, so this line appears 1.1 s from here,
  // while the resume is accepted after 0.2 s.
  SetTextDelay(consoleString4);
  StartRoutine(SetReadyToUnpause(0.2f));
}

platform::Routine PauseGameTerminal::SetReadyToPause(float delay) {
  readyToPause = false;
  co_await platform::WaitRealtime(delay);
  readyToPause = true;
}

platform::Routine PauseGameTerminal::SetReadyToUnpause(float delay) {
  readyToUnpause = false;
  co_await platform::WaitRealtime(delay);
  readyToUnpause = true;
}

// In game time at scale 0.1, the 1.1 s wait would last 11 s.
platform::Routine PauseGameTerminal::SetTimeScaleDelay(float delay) {
  co_await platform::WaitRealtime(delay);
  if (unPauseButton) unPauseButton->SetActive(true);
  platform::Time::setTimeScale(0);
}

void PauseGameTerminal::UnpauseGame() {
  if (GameDataScript::isDeletingAllData || !readyToUnpause) return;
  platform::Log::Info(">>> UNPAUSE GAME");
  if (unPauseButton) unPauseButton->SetActive(false);
  // UnpauseDelay waits in game time, which stands still at scale 0, so the clock must move before
  // it can finish. Its 0.05 s at scale 0.1 last about 0.5 s of real time.
  platform::Time::setTimeScale(0.1f);
  delayIncrement = 0;
  SetTextDelay(promptLine5 + platform::base::DateTime::Now().ToShortTime());
  StartRoutine(UnpauseDelay(0.05f));
  MobileAdsWrapper::HideRectangleAd();
  MobileAdsWrapper::HideBannerAd();
  // Orders the next interstitial when none is loaded; the answer is not needed.
  (void)MobileAdsWrapper::IsInterstitialReady();
  // Update calls this on each frame the button is held; clearing the flag keeps the resume from
  // running twice.
  readyToUnpause = false;
}

platform::Routine PauseGameTerminal::UnpauseDelay(float delay) {
  co_await platform::Wait(delay);
  if (pauseTButton) pauseTButton->setToggleState(false);
  PlayGameTerminal::ShowControls(mainControlsUI.get(), miniMap.get(), mainControlsUIpos);
  if (pausePanel) pausePanel->SetActive(false);
  if (screenButtons) screenButtons->ReToggleCurrentWeaponButtons();
  // Back at exactly 1, Update accepts the pause button again.
  platform::Time::setTimeScale(1);
  if (MusicManager* music = TitleMusic(*this)) music->PauseAll(false);
  GameDataScript::isGamePaused = false;
  if (PostProcessingManager* pp = ppManager.get()) pp->SetPauseColors(false, IsNight());
  if (parantMask) parantMask->setEnabled(false);
}

}  // namespace game
