/*
 * Runs the game-over sequence as a chain of tweens and routines. The start marks the game as
 * paused and reloading and fades the screen in over eight seconds; the end of that fade reveals
 * the console text and, after a further delay, queues the typed lines; the last step waits for
 * them, adds dots and reloads the last save point. The time scale is zero from the typed lines
 * until the dots end, so the steps in that stretch run on real time. Tween callbacks hold a Ref to
 * the component and test it, since the component may be gone when they fire.
 */
#include "terminal/GameOverTerminal.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "terminal/ConsoleEcho.h"
#include "terminal/MobileAdsWrapper.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/TerminalScreen.h"
#include "world/MusicManager.h"
#include "world/PostProcessingManager.h"

namespace game {

HC_REGISTER_COMPONENT(GameOverTerminal)

namespace {
// The title terminal sits on the same object as this component; callers handle its absence.
PlayGameTerminal* Title(const platform::Component& c) { return c.GetComponent<PlayGameTerminal>(); }
}  // namespace

GameOverTerminal* GameOverTerminal::Instance() { return screen::Live<GameOverTerminal>::Get(); }

void GameOverTerminal::Register(platform::TypeBuilder<GameOverTerminal>& t) {
  t.handler("StartGameOverSequence", &GameOverTerminal::StartGameOverSequence);
}

void GameOverTerminal::Fields(platform::FieldVisitor& v) {
  v("titlePanel", titlePanel);
  v("playButton", playButton);
  v("mainControlsUI", mainControlsUI);
  v("miniMap", miniMap);
  v("fadeImage", fadeImage);
  v("consoleText", consoleText);
}

void GameOverTerminal::Awake() {
  screen::Live<GameOverTerminal>::Set(this);
  screen::FindParts(*this, titlePanel.get(), screenButtons, parentMask);
  if (titlePanel) scanlinesImage = titlePanel->GetComponent<platform::Image>();
}

void GameOverTerminal::OnDestroy() {
  screen::Live<GameOverTerminal>::Release(this);
}

void GameOverTerminal::AppendConsoleText(std::string_view text, bool playSound) {
  ConsoleEcho::Write("gameover", text);
  if (playSound) PlayGameTerminal::PlayLineSound(PlayGameTerminal::kLineVolume);
  screen::AppendBounded(consoleText.get(), text);
}

void GameOverTerminal::SetLogoString() {
  AppendConsoleText("\n ", false);
  AppendConsoleText("\n[SYS] CORE SYSTEMS DAMAGED", false);
  AppendConsoleText("\n ", false);
}

// The current delayIncrement is copied into the routine, so a caller can change the field between
// calls and each line keeps its own delay. The text is passed by value because the routine
// outlives the caller's string.
void GameOverTerminal::SetTextDelay(std::string text) { StartRoutine(TypedLineRoutine(delayIncrement, std::move(text))); }

platform::Routine GameOverTerminal::TypedLineRoutine(float delay, std::string text) {
  co_await platform::WaitRealtime(delay);
  AppendConsoleText(text, true);
}

void GameOverTerminal::StartGameOverSequence() {
  if (isRunning) return;
  isRunning = true;
  platform::Log::Info(">>> GAME OVER");
  GameDataScript::isGamePaused = true;
  GameDataScript::isReloading = true;
  std::string& shared = PlayGameTerminal::sharedConsoleString;
  // The shortened text is written back through the reference, so the shared console text and this
  // label continue from the same content.
  shared = PlayGameTerminal::LimitConsoleTextWithLogo(shared);
  if (consoleText) consoleText->text = shared;
  if (playButton) playButton->SetActive(false);
  // The images and the text must be transparent before HideMainUI switches the panel on, or they
  // would flash at full strength ahead of the fade.
  if (fadeImage) fadeImage->color.a = 0;
  if (scanlinesImage) scanlinesImage->color.a = 0;
  if (consoleText) consoleText->color.a = 0;
  std::string user = "\n" + GameDataScript::sudoUser;
  std::string line1 = user + consoleString1, line4 = user + consoleString4;
  SetLogoString();
  StartRoutine(HideMainUI(0.2f));
  PlayGameTerminal* title = Title(*this);
  if (MusicManager* music = title ? title->GetMusicManager() : nullptr) {
    music->FadeOutGameMasterVolume(3, 2);
    music->PlayGameOverMusic(2);
  }
  platform::Ref<GameOverTerminal> self(this);
  platform::Tween::Value(gameObject(), 0, 1, 8)
      .setEase(platform::Ease::InSine)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self](float a) {
        if (!self) return;
        if (self->fadeImage) self->fadeImage->color.a = a;
        if (self->scanlinesImage) self->scanlinesImage->color.a = a;
      })
      .setOnComplete([self, line1, line4] {
        if (!self) return;
        // The text fades in over one second while ShowGameOverDelay waits one second, so at normal
        // time scale it has reached its final alpha of 0.84 when the first line is typed.
        platform::Tween::Value(self->gameObject(), 0, 0.84f, 1)
            .setEase(platform::Ease::InSine)
            .setIgnoreTimeScale(true)
            .setOnUpdate([self](float a) {
              if (self && self->consoleText) self->consoleText->color.a = a;
            });
        // Kept in members because ShowGameOverTerminal takes no arguments and runs only after
        // another wait.
        self->pendingLine1_ = line1;
        self->pendingLine4_ = line4;
        self->StartRoutine(self->ShowGameOverDelay(1));
      });
}

platform::Routine GameOverTerminal::HideMainUI(float delay) {
  co_await platform::Wait(delay);
  PlayGameTerminal::HideControls(mainControlsUI.get(), miniMap.get());
  if (parentMask) parentMask->setEnabled(true);
  if (titlePanel) titlePanel->SetActive(true);
}

platform::Routine GameOverTerminal::ShowGameOverDelay(float delay) {
  co_await platform::Wait(delay);
  ShowGameOverTerminal();
}

void GameOverTerminal::ShowGameOverTerminal() {
  MobileAdsWrapper::ShowInterstitialAd();
  // The delays all count from this call and do not add up: the lines appear at 0.1, 0.5, 0.9 and
  // 1.3 seconds, and the reload step follows at 1.3 + 0.5 = 1.8 seconds.
  delayIncrement = 0.1f;
  SetTextDelay(pendingLine1_);
  delayIncrement = 0.5f;
  SetTextDelay(consoleString2);
  delayIncrement = 0.9f;
  SetTextDelay(consoleString3);
  delayIncrement = 1.3f;
  SetTextDelay(pendingLine4_);
  // Stops game time but not the lines queued above or the reload step below, which wait in real
  // time. ReloadSceneDelay sets the scale back to 1 when its tween completes.
  platform::Time::setTimeScale(0);
  StartRoutine(ReloadSceneDelay(delayIncrement + 0.5f));
}

platform::Routine GameOverTerminal::ReloadSceneDelay(float delay) {
  co_await platform::WaitRealtime(delay);
  PlayGameTerminal* title = Title(*this);
  if (PostProcessingManager* pp = title ? title->GetPPManager() : nullptr) pp->DisableAllPP();
  AppendConsoleText(consoleString5, true);
  platform::Ref<GameOverTerminal> self(this);
  dotTimer_ = 0;
  platform::Tween::Value(gameObject(), 0, 1, 1.2f)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self](float) {
        if (!self) return;
        // Adds a dot each time 0.25 seconds of real time have built up. The remainder is dropped
        // at each reset, so at a steady high frame rate the 1.2 second tween gives four dots.
        self->dotTimer_ += platform::Time::unscaledDeltaTime();
        if (self->dotTimer_ < 0.25f) return;
        self->dotTimer_ = 0;
        // The dots are the label's only; the shared text ends at "Restoring".
        if (self->consoleText) self->consoleText->text += ".";
      })
      .setOnComplete([self] {
        if (!self) return;
        // Undoes the zero scale from ShowGameOverTerminal before the reload begins.
        platform::Time::setTimeScale(1);
        self->StartRoutine(self->UnloadSceneAndRestart());
      });
}

platform::Routine GameOverTerminal::UnloadSceneAndRestart() {
  // Loading the game scene again replaces this one; no separate unload needed.
  co_await platform::NextFrame();
  GameDataScript::ReloadLastSavePoint();
}

}  // namespace game
