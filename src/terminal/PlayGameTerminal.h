// The title terminal: every load of the game scene opens on it. It holds the
// world frozen behind the boot lines until play is pressed. It also keeps the
// running console text shared with the pause and game-over screens, the logo
// banner, the length bound, the title console sink other code writes messages
// through, and the line sound every screen and the HUD info buttons play.
#pragma once
#include <string>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"
#include "platform/ui/Graphics.h"
#include "state/GameDataScript.h"
#include "terminal/TextLabel.h"

namespace game {

class MusicManager;
class OSD_toggleButtons;
class PostProcessingManager;
class DayNightCycle;

class PlayGameTerminal : public platform::Component {
  HC_COMPONENT(PlayGameTerminal, platform::Component)
 public:
  static inline std::string sharedConsoleString;
  static constexpr float kLineVolume = 0.7f;  // the screens' typed lines
  static constexpr const char* logoString0 = "╔═╔════╗\n";
  static constexpr const char* logoString1 = "║ ║══╗ ║\n";
  static constexpr const char* logoString2 = "║ ║██║ ║ HOLLOW CIRCUIT\n";
  static constexpr const char* logoString3 = "║ ║══╝ ║ 空洞回路\n";
  static constexpr const char* logoString4 = "╚═╚════╝\n\n";
  static constexpr const char* logoString5 = "***PRE-ALPHA BUILD***\n\nKallix 1.19a";

  static constexpr const char* consoleString1 = "@Kallix:~ $ boot -zcore";
  static constexpr const char* consoleString2 = "\n\tLoading save state...";
  static constexpr const char* consoleString3 = "\n\tStarted @ ";
  static constexpr const char* consoleString4 = "\n\tTap or press (Start) to play...";
  static constexpr const char* consoleString5 = "@Kallix:~ $ play";
  // Where the touch controls wait while a terminal screen covers them.
  static constexpr platform::Vector3 kHiddenControlsPos{0, -1520, 0};
  // Tests start every game scene in play, the title skipped; tests of the
  // title itself turn it off. The program never sets it.
  static inline bool bypassForTesting = false;

  // Set in the scene.
  platform::Ref<platform::GameObject> titlePanel, playButton, mainControlsUI, miniMap;
  platform::Ref<platform::Image> fadeImage;
  platform::Ref<TextLabel> consoleText;
  platform::Vector3 mainControlsUIpos{};
  // Found when created.
  platform::Ref<OSD_toggleButtons> screenButtons;
  platform::Ref<platform::Mask> parentMask;
  platform::Ref<PostProcessingManager> ppManager;
  platform::Ref<DayNightCycle> dayNightCycle;
  platform::Ref<MusicManager> musicManager;

  std::string promptLine1 = consoleString1, promptLine5 = consoleString5;
  bool readyToPlay = false;
  bool isPlayStarting = false;
  bool initialLine = false;
  // The wait before the next typed line; set before starting each line.
  float delayIncrement = 0;
  bool isLineSoundPlaying = false;
  platform::Ref<platform::AudioSource> audioSource;  // on this object

  static PlayGameTerminal* Instance();
  MusicManager* GetMusicManager() const;
  PostProcessingManager* GetPPManager() const;
  // The play action: honoured only once the title is ready.
  void PlayGame();
  void ShowTitleScreen();
  // Applies the stored settings (render scale, shadows, aiming, music volume).
  void LoadSavedSettingsPrefs();
  // Hides the touch controls and the minimap behind a terminal screen, and
  // brings them back at the given home position.
  static void HideControls(platform::GameObject* controls, platform::GameObject* miniMap);
  static void ShowControls(platform::GameObject* controls, platform::GameObject* miniMap, platform::Vector3 home);
  static void ConsoleText(std::string_view text, GameDataScript::ConsoleDisplayType displayType);
  // Drops the seventh line of a text of 25 or more lines.
  static std::string LimitConsoleTextWithLogo(std::string_view allText);

  void AppendConsoleText(std::string_view text, bool playSound);
  // The typing sound; a request while it plays (half the clip) is dropped.
  void PlayTextLineSound(float volume);
  // The line sound of the scene's title terminal, when there is one.
  static void PlayLineSound(float volume);
  // Appends `text` with the line sound after `delayIncrement` s of game time.
  void SetTextDelay(std::string text);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

 private:
  platform::RoutineHandle freezeRoutine_;
  void FindReferences();
  platform::Routine HideMainUI(float delay);
  platform::Routine ShowTitleDelay(float delay);
  platform::Routine SetTimeScaleDelay(float delay);
  platform::Routine SetReadyToPlay(float delay);
  platform::Routine PlayDelay(float delay);
  platform::Routine LineSoundRoutine(float seconds);
  platform::Routine TypedLineRoutine(float delay, std::string text);
};

}  // namespace game
