#include "terminal/PlayerStatsManager.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbDropsManager.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "player/PlayerNeighbours.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerInventory.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameVocabulary.h"
#include "terminal/ConsoleEcho.h"
#include "terminal/PauseGameTerminal.h"
#include "weapons/WeaponDropsManager.h"
#include "weapons/WeaponsCollection.h"
#include "world/DayNightCycle.h"

namespace game {

HC_REGISTER_COMPONENT(PlayerStatsManager)

namespace {
platform::Ref<PlayerStatsManager>& instanceRef() {
  static platform::Ref<PlayerStatsManager> instance;
  return instance;
}
}  // namespace

PlayerStatsManager* PlayerStatsManager::Instance() { return instanceRef().get(); }

void PlayerStatsManager::Fields(platform::FieldVisitor& v) {
  v("miniTerminal", miniTerminal);
  v("playerBody", playerBody);
}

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

void PlayerStatsManager::ShowLimbLifeRestoreText(int limbIndex, int restoreValue, float duration) {
  PlayerStatsManager* m = Instance();
  if (!m || limbIndex < 0 || limbIndex >= 6) return;
  LimbStatusText& label = m->limbStatus[limbIndex];
  HumanoidDamageSys* body = m->playerBody ? m->playerBody->GetComponent<HumanoidDamageSys>() : nullptr;
  A_HitCollissions* c = body ? body->SlotColliders(limbIndex)[0] : nullptr;
  platform::Collider* col = c ? c->GetCollider() : nullptr;
  int life = body ? body->GetLimbLifeValues()[limbIndex] : 0;
  if (!c || (col && !col->enabled()) || life <= 0 || life >= c->maxLifeValue) {
    label.shown = false;
    return;
  }
  label.shown = true;
  label.value = life;
  platform::Ref<PlayerStatsManager> self(m);
  platform::Tween::Value(m->gameObject(), static_cast<float>(life), static_cast<float>(life + restoreValue), duration)
      .setEase(platform::Ease::OutSine)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self, limbIndex](float v) {
        if (self) self->limbStatus[limbIndex].value = static_cast<int>(v);
      })
      .setOnComplete([self, limbIndex] {
        if (!self) return;
        platform::Tween::Value(self->gameObject(), 0, 1, 1.5f).setOnComplete([self, limbIndex] {
          if (self) self->limbStatus[limbIndex].shown = false;
        });
      });
}

void PlayerStatsManager::Register(platform::TypeBuilder<PlayerStatsManager>& t) {
  t.routine(routine::SaveDataCommitRoutine, &PlayerStatsManager::SaveDataCommitRoutine);
}

void PlayerStatsManager::MainSaveGame(bool inCombatCheck) {
  if (inCombatCheck && GameDataScript::inCombatCount > 0) {
    PauseGameTerminal::ConsoleText("In combat, game not saved.", GameDataScript::ConsoleDisplayType::SYSTEM);
    return;
  }
  // The status line waits for the commit: it tells what happened to the file.
  const bool showStatus = !GameDataScript::isGamePaused;
  PlayerStatsManager* m = Instance();
  // The player-side savers, in this order.
  if (DayNightCycle* cycle = DayNightCycle::instance.get()) cycle->SaveCurrentState();
  if (m) {
    platform::GameObject& body = m->playerBody ? *m->playerBody : m->gameObject();
    if (auto* limbs = body.GetComponent<LimbsPartManager>()) limbs->SavePlayerLimbsData();
    if (auto* weapons = body.GetComponent<PlayerWeapons>()) weapons->SaveCarryWeapons();
    if (auto* inventory = body.GetComponent<PlayerInventory>()) inventory->SaveAllInventory();
    GameDataScript::SavePlayerTransform(m->transform());
  }
  if (WeaponsCollection* weapons = WeaponsCollection::collection)
    if (auto* drops = weapons->GetComponent<WeaponDropsManager>()) drops->SaveWeaponDrops();
  if (LimbsCollection* catalogue = LimbsCollection::collection.get())
    if (auto* limbDrops = catalogue->GetComponent<LimbDropsManager>()) limbDrops->SaveLimbDrops();
  if (m) {
    m->SaveDataCommit(showStatus);
    return;
  }
  // No stats manager in the scene to carry the broadcast second: commit what the savers wrote.
  GameDataScript::SavePlayerDataCommit();
}

void PlayerStatsManager::SaveDataCommit(bool showStatus) { StartRoutine(CommitRoutine(1.0f, showStatus)); }

platform::Routine PlayerStatsManager::SaveDataCommitRoutine(float delay) { return CommitRoutine(delay, false); }

platform::Routine PlayerStatsManager::CommitRoutine(float delay, bool showStatus) {
  PauseGameTerminal::ConsoleText("Saving...", GameDataScript::ConsoleDisplayType::SYSTEM);
  GameDataScript::isSaving = true;
  co_await platform::WaitRealtime(delay);
  GameDataScript::isSaving = false;
  GameDataScript::SavePlayerDataCommit();
  if (showStatus)
    ShowStatusText(GameFileManager::Instance().lastSaveWritten() ? "[SYS] Game Saved" : "[SYS] Game Save Failed", 4);
}

void PlayerStatsManager::ShowStatusText(const std::string& textStr, float duration) {
  statusText = textStr;
  OSD_toggleButtons* hud = platform::FindObjectOfType<OSD_toggleButtons>();
  if (hud) neighbour::Call(hud->gameObject(), "ShowTextStatusInfo", platform::Value(textStr));
  if (statusTween_) platform::Tween::Cancel(statusTween_);
  platform::Ref<PlayerStatsManager> self(this);
  platform::Ref<OSD_toggleButtons> hudRef(hud);
  statusTween_ = platform::Tween::Value(gameObject(), 1, 0, duration)
                     .setIgnoreTimeScale(true)
                     .setOnComplete([self, hudRef] {
                       if (self) self->statusText.clear();
                       if (hudRef) neighbour::Call(hudRef->gameObject(), "ShowTextStatusInfo", platform::Value(std::string()));
                     })
                     .id();
}

}  // namespace game
