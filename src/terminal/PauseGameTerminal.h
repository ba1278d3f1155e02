// The pause terminal's console: appends with the length bound and the pause
// console sink other code writes messages through.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "state/GameDataScript.h"
#include "terminal/TextLabel.h"

namespace game {

class PauseGameTerminal : public platform::Component {
  HC_COMPONENT(PauseGameTerminal, platform::Component)
 public:
  platform::Ref<TextLabel> consoleText;
  // The wait before the next typed line, in real time; set before starting each line.
  float delayIncrement = 0;

  static PauseGameTerminal* Instance();
  static void ConsoleText(std::string_view text, GameDataScript::ConsoleDisplayType displayType);
  static void ConsoleTextReplaceLastLine(std::string_view text);

  void AppendConsoleText(std::string_view text, bool playSound);
  // Appends `text` with the line sound after `delayIncrement` s of real time.
  void SetTextDelay(std::string text);

  void Awake() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  platform::Routine TypedLineRoutine(float delay, std::string text);
};

}  // namespace game
