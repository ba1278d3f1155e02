/*
 * Runs the HUD mini terminal's message output, keyboard hand-off, limb detach requests and the
 * save sequence. Update does the per-frame checks and the redline timer. LateUpdate follows with
 * typed commands and the info readouts, unless the player is dead or in a ragdoll pose. A save
 * passes through the individual savers first, then a timed window with GameDataScript::isSaving
 * raised, then the commit, and that order decides what reaches the store. The static entry points
 * go through one shared instance that Awake sets and OnDestroy clears, so they must cope with
 * there being none.
 */
#include "terminal/PlayerStatsManager.h"

#include <vector>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbDropsManager.h"
#include "body/LimbsCollection.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "interaction/DoorAnimatedSlide.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "player/PlayerNeighbours.h"
#include "player/hud/HardControls.h"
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
#include "world/MusicManager.h"
#include "platform/core/Time.h"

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
  v("sprintValue", sprintValue);
  v("sprintValueMax", sprintValueMax);
  v("overheatingEffect", overheatingEffect);
  v("showStatTimeOutSec", showStatTimeOutSec);
  v("orangeColor", orangeColor);
  v("redColor", redColor);
}

void PlayerStatsManager::Awake() {
  instanceRef() = this;
  // Starting at the timeout makes IsInfoDisplayOn() false, so the readouts stay hidden until the
  // info button resets the counter to 0.
  showPlayerInfoTimerCounter = showStatTimeOutSec;
}

void PlayerStatsManager::OnDestroy() {
  // Only the current holder clears the reference. If a second manager has already run Awake,
  // destroying the first must not unset its successor.
  if (instanceRef().get() == this) instanceRef().reset();
  if (MusicManager* music = MusicManager::instance.get()) music->StopSequence();
}

namespace {
OSD_toggleButtons* hud() {
  platform::GameObject* o = OSD_toggleButtons::thisObject.get();
  return o ? o->GetComponent<OSD_toggleButtons>() : nullptr;
}

// Falls back to the manager's own object when no playerBody is set, and gives null when that
// object has no LifeSys. LateUpdate treats null as alive.
const LifeSys* playerLife(const PlayerStatsManager& m) {
  const platform::GameObject& body = m.playerBody ? *m.playerBody : m.gameObject();
  return body.GetComponent<LifeSys>();
}
}  // namespace

// Picks one of two sinks. A HUD with a mini terminal takes the message, and the miniTerminal label
// serves only when there is no such HUD. The leading newline is left out when the shown text
// already ends in one, so after a ">>> " prompt the message "ok" is added as a new line "ok"
// followed by a fresh prompt.
void PlayerStatsManager::ConsoleText(std::string_view text) {
  PlayerStatsManager* m = Instance();
  if (!m) return;
  OSD_toggleButtons* osd = hud();
  if (osd && osd->MiniTerminal()) {
    // A hidden HUD terminal drops the message here and does not pass it on to the label.
    if (!osd->IsMiniTerminalOn()) return;
    std::string line = osd->GetMiniTerminalText().ends_with('\n') ? "" : "\n";
    line += text;
    line += "\n>>> ";
    osd->AppendMiniTerminalDisplay(line, true);
    return;
  }
  if (!m->miniTerminal || !m->miniTerminal->IsShowing()) return;
  std::string& shown = m->miniTerminal->text;
  std::string line = shown.ends_with('\n') ? "" : "\n";
  line += text;
  line += "\n>>> ";
  shown += line;
  ConsoleEcho::Write("mini", line);
}

void PlayerStatsManager::Update() {
  // The start position is taken before the load routine, which waits 2 s, can move the player.
  // originPosition therefore holds where the body stood in the scene, not the saved place.
  if (firstFrame_) {
    firstFrame_ = false;
    platform::GameObject& body = playerBody ? *playerBody : gameObject();
    originPosition = body.transform().position();
    StartRoutine(LoadPlayerSettingsRoutine());
  }
  LimbInfoUpdate();
  LimbInfoButtonUpdate();
  SprintMechanicUpdate();
  // Unscaled time keeps this check running while game time is slowed or stopped. It also runs
  // after death, when LateUpdate returns early, and that is how CheckForRedlineDamage gets to
  // remove the fills from a dead body.
  redlineTimer_ += platform::Time::unscaledDeltaTime();
  if (redlineTimer_ >= 2) {
    redlineTimer_ = 0;
    CheckForRedlineDamage();
  }
}

void PlayerStatsManager::LateUpdate() {
  const LifeSys* life = playerLife(*this);
  if (life && (life->isDead || life->isRagdollPose)) return;
  if (!consoleHold)
    if (HardControls* keys = HardControls::Find()) ProcessTerminalCommand(keys->GameTerminalUpdate());
  // Outside the consoleHold test, so the readouts keep advancing while the keyboard is held.
  ReadoutStep();
}

platform::Routine PlayerStatsManager::LoadPlayerSettingsRoutine() {
  co_await platform::WaitRealtime(2);
  LoadPlayerSettings();
}

void PlayerStatsManager::LoadPlayerSettings() {
  platform::Vector3 position;
  platform::Quaternion rotation;
  // Position and rotation are used only when a saved transform was found; otherwise the player
  // stays in place. The camera call below is made in both cases.
  if (GameDataScript::GetPlayerTransform(position, rotation)) PlayerRoot().SetPositionAndRotation(position, rotation);
  if (OSD_toggleButtons* osd = hud()) neighbour::Call(osd->_camPPManager.get(), "MainCamStartRotation");
}

void PlayerStatsManager::LimbInfoButtonUpdate() {
  OSD_toggleButtons* osd = hud();
  HumanoidDamageSys* body = playerBody ? playerBody->GetComponent<HumanoidDamageSys>() : nullptr;
  if (!osd || !body) return;
  // The first slot with a request ends the call, so one call handles one button. Slot 1 expands to
  // the five other slots, and each dropped limb's label is hidden along with it.
  for (int slot = 0; slot < 6; ++slot) {
    if (!osd->IsLimbDetachButton(slot)) continue;
    // The torso's request takes every other limb and keeps the torso.
    for (int limb : slot == 1 ? std::vector<int>{0, 2, 3, 4, 5} : std::vector<int>{slot}) {
      body->DropLimbIndex(limb, false);
      osd->HideLimbStatusText(limb);
    }
    return;
  }
}

void PlayerStatsManager::ConsoleText(std::string_view text, float delay) {
  PlayerStatsManager* m = Instance();
  if (!m) return;
  // The text is copied into the callback because the caller's string_view may be gone when the
  // delay ends. Instance and terminal visibility are looked up again at that moment, so a terminal
  // closed in the meantime loses the message.
  platform::Tween::Value(m->gameObject(), 0, 1, delay).setOnComplete([message = std::string(text)] {
    ConsoleText(message);
  });
}

void PlayerStatsManager::ShowLimbLifeRestoreText(int limbIndex, int restoreValue, float duration) {
  PlayerStatsManager* m = Instance();
  // The index is checked before it reaches limbStatus, which has exactly six entries.
  if (!m || limbIndex < 0 || limbIndex >= 6) return;
  LimbStatusText& label = m->limbStatus[limbIndex];
  HumanoidDamageSys* body = m->playerBody ? m->playerBody->GetComponent<HumanoidDamageSys>() : nullptr;
  A_HitCollissions* c = body ? body->SlotColliders(limbIndex)[0] : nullptr;
  platform::Collider* col = c ? c->GetCollider() : nullptr;
  int life = body ? body->GetLimbLifeValues()[limbIndex] : 0;
  // A slot whose hit component has no collider still counts as present; only a collider that is
  // switched off hides the label. With no body, c is null and the label is hidden as well.
  if (!c || (col && !col->enabled()) || life <= 0 || life >= c->maxLifeValue) {
    label.shown = false;
    return;
  }
  label.shown = true;
  label.value = life;
  platform::Ref<PlayerStatsManager> self(m);
  // Counts from the life held now. Life 40 with restoreValue 30 and duration 2 runs from 40 to 70
  // in 2 s, and the cast drops fractions, so 40.9 shows as 40. The callbacks test self because the
  // manager may be gone before they run.
  platform::Tween::Value(m->gameObject(), static_cast<float>(life), static_cast<float>(life + restoreValue), duration)
      .setEase(platform::Ease::OutSine)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self, limbIndex](float v) {
        if (self) self->limbStatus[limbIndex].value = static_cast<int>(v);
      })
      .setOnComplete([self, limbIndex] {
        if (!self) return;
        // A second tween serves as a plain timer that keeps the final number up for another 1.5 s.
        platform::Tween::Value(self->gameObject(), 0, 1, 1.5f).setOnComplete([self, limbIndex] {
          if (self) self->limbStatus[limbIndex].shown = false;
        });
      });
}

void PlayerStatsManager::Register(platform::TypeBuilder<PlayerStatsManager>& t) {
  t.routine(routine::SaveDataCommitRoutine, &PlayerStatsManager::SaveDataCommitRoutine);
  t.handler("ProcessTerminalCommand", &PlayerStatsManager::ProcessTerminalCommand);
  t.handler("UpdateInfoDisplay", &PlayerStatsManager::UpdateInfoDisplay);
  t.handler("SetActiveAbilitiesText", &PlayerStatsManager::SetActiveAbilitiesText);
}

void PlayerStatsManager::MainSaveGame(bool inCombatCheck) {
  // The combat test applies only when the caller asks for it; with inCombatCheck false the save
  // goes ahead during combat.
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
  }
  // The carried weapons and ammunition: of the stats manager's body, or else of the player.
  platform::GameObject* carrier =
      m ? (m->playerBody ? m->playerBody.get() : &m->gameObject()) : platform::GameObject::Find(kMainPlayerName);
  if (carrier) {
    if (auto* weapons = carrier->GetComponent<PlayerWeapons>()) weapons->SaveCarryWeapons();
    if (auto* inventory = carrier->GetComponent<PlayerInventory>()) inventory->SaveAllInventory();
  }
  // The player's place, also when the manager sits beside the player's body, as the load reads it back.
  if (m) GameDataScript::SavePlayerTransform(m->PlayerRoot());
  if (WeaponsCollection* weapons = WeaponsCollection::collection)
    if (auto* drops = weapons->GetComponent<WeaponDropsManager>()) drops->SaveWeaponDrops();
  if (LimbsCollection* catalogue = LimbsCollection::collection.get())
    if (auto* limbDrops = catalogue->GetComponent<LimbDropsManager>()) limbDrops->SaveLimbDrops();
  if (DoorsStateSave* doors = DoorsStateSave::instance.get()) doors->SaveStates();
  // With a manager, the commit runs as its routine and can report to the player. The fallback
  // below prints no messages.
  if (m) {
    m->SaveDataCommit(showStatus);
    return;
  }
  // No stats manager in the scene: the broadcast second runs on its own, so the
  // world's save components still write before the commit.
  platform::StartOwnerlessRoutine(SaveBroadcastRoutine(1.0f));
}

platform::Routine PlayerStatsManager::SaveBroadcastRoutine(float delay) {
  GameDataScript::isSaving = true;
  // The flag stays raised across this wait so that components watching it can write their entries.
  // Committing earlier would leave those entries out of the store.
  co_await platform::WaitRealtime(delay);
  GameDataScript::isSaving = false;
  GameDataScript::SavePlayerDataCommit();
}

void PlayerStatsManager::SaveDataCommit(bool showStatus) { StartRoutine(CommitRoutine(1.0f, showStatus)); }

// The variant registered by name: the caller sets the delay, and the status line stays silent.
platform::Routine PlayerStatsManager::SaveDataCommitRoutine(float delay) { return CommitRoutine(delay, false); }

platform::Routine PlayerStatsManager::CommitRoutine(float delay, bool showStatus) {
  PauseGameTerminal::ConsoleText("Saving...", GameDataScript::ConsoleDisplayType::SYSTEM);
  GameDataScript::isSaving = true;
  co_await platform::WaitRealtime(delay);
  GameDataScript::isSaving = false;
  GameDataScript::SavePlayerDataCommit();
  // showStatus was settled when the save was requested, so pausing during the wait does not change
  // whether the outcome is shown. The result is read after the commit, because before it
  // lastSaveWritten could not describe this save.
  if (showStatus)
    ShowStatusText(GameFileManager::Instance().lastSaveWritten() ? "[SYS] Game Saved" : "[SYS] Game Save Failed", 4);
}

void PlayerStatsManager::ShowStatusText(const std::string& textStr, float duration) {
  statusText = textStr;
  OSD_toggleButtons* hud = platform::FindObjectOfType<OSD_toggleButtons>();
  if (hud) neighbour::Call(hud->gameObject(), "ShowTextStatusInfo", platform::Value(textStr));
  // Without this, an earlier message's timer would clear the newer text. A 4 s message followed 3
  // s later by another would wipe the second after only 1 s.
  if (statusTween_) platform::Tween::Cancel(statusTween_);
  platform::Ref<PlayerStatsManager> self(this);
  platform::Ref<OSD_toggleButtons> hudRef(hud);
  // The tweened value is unused; only the completion matters, which empties both statusText and
  // the HUD line.
  statusTween_ = platform::Tween::Value(gameObject(), 1, 0, duration)
                     .setIgnoreTimeScale(true)
                     .setOnComplete([self, hudRef] {
                       if (self) self->statusText.clear();
                       if (hudRef) neighbour::Call(hudRef->gameObject(), "ShowTextStatusInfo", platform::Value(std::string()));
                     })
                     .id();
}

}  // namespace game
