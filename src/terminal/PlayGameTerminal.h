// The title terminal's console: the running console text shared with the
// pause and game-over screens, the logo banner, the length bound, and the
// title console sink other code writes messages through.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "state/GameDataScript.h"
#include "terminal/TextLabel.h"

namespace game {

class PlayGameTerminal : public platform::Component {
  HC_COMPONENT(PlayGameTerminal, platform::Component)
 public:
  static inline std::string sharedConsoleString;
  static constexpr const char* logoString0 = "╔═╔════╗\n";
  static constexpr const char* logoString1 = "║ ║══╗ ║\n";
  static constexpr const char* logoString2 = "║ ║██║ ║ HOLLOW CIRCUIT\n";
  static constexpr const char* logoString3 = "║ ║══╝ ║ 空洞回路\n";
  static constexpr const char* logoString4 = "╚═╚════╝\n\n";
  static constexpr const char* logoString5 = "***PRE-ALPHA BUILD***\n\nKallix 1.19a";

  platform::Ref<TextLabel> consoleText;
  bool initialLine = false;

  static PlayGameTerminal* Instance();
  static void ConsoleText(std::string_view text, GameDataScript::ConsoleDisplayType displayType);
  // Drops the seventh line of a text of 25 or more lines.
  static std::string LimitConsoleTextWithLogo(std::string_view allText);

  void AppendConsoleText(std::string_view text, bool playSound);

  void Awake() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
