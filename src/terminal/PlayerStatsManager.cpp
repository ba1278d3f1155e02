#include "terminal/PlayerStatsManager.h"

#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"
#include "terminal/ConsoleEcho.h"

namespace game {

HC_REGISTER_COMPONENT(PlayerStatsManager)

namespace {
platform::Ref<PlayerStatsManager>& instanceRef() {
  static platform::Ref<PlayerStatsManager> instance;
  return instance;
}
}  // namespace

PlayerStatsManager* PlayerStatsManager::Instance() { return instanceRef().get(); }

void PlayerStatsManager::Fields(platform::FieldVisitor& v) { v("miniTerminal", miniTerminal); }

void PlayerStatsManager::Awake() { instanceRef() = this; }

void PlayerStatsManager::OnDestroy() {
  if (instanceRef().get() == this) instanceRef().reset();
}

void PlayerStatsManager::ConsoleText(std::string_view text) {
  PlayerStatsManager* m = Instance();
  if (!m || !m->miniTerminal || !m->miniTerminal->IsShowing()) return;
  std::string& shown = m->miniTerminal->text;
  std::string line = shown.ends_with('\n') ? "" : "\n";
  line += text;
  line += "\n>>> ";
  shown += line;
  ConsoleEcho::Write("mini", line);
}

void PlayerStatsManager::ConsoleText(std::string_view text, float delay) {
  PlayerStatsManager* m = Instance();
  if (!m) return;
  platform::Tween::Value(m->gameObject(), 0, 1, delay).setOnComplete([message = std::string(text)] {
    ConsoleText(message);
  });
}

void PlayerStatsManager::MainSaveGame(bool /*inCombatCheck*/) { GameDataScript::SavePlayerDataCommit(); }

}  // namespace game
