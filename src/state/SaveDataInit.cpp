/*
 * Runs the boot scene: loads a local save if there is one, reports progress on the console and
 * then switches to the game scene. Awake starts a fallback timer, and Start requests sign-in,
 * whose callback starts another timer when a save exists. Both timers and the console command end
 * in LoadMainScene, where isMainSceneLoaded lets only the first through. The static ConsoleText
 * reaches the component through the reference that Awake sets.
 */
#include "state/SaveDataInit.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneManager.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"
#include "terminal/ConsoleEcho.h"

namespace game {

HC_REGISTER_COMPONENT(SaveDataInit)

namespace {
constexpr int kBootScene = 0;
constexpr int kGameScene = 1;

platform::Ref<SaveDataInit>& instanceRef() {
  static platform::Ref<SaveDataInit> instance;
  return instance;
}
}  // namespace

SaveDataInit* SaveDataInit::Instance() { return instanceRef().get(); }

void SaveDataInit::Register(platform::TypeBuilder<SaveDataInit>& t) {
  t.routine(routine::LoadMainSceneRoutine, &SaveDataInit::LoadMainSceneRoutine);
}

void SaveDataInit::Fields(platform::FieldVisitor& v) {
  v("consoleText", consoleText);
  v("startDelay", startDelay);
  v("fallbackDelay", fallbackDelay);
  v("hasSaveFile", hasSaveFile);
  v("isMainSceneLoaded", isMainSceneLoaded);
}

void SaveDataInit::Awake() {
  // Must come before the ConsoleText calls below, which find this component through Instance.
  instanceRef() = this;
  if (consoleText) consoleText->text = savedConsoleText;
  hasInit = true;
  GameFileManager& files = GameFileManager::Instance();
  if (files.CheckSaveFileExist()) {
    // Text restored from savedConsoleText suppresses this message, so it is not added beneath an
    // earlier log.
    if (!consoleText || consoleText->text.empty()) ConsoleText("\n>>> Loading Saved Game...\t\t[0]");
    files.ResetFileLoading();
    files.LoadGameFromFile();
    hasSaveFile = true;
  } else {
    ConsoleText("\n>>> Initializing First Boot...\t[0]");
    hasSaveFile = false;
  }
  // With a local save this also bounds the wait for services that never answer.
  reloadRoutine = StartRoutine(routine::LoadMainSceneRoutine, fallbackDelay);
}

void SaveDataInit::Start() {
  // The callback holds a Ref instead of this, so it can check that the component still exists when
  // sign-in answers. Without a save file it starts no timer, leaving the fallback timer or the
  // command to continue.
  platform::Ref<SaveDataInit> self(this);
  GameFileManager::Instance().Authenticate([self] {
    if (SaveDataInit* s = self.get(); s && s->hasSaveFile && s->gameObject().activeInHierarchy())
      s->StartRoutine(routine::LoadMainSceneRoutine, s->startDelay);
  });
}

void SaveDataInit::OnDestroy() {
  // Clears the reference only if it still names this component, so destroying an older one does
  // not unregister its successor.
  if (instanceRef().get() == this) instanceRef().reset();
}

platform::Routine SaveDataInit::LoadMainSceneRoutine(float delay) {
  co_await platform::Wait(delay);
  LoadMainScene();
}

void SaveDataInit::LoadMainScene() {
  if (isMainSceneLoaded) return;  // the timers and the command may all ask; the scene loads once
  isMainSceneLoaded = true;
  // Only the fallback timer's handle is kept, so only that one is stopped; a timer started after
  // sign-in may still fire and is turned away by the check above. The exchange empties the field
  // before the stop.
  if (reloadRoutine) StopRoutine(std::exchange(reloadRoutine, {}));
  Append("\n>>> Starting Game...");
  platform::SceneManager::LoadScene(kGameScene);
}

// The echo is written even when no text component is assigned.
void SaveDataInit::Append(std::string_view text) {
  if (consoleText) consoleText->text += text;
  ConsoleEcho::Write("boot", text);
}

// Text is dropped when no instance exists or another scene is active. The exact text "Load Main
// Scene" is a command and is not printed.
void SaveDataInit::ConsoleText(std::string_view text) {
  SaveDataInit* s = Instance();
  if (!s || platform::SceneManager::GetActiveSceneIndex() != kBootScene) return;
  if (text == "Load Main Scene") {
    s->LoadMainScene();
    return;
  }
  s->Append(text);
}

}  // namespace game
