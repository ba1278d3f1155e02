// The stats manager's command console: what a line typed into the HUD mini
// terminal does. The typed text only ever picks a row of a fixed table and
// supplies numbers; it never names a file, a path or anything run outside.
#include <charconv>
#include <cmath>
#include <regex>
#include <vector>

#include "body/HumanoidDamageSys.h"
#include "body/InitialLimbs.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/PlayerPrefs.h"
#include "player/PlayerNeighbours.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "terminal/ConsoleEcho.h"
#include "terminal/MobileAdsWrapper.h"
#include "terminal/PlayerStatsManager.h"
#include "world/MusicManager.h"

namespace game {

namespace {
constexpr const char* kBadOperand = "\nBad operand";
constexpr const char* kPrompt = "\n>>> ";

// Looked up anew on each call and null when there is no HUD object, so callers test the result.
OSD_toggleButtons* hud() {
  platform::GameObject* o = OSD_toggleButtons::thisObject.get();
  return o ? o->GetComponent<OSD_toggleButtons>() : nullptr;
}

// from_chars accepts neither spaces nor a leading "+", so both are taken off first. The whole text
// must be used up: "+2.5" gives 2.5 and "2.5x" gives nothing. "inf" and "nan" do parse and are
// turned away by the finite test, while a value too large for a float fails with an error code.
std::optional<float> finiteFloat(std::string_view text) {
  text = platform::base::Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return {};
  return v;
}

// Stricter than finiteFloat, with no trimming and no "+": "7" and "-2" pass, while "7.5", " 7", an
// empty text and a number beyond int give nothing.
std::optional<int> wholeNumber(std::string_view text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return {};
  return v;
}

MusicManager* music() { return MusicManager::instance.get(); }
}  // namespace

// The HUD's mini terminal comes first; the manager's own label is the fallback, and the log echo
// is written here for that path alone. With neither, the text is dropped.
void PlayerStatsManager::AppendMiniTerminal(const std::string& text) {
  if (OSD_toggleButtons* osd = hud(); osd && osd->MiniTerminal()) {
    osd->AppendMiniTerminalDisplay(text, true);
    return;
  }
  if (!miniTerminal) return;
  miniTerminal->text += text;
  ConsoleEcho::Write("mini", text);
}

bool PlayerStatsManager::IsGameTerminalOn() const {
  const OSD_toggleButtons* osd = hud();
  return osd && osd->isGameTerminalOn;
}

// Cuts from the last newline on and puts a newline back, so "done\n>>> " becomes "done\n" and the
// next text starts on a fresh line. A text without a newline is reduced to a single newline.
void PlayerStatsManager::RemoveLastTerminalArrows() {
  OSD_toggleButtons* osd = hud();
  std::string text = osd ? osd->GetMiniTerminalText() : (miniTerminal ? miniTerminal->text : "");
  const size_t cut = text.rfind('\n');
  text = (cut == std::string::npos ? std::string() : text.substr(0, cut)) + "\n";
  if (osd) osd->SetMiniTerminalText(text);
  else if (miniTerminal) miniTerminal->text = text;
}

std::optional<platform::Vector3> PlayerStatsManager::ParseTeleportLocation(const std::string& vector3Str) {
  // Each number has to end in a digit, and one space may follow the commas: "1,,2, -3.5" passes,
  // "5.,1,2" does not. The pattern is static so that it is compiled once.
  static const std::regex kThreeNumbers(R"(^[+-]?\d*\.?\d+,+ ?[+-]?\d*\.?\d+,+ ?[+-]?\d*\.?\d+$)");
  if (!std::regex_match(vector3Str, kThreeNumbers)) return {};
  // Runs of commas separate like one comma.
  std::vector<float> parts;
  for (const std::string& part : platform::base::Split(vector3Str, ',')) {
    if (platform::base::Trim(part).empty()) continue;
    std::optional<float> v = finiteFloat(part);
    // A number can match the pattern and still be too large for a float; the whole location is
    // then refused.
    if (!v) return {};
    parts.push_back(*v);
  }
  if (parts.size() != 3) return {};
  return platform::Vector3{parts[0], parts[1], parts[2]};
}

// The first dash is a separator, not a sign: "up -10" gives 10, "up --10" gives -10, and "up 10"
// or "up -" gives nothing.
std::optional<float> PlayerStatsManager::ParseTeleportUp(const std::string& operand) {
  const size_t dash = operand.find('-');
  if (dash == std::string::npos) return {};
  return finiteFloat(std::string_view(operand).substr(dash + 1));
}

// Teleports move the top of the player's hierarchy, so whatever hangs below it comes along.
// Without a player body, this manager's own object stands in.
platform::Transform& PlayerStatsManager::PlayerRoot() {
  platform::GameObject& body = playerBody ? *playerBody : gameObject();
  return body.transform().root();
}

void PlayerStatsManager::TeleportToLastSave() {
  platform::Vector3 position;
  platform::Quaternion rotation;
  if (GameDataScript::GetPlayerTransform(position, rotation)) {
    PlayerRoot().SetPositionAndRotation(position, rotation);
    return;
  }
  // With no saved transform the player goes to the origin position and keeps the current rotation.
  PlayerRoot().setPosition(originPosition);
  ConsoleText("Not saved, go to origin.", 0.2f);
}

void PlayerStatsManager::TeleportUp(float distance) {
  platform::GameObject& body = playerBody ? *playerBody : gameObject();
  // The height is added to the body's position, not the root's: with the body at (3, 2, 5) and a
  // distance of 10, the root is put at (3, 12, 5).
  PlayerRoot().setPosition(body.transform().position() + platform::Vector3{0, distance, 0});
}

void PlayerStatsManager::TeleportToLocation(platform::Vector3 position) { PlayerRoot().setPosition(position); }

// The operand is everything after the first space, not just the second word, so "teleport 1, 2, 3"
// keeps its inner spaces. Without a space it is empty and ends as a bad operand.
std::string PlayerStatsManager::TeleportCommand(const std::string& command) {
  const size_t space = command.find(' ');
  const std::string operand =
      space == std::string::npos ? "" : std::string(platform::base::Trim(std::string_view(command).substr(space), " "));
  bool usable = false;
  if (operand.find("lastsave") != std::string::npos) {
    TeleportToLastSave();
    usable = true;
  }
  // Tested separately from "lastsave", so "lastsave up -5" first goes to the save and then 5 up
  // from there. If the distance is unusable, the move to the save still counts as success.
  if (operand.find("up") != std::string::npos) {
    // "up" needs a distance after its "-"; anything else moves nothing.
    if (std::optional<float> distance = ParseTeleportUp(operand)) {
      TeleportUp(*distance);
      usable = true;
    }
  } else if (!usable) {
    if (std::optional<platform::Vector3> at = ParseTeleportLocation(operand)) {
      TeleportToLocation(*at);
      usable = true;
    }
  }
  return usable ? "" : kBadOperand;
}

// Expects lower-case, non-empty text, as ProcessTerminalCommand passes it. The return value is the
// answer to show, and an empty one means the command was recognised and has nothing to say. Some
// rows compare single words and ignore what follows, while others compare the whole command, so
// "detach head now" works and "kill torso now" is unknown.
std::string PlayerStatsManager::RunCommand(const std::string& command) {
  const std::vector<std::string> words = platform::base::Split(command, ' ');
  const std::string& word1 = words[0];
  const std::string word2 = words.size() > 1 ? words[1] : "";
  platform::GameObject& body = playerBody ? *playerBody : gameObject();
  auto* damage = body.GetComponent<HumanoidDamageSys>();
  auto* weapons = body.GetComponent<PlayerWeapons>();
  // Gives an empty answer even when the body has no damage component, so the command then passes
  // silently.
  auto drop = [&](std::initializer_list<int> slots) {
    if (damage)
      for (int slot : slots) damage->DropLimbIndex(slot, false);
    return std::string();
  };

  if (word1 == "detach") {
    if (word2 == "head") return drop({0});
    if (word2 == "arml") return drop({2});
    if (word2 == "armr") return drop({3});
    if (word2 == "legl") return drop({4});
    if (word2 == "legr") return drop({5});
    if (word2 == "arms") return drop({2, 3});
    if (word2 == "legs") return drop({4, 5});
    // Slot 1 is left out here; "kill torso" is the command that drops it.
    if (word2 == "all") return drop({0, 2, 3, 4, 5});
    return kBadOperand;
  }
  if (command == "kill torso") return drop({1});
  if (command == "drop gun" || command == "drop blade" || command == "drop allweapons" || command == "drop allammo") {
    if (!weapons) return "";
    if (command == "drop gun") weapons->DropGunHandWeapon();
    else if (command == "drop blade") weapons->DropKnifeHandWeapon();
    else if (command == "drop allweapons") weapons->DropAllWeapons(true);
    else weapons->DropAllAmmo(false);
    return "";
  }
  if (command.find("playmusic") != std::string::npos) {
    // Exactly two words are needed: "playmusic 3" asks for arrangement 3, while "playmusic" and
    // "playmusic 3 4" answer with the index error. A missing manager or a refused index gives the
    // second error, which names the number.
    std::optional<int> n = words.size() == 2 ? wholeNumber(word2) : std::nullopt;
    if (!n) return "\nError: playmusic index";
    if (music() && music()->PlayArrangement(*n, 0, 0)) return "";
    return "\nError: No music at (" + std::to_string(*n) + ")";
  }
  if (command == "endmusic") {
    if (music()) music()->EndSequence();
    return "";
  }
  if (command == "stopmusic") {
    if (music()) music()->StopSequence();
    return "";
  }
  if (command == "reboot") {
    if (damage) damage->RagDollImpactHit();
    if (music()) music()->StopSequence();
    // Holds back the prompt that ProcessTerminalCommand adds after this returns.
    // DelayRebootTextSequence prints it 5 s later and lifts the hold.
    consoleHold = true;
    StartRoutine(DelayRebootTextSequence(5));
    return "\nRebooting System...";
  }
  if (command == "timedilation on" || command == "timedilation off") {
    // The comparison above leaves two possible commands, so the ending alone tells them apart:
    // "on" passes true and "off" passes false.
    if (OSD_toggleButtons* osd = hud())
      neighbour::Call(osd->_camPPManager.get(), "AbilityTimeDilationEffect", platform::Value(command.ends_with("on")));
    return "";
  }
  if (command == "show leaders") {
    GameFileManager& files = GameFileManager::Instance();
    if (files.Authenticated()) files.ShowAllLeaderboardUI();
    return "";
  }
  if (command == "show iad") {
    if (MobileAdsWrapper* ads = MobileAdsWrapper::instanceObj()) ads->ShowInterstitialAd(4);
    return "";
  }
  if (command == "show debugbodies") {
    platform::GameObject* limbs = platform::GameObject::Find("A_InitialLimbs");
    if (!limbs) return "\nError: no objects";
    if (auto* manager = limbs->GetComponent<InitialLimbsManager>()) manager->EnableDebugBodies();
    return "";
  }
  // The rows differ in reach: "mainsave" takes the local data, "allbackup" the backups,
  // "localsave" both, and "allsave" adds the cloud data and the stored preferences.
  if (word1 == "delete") {
    if (word2 == "cloudsave") GameDataScript::DeleteCloudData();
    else if (word2 == "localsave") {
      GameDataScript::DeleteLocalData();
      GameDataScript::DeleteBackupData();
    } else if (word2 == "mainsave") GameDataScript::DeleteLocalData();
    else if (word2 == "allbackup") GameDataScript::DeleteBackupData();
    else if (word2 == "playerprefs") platform::PlayerPrefs::DeleteAll();
    else if (word2 == "allsave") {
      GameDataScript::DeleteLocalData();
      GameDataScript::DeleteBackupData();
      GameDataScript::DeleteCloudData();
      platform::PlayerPrefs::DeleteAll();
    } else return kBadOperand;
    return "";
  }
  if (word1.find("teleport") != std::string::npos) return TeleportCommand(command);
  if (command == "disable immunities") {
    // No command in this table sets the flag back to false.
    GameDataScript::disableSPbulletImmunities = true;
    ConsoleText("All robot immunities off.", 0.2f);
    return "";
  }
  if (command == "save game") {
    MainSaveGame(false);
    return "";
  }
  if (command == "reload game") {
    GameDataScript::ReloadLastSavePoint();
    return "";
  }
  if (command == "version") {
    ConsoleText(platform::Application::version(), 0.2f);
    return "";
  }
  if (command == "credits" || command == "about") {
    ConsoleText("Hollow Circuit", 0.2f);
    ConsoleText("Kallix robotics division", 0.4f);
    return "";
  }
  return "\nUnknown Command";
}

// Lowering the case here lets the table compare plain lower-case text. The hold is tested after
// the command has run, so "reboot" already suppresses its own prompt. An empty line is ignored and
// prints no new prompt, while a silent command still gets one.
void PlayerStatsManager::ProcessTerminalCommand(const std::string& commandStr) {
  if (commandStr.empty()) return;
  std::string answer = RunCommand(platform::base::ToLowerAscii(commandStr));
  if (!consoleHold) answer += kPrompt;
  AppendMiniTerminal(answer);
}

// The wait is in real time, so a slowed or frozen world does not stretch it. The text carries its
// own prompt because the one after "reboot" was held back.
platform::Routine PlayerStatsManager::DelayRebootTextSequence(float delay) {
  co_await platform::WaitRealtime(delay);
  AppendMiniTerminal("\nReboot Complete\n>>> ");
  consoleHold = false;
}

}  // namespace game
