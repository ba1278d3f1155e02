// The pause terminal's console: appends with the length bound and the pause
// console sink other code writes messages through.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "state/GameDataScript.h"
#include "terminal/TextLabel.h"

namespace game {

class PauseGameTerminal : public platform::Component {
  HC_COMPONENT(PauseGameTerminal, platform::Component)
 public:
  platform::Ref<TextLabel> consoleText;

  static PauseGameTerminal* Instance();
  static void ConsoleText(std::string_view text, GameDataScript::ConsoleDisplayType displayType);
  static void ConsoleTextReplaceLastLine(std::string_view text);

  void AppendConsoleText(std::string_view text, bool playSound);

  void Awake() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
