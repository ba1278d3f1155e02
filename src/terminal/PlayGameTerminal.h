// The title terminal's console: the running console text shared with the
// pause and game-over screens, the logo banner, the length bound, and the
// title console sink other code writes messages through, and the line sound
// every screen and the HUD info buttons play.
#pragma once
#include <string>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "state/GameDataScript.h"
#include "terminal/TextLabel.h"

namespace game {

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

  platform::Ref<TextLabel> consoleText;
  bool initialLine = false;
  // The wait before the next typed line; set before starting each line.
  float delayIncrement = 0;
  bool isLineSoundPlaying = false;
  platform::Ref<platform::AudioSource> audioSource;  // on this object

  static PlayGameTerminal* Instance();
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
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  platform::Routine LineSoundRoutine(float seconds);
  platform::Routine TypedLineRoutine(float delay, std::string text);
};

}  // namespace game
