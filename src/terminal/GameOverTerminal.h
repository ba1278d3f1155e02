// The game-over terminal: when the player robot is lost it fades the screen to
// the terminal with scan lines, plays the game-over music, types the halt and
// restore lines into the shared console text and reloads the game scene from
// the last save.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphics.h"
#include "terminal/TextLabel.h"

namespace game {

class OSD_toggleButtons;

class GameOverTerminal : public platform::Component {
  HC_COMPONENT(GameOverTerminal, platform::Component)
 public:
  static constexpr const char* consoleString1 = "@Kallix:~ $ sudo halt -f -w";
  static constexpr const char* consoleString2 = "\n\tStopping kernel000 process...";
  static constexpr const char* consoleString3 = "\n\tSwitching to secondary cpu...";
  static constexpr const char* consoleString4 = "@Kallix:~ $ sudo restore -s";
  static constexpr const char* consoleString5 = "\n\tRestoring";

  // Set in the scene.
  platform::Ref<platform::GameObject> titlePanel, playButton, mainControlsUI, miniMap;
  platform::Ref<platform::Image> fadeImage;
  platform::Ref<TextLabel> consoleText;
  // Found when created.
  platform::Ref<OSD_toggleButtons> screenButtons;
  platform::Ref<platform::Mask> parentMask;
  platform::Ref<platform::Image> scanlinesImage;

  float delayIncrement = 0;
  bool isRunning = false;  // the sequence runs once; the reload ends it

  static GameOverTerminal* Instance();
  // The only entry: the player's controls call it when the robot is lost.
  void StartGameOverSequence();
  void ShowGameOverTerminal();
  void SetLogoString();
  void AppendConsoleText(std::string_view text, bool playSound);
  // Appends `text` with the line sound after `delayIncrement` s of real time.
  void SetTextDelay(std::string text);

  void Awake() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<GameOverTerminal>& t);

 private:
  float dotTimer_ = 0;
  std::string pendingLine1_, pendingLine4_;  // the prompt lines, with the user of the moment
  platform::Routine HideMainUI(float delay);
  platform::Routine ShowGameOverDelay(float delay);
  platform::Routine ReloadSceneDelay(float delay);
  platform::Routine UnloadSceneAndRestart();
  platform::Routine TypedLineRoutine(float delay, std::string text);
};

}  // namespace game
