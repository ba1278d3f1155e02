// The title screen's course: hide the controls, type the boot lines while the
// world slows, freeze it until play is pressed, then bring the game back.
#include "platform/base/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/Tween.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "state/SaveDataInit.h"
#include "terminal/MobileAdsWrapper.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/SettingsValues.h"
#include "terminal/TerminalScreen.h"
#include "world/DayNightCycle.h"
#include "world/MusicManager.h"
#include "world/PostProcessingManager.h"

namespace game {

namespace {
// A missing object and a missing component both give an empty reference, so users of the result
// test it first.
template <class T>
platform::Ref<T> FindOnNamed(const char* name) {
  platform::GameObject* go = platform::GameObject::Find(name);
  return platform::Ref<T>(go ? go->GetComponentInChildren<T>() : nullptr);
}
}  // namespace

void PlayGameTerminal::FindReferences() {
  screen::FindParts(*this, titlePanel.get(), screenButtons, parentMask);
  ppManager = FindOnNamed<PostProcessingManager>("0A_PPmanager");
  dayNightCycle = FindOnNamed<DayNightCycle>("1A_DayNightCycle");
}

MusicManager* PlayGameTerminal::GetMusicManager() const { return musicManager.get(); }
PostProcessingManager* PlayGameTerminal::GetPPManager() const { return ppManager.get(); }

// Both terminals pass their own objects here, and either may be null. The controls are moved off
// as well as switched off, so ShowControls needs their home position to undo it.
void PlayGameTerminal::HideControls(platform::GameObject* controls, platform::GameObject* miniMap) {
  if (controls) {
    controls->SetActive(false);
    controls->transform().setLocalPosition(kHiddenControlsPos);
  }
  if (miniMap) miniMap->SetActive(false);
}

void PlayGameTerminal::ShowControls(platform::GameObject* controls, platform::GameObject* miniMap,
                                    platform::Vector3 home) {
  if (controls) {
    controls->SetActive(true);
    controls->transform().setLocalPosition(home);
  }
  if (miniMap) miniMap->SetActive(true);
}

void PlayGameTerminal::Start() {
  // GetMusicManager returns null until this line has run, and LoadSavedSettingsPrefs passes the
  // same reference on, so it comes before the test branch.
  musicManager = MusicManager::instance;
  if (bypassForTesting) {
    LoadSavedSettingsPrefs();
    // With readyToPlay false and the title routines not started, PlayGame returns at its first
    // check for the whole test.
    readyToPlay = false;
    isPlayStarting = true;
    return;
  }
  if (MusicManager* music = musicManager.get()) {
    music->SetMasterVolume(0);
    music->SetGameMasterVolume(-80);
    music->ClearAllLPF();
    music->PlayArrangement(0, 7, 12);
  }
  if (consoleText) consoleText->color.a = 0;
  if (fadeImage) fadeImage->color.a = 1;
  // The tween callbacks hold this reference instead of a bare pointer and test it on each update,
  // since a fade of up to 10 s can still be running when the terminal is gone.
  platform::Ref<PlayGameTerminal> self(this);
  // Both fades ignore the time scale because the world slows to 0.1 after about 2 s and then
  // stops, which would leave the text and the black image half faded.
  platform::Tween::Value(gameObject(), 0, 0.84f, 4.4f)
      .setEase(platform::Ease::InSine)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self](float a) {
        if (self && self->consoleText) self->consoleText->color.a = a;
      });
  platform::Tween::Value(gameObject(), 1, 0, 10)
      .setEase(platform::Ease::InQuint)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self](float a) {
        if (self && self->fadeImage) self->fadeImage->color.a = a;
      })
      .setOnComplete([] { GameDataScript::isReloading = false; });
  StartRoutine(HideMainUI(0.2f));
  StartRoutine(ShowTitleDelay(2));
  promptLine1 = "\n" + GameDataScript::sudoUser + consoleString1;
  promptLine5 = "\n" + GameDataScript::sudoUser + consoleString5;
  // isReloading is still set here after a reload; it is cleared when the 10 s fade completes.
  if (GameDataScript::isReloading) MobileAdsWrapper::ShowRectangleAdDelay(1);
}

void PlayGameTerminal::Update() {
  // The limit covers the slowed and the frozen title. It also matches during a pause, where
  // PlayGame does nothing because readyToPlay has been false since play began.
  if (platform::Input::GetButtonDown("PauseGame") && platform::Time::timeScale() <= 0.1f) PlayGame();
}

platform::Routine PlayGameTerminal::HideMainUI(float delay) {
  co_await platform::Wait(delay);
  // Without a day and night cycle the daytime exposure of -1.3 is used.
  if (PostProcessingManager* pp = ppManager.get())
    pp->SetExposure(dayNightCycle && dayNightCycle->isNightTime ? -0.5f : -1.3f);
  HideControls(mainControlsUI.get(), miniMap.get());
  if (parentMask) parentMask->setEnabled(true);
  if (titlePanel) titlePanel->SetActive(true);
}

platform::Routine PlayGameTerminal::ShowTitleDelay(float delay) {
  co_await platform::Wait(delay);
  LoadSavedSettingsPrefs();
  ShowTitleScreen();
}

void PlayGameTerminal::ShowTitleScreen() {
  // Messages since the banner: set the boot lines off by an empty line.
  if (consoleText && consoleText->text.find("[SYS]") != std::string::npos) AppendConsoleText("\n", true);
  platform::base::DateTime now = platform::base::DateTime::Now();
  delayIncrement = 0.03f;
  SetTextDelay(promptLine1);
  delayIncrement = 0.06f;
  SetTextDelay(consoleString2);
  delayIncrement = 0.09f;
  SetTextDelay(std::string(consoleString3) + now.ToShortTime() + " " + now.ToShortDate());
  delayIncrement = 0.12f;
  SetTextDelay(consoleString4);
  freezeRoutine_ = StartRoutine(SetTimeScaleDelay(0.12f));
  // This wait is in real time, so play is accepted about 2 s from here, after the freeze at about
  // 1.2 s.
  StartRoutine(SetReadyToPlay(2));
  platform::Time::setTimeScale(0.1f);
}

platform::Routine PlayGameTerminal::SetTimeScaleDelay(float delay) {
  co_await platform::Wait(delay);
  if (playButton) playButton->SetActive(true);
  platform::Time::setTimeScale(0);
  GameDataScript::isGamePaused = true;
}

// The world stands still before the 2 s are over, so a game-time wait would never make the title
// ready.
platform::Routine PlayGameTerminal::SetReadyToPlay(float delay) {
  readyToPlay = false;
  co_await platform::WaitRealtime(delay);
  readyToPlay = true;
}

void PlayGameTerminal::PlayGame() {
  if (!readyToPlay) return;
  platform::Log::Info(">>> START PLAY GAME");
  AppendConsoleText(promptLine5, true);
  if (!isPlayStarting) {
    // A freeze still pending would set the scale back to 0, and the game-time wait in PlayDelay
    // would then never end.
    StopRoutine(freezeRoutine_);
    platform::Time::setTimeScale(0.1f);
    delayIncrement = 0;
    // 0.1 s of game time at scale 0.1 keeps the title up for about 1 s more.
    StartRoutine(PlayDelay(0.1f));
    isPlayStarting = true;
  }
  MobileAdsWrapper::HideRectangleAd();
  MobileAdsWrapper::HideBannerAd();
  readyToPlay = false;
}

// Undoes what HideMainUI and the freeze did: controls, panel, speed, exposure and mask. Once the
// scale is 1, the pause terminal takes over the button.
platform::Routine PlayGameTerminal::PlayDelay(float delay) {
  co_await platform::Wait(delay);
  ShowControls(mainControlsUI.get(), miniMap.get(), mainControlsUIpos);
  if (titlePanel) titlePanel->SetActive(false);
  platform::Time::setTimeScale(1);
  if (PostProcessingManager* pp = ppManager.get()) pp->SetExposure(pp->postExposureDefault);
  if (parentMask) parentMask->setEnabled(false);
  if (MusicManager* music = musicManager.get()) {
    music->FadeInGameMasterVolume(1, 0.3f);
    music->StopSequenceFade(2, 0);
  }
  GameDataScript::isGamePaused = false;
}

// Reads the stored text once and applies fields 0 to kAppliedFields - 1 in order. The HUD buttons
// and the music manager are passed as they are, null included.
void PlayGameTerminal::LoadSavedSettingsPrefs() {
  std::string stored = GameDataScript::GetSettingsPrefs();
  for (int i = 0; i < settings::kAppliedFields; ++i)
    settings::Apply(i, settings::Field(stored, i), screenButtons.get(), musicManager.get());
}

}  // namespace game
