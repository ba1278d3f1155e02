// The HUD mini terminal's sinks: a message line followed by the ">>> " prompt,
// at once or after a delay of game time. Messages while the mini terminal is
// hidden are lost.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "terminal/TextLabel.h"

namespace game {

class PlayerStatsManager : public platform::Component {
  HC_COMPONENT(PlayerStatsManager, platform::Component)
 public:
  platform::Ref<TextLabel> miniTerminal;

  static PlayerStatsManager* Instance();
  static void ConsoleText(std::string_view text);
  static void ConsoleText(std::string_view text, float delay);
  // The main save. For now only the commit; the savers of the world join it later.
  static void MainSaveGame(bool inCombatCheck);

  void Awake() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
