// The HUD mini terminal's sinks: a message line followed by the ">>> " prompt,
// at once or after a delay of game time. Messages while the mini terminal is
// hidden are lost. Once per frame, after the frame's updates, it reads the
// HUD keyboard and hands a typed command on, and acts on a limb button's
// detach request.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/math/Color.h"
#include "terminal/TextLabel.h"

namespace game {

class PlayerStatsManager : public platform::Component {
  HC_COMPONENT(PlayerStatsManager, platform::Component)
 public:
  // Without a HUD mini terminal in the scene, messages go to this label.
  platform::Ref<TextLabel> miniTerminal;
  // Set while a reboot runs: the keyboard is not read at all.
  bool consoleHold = false;
  // The player's body, whose limb lives the HUD shows.
  platform::Ref<platform::GameObject> playerBody;

  // A limb's life number on the HUD while it counts up after a repair.
  struct LimbStatusText {
    bool shown = false;
    int value = 0;
  };
  std::array<LimbStatusText, 6> limbStatus;

  static PlayerStatsManager* Instance();
  static void ConsoleText(std::string_view text);
  static void ConsoleText(std::string_view text, float delay);
  // The main save: the savers built so far (environment, the player's limbs and
  // place, weapon drops, limb drops), then the save broadcast stays raised for
  // 1 s of real time and the store is committed. During play the HUD status
  // line then says whether the save file was written.
  // The savers run in order (see MainSaveGame); one more goes where its
  // entries belong in that order.
  static void MainSaveGame(bool inCombatCheck);
  // With `showStatus`, the HUD status line tells the commit's outcome.
  void SaveDataCommit(bool showStatus = false);
  // The HUD status line shows `textStr` and clears after `duration` s of real time.
  void ShowStatusText(const std::string& textStr, float duration);
  std::string statusText;  // what the status line shows now
  // Counts the limb's shown life up by restoreValue over duration seconds of real
  // time, then hides it; hidden at once for an absent, spent or full limb.
  static void ShowLimbLifeRestoreText(int limbIndex, int restoreValue, float duration);

  // The sprint meter: a granted sprint drains a unit each real second, a
  // refused one refills; at 0 the meter overheats and refuses sprint until
  // it is full again. The boost bar shows it.
  int sprintValue = 10;
  int sprintValueMax = 10;
  float sprintUpdateTimer = 0;
  bool boostOverheatCooldown = false;
  platform::Ref<platform::ParticleEmitter> overheatingEffect;
  void SprintMechanicUpdate();
  void ShowOverheatingEffect(bool show);

  // A limb button's detach request drops that limb (the torso's: every limb
  // but the torso); slots are asked in order and the first one acts.
  void LimbInfoButtonUpdate();

  // The info readouts: the carried weapons and the ammunition typed into the
  // mini terminal, and the six limbs labelled on screen, for
  // `showStatTimeOutSec` real seconds after the info button.
  float showStatTimeOutSec = 60;
  float showPlayerInfoTimerCounter = 60;
  platform::Color orangeColor{1, 0.65f, 0, 1};
  platform::Color redColor{1, 0, 0, 1};
  float consoleAppendDelay = 0;
  bool showWeaponsInfo = false, showAmmoInfo = false, checkLimbsDamageTrigger = false;
  float updateTimer = 0;
  void LimbInfoUpdate();
  void ShowCarryWeapons();
  void ShowAmmoCounts();
  void ShowLimbInfo(int limbIndex);
  bool IsInfoDisplayOn() const { return showPlayerInfoTimerCounter < showStatTimeOutSec; }
  void UpdateInfoDisplay();
  void HideInfoDisplay();
  void SetActiveAbilitiesText(bool showFullNames);
  void ShowActiveAbilitiesText(bool isFullNames, bool setTimeout);
  void CheckForRedlineDamage();
  // Life, maximum, place and whether the slot's hit collider is on.
  struct LimbLife {
    platform::Vector3 position;
    int life = 0;
    int maxLife = 0;
    bool enabled = false;
  };
  LimbLife GetLimbLife(int limbIndex) const;
  platform::Color LimbColor(int life, int maxLife) const;

  // The command console: one typed line, lower-cased, picks a row of a fixed
  // command table; the answer and a new prompt go to the mini terminal.
  platform::Vector3 originPosition;
  void ProcessTerminalCommand(const std::string& commandStr);
  bool IsGameTerminalOn() const;
  void RemoveLastTerminalArrows();
  void TeleportToLastSave();
  void TeleportUp(float distance);
  void TeleportToLocation(platform::Vector3 position);
  // Three finite numbers separated by commas (runs of commas count once).
  static std::optional<platform::Vector3> ParseTeleportLocation(const std::string& vector3Str);
  // The finite distance after the operand's first "-".
  static std::optional<float> ParseTeleportUp(const std::string& operand);
  platform::Routine DelayRebootTextSequence(float delay);
  // Places the player at the saved transform (2 s after the first frame).
  void LoadPlayerSettings();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<PlayerStatsManager>& t);
  platform::Routine SaveDataCommitRoutine(float delay);
  // The save broadcast and commit when the scene has no stats manager to carry them.
  static platform::Routine SaveBroadcastRoutine(float delay);

 private:
  platform::Routine CommitRoutine(float delay, bool showStatus);
  platform::Routine MiniConsoleAppendText(std::string displayString);
  platform::Routine LoadPlayerSettingsRoutine();
  void AppendMiniTerminal(const std::string& text);
  std::string RunCommand(const std::string& command);
  std::string TeleportCommand(const std::string& command);
  platform::Transform& PlayerRoot();
  void ReadoutStep();
  void StartLine(const std::string& text);
  bool firstFrame_ = true;
  float redlineTimer_ = 0;
  uint64_t statusTween_ = 0;
};

}  // namespace game
