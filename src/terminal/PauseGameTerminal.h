// The pause terminal: "PauseGame" during play slows the world, then freezes it
// behind the pause lines, may show an interstitial, saves unless robots are in
// combat and waits for the same button to resume. Its console appends apply
// the length bound; it is the console sink most messages go to.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Vector.h"
#include "platform/ui/Graphics.h"
#include "state/GameDataScript.h"
#include "terminal/TextLabel.h"

namespace game {

class OSD_toggleButtons;
class PostProcessingManager;

class PauseGameTerminal : public platform::Component {
  HC_COMPONENT(PauseGameTerminal, platform::Component)
 public:
  static constexpr const char* consoleString1 = "@Kallix:~ $ pause";
  static constexpr const char* consoleString2 = "\n\tInitializing pause sequence...";
  static constexpr const char* consoleString3 = "\n\tPaused @ ";
  static constexpr const char* consoleString4 = "\n\tTap or Press (Start) to play...";
  static constexpr const char* consoleString5 = "@Kallix:~ $ resume @";

  // Set in the scene.
  platform::Ref<platform::GameObject> pausePanel, unPauseButton, mainControlsUI, miniMap;
  platform::Ref<platform::TouchButton> pauseTButton;
  platform::Ref<TextLabel> consoleText;
  platform::Vector3 mainControlsUIpos{};
  // Found.
  platform::Ref<OSD_toggleButtons> screenButtons;
  platform::Ref<platform::Mask> parantMask;
  platform::Ref<PostProcessingManager> ppManager;

  std::string promptLine1 = consoleString1, promptLine5 = consoleString5;
  bool readyToPause = false;
  bool readyToUnpause = false;
  bool adWasReady = false;  // an interstitial was ready when this pause began
  // The wait before the next typed line, in real time; set before starting each line.
  float delayIncrement = 0;

  static PauseGameTerminal* Instance();
  static PauseGameTerminal* GetInstance() { return Instance(); }
  static std::string RemoveStringEnd(std::string_view input, std::size_t numEndChars);
  void ChangeColorSaturationSettings(float) {}
  void PauseGame();
  void UnpauseGame();
  static void ConsoleText(std::string_view text, GameDataScript::ConsoleDisplayType displayType);
  static void ConsoleTextReplaceLastLine(std::string_view text);

  void AppendConsoleText(std::string_view text, bool playSound);
  // Appends `text` with the line sound after `delayIncrement` s of real time.
  void SetTextDelay(std::string text);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

 private:
  void FindReferences();
  platform::Routine PauseCourse();
  platform::Routine SetReadyToPause(float delay);
  platform::Routine SetReadyToUnpause(float delay);
  platform::Routine SetTimeScaleDelay(float delay);
  platform::Routine UnpauseDelay(float delay);
  platform::Routine TypedLineRoutine(float delay, std::string text);
};

}  // namespace game
