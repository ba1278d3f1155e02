// The hub's typed save keys: each key's writer, reader and what an absent
// entry reads as (empty-means-absent, a fixed default, or the "NODATA" sentinel).
#include <cstddef>

#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/base/Utf.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/services/PlayerPrefs.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace game {

using platform::Log;
using platform::Quaternion;
using platform::Vector3;
namespace base = platform::base;

namespace {

// Six slots in a fixed order. The two None entries stand at indexes 3 and 4, where the default
// life values in GetPlayerLife are 0, so the two defaults have to be changed together.
const char* const kDefaultPlayerLimbs =
    "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,None,None,Model_P_00-legR";

// {210, 0, 5} becomes "210,0,5". An empty list becomes an empty text, which the life getters treat
// as no entry at all.
std::string joinInts(const std::vector<int>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(values[i]);
  }
  return text;
}

// A piece that is not a whole number reads as 0; such values never come from
// the game's own writers.
std::vector<int> splitInts(const std::string& text) {
  std::vector<int> values;
  for (const std::string& piece : base::Split(text, ',')) {
    int v = 0;
    // A bad piece still takes up its place, so the values after it keep their index: "210,x,5"
    // reads as {210, 0, 5}.
    if (!base::TryParseInt(piece, v)) v = 0;
    values.push_back(v);
  }
  return values;
}

int parseIntOr(const std::string& text, int fallback) {
  int v = 0;
  return base::TryParseInt(text, v) ? v : fallback;
}

}  // namespace

// The sentinel is passed as the default, so getting it back means the key is absent. An empty text
// therefore counts as an entry here, while the getters that test for empty text take it as absent.
// A saved text equal to the sentinel reads as absent too.
bool GameDataScript::readSentinel(const std::string& key, std::string& out) {
  out = playerData.GetString(key, kNoData);
  if (out == kNoData) {
    out.clear();
    return false;
  }
  return true;
}

void GameDataScript::SetNoAdsFlag() { playerData.SaveString("NoAds", "true"); }

// Text that does not parse as a boolean counts as false, so only a readable true turns the flag
// on.
bool GameDataScript::GetNoAdsFlag() {
  bool flag = false;
  return base::TryParseBool(playerData.GetString("NoAds", "false"), flag) && flag;
}

// The names are joined without escaping, so a comma inside a limb name would shift every later
// slot when the list is read back.
void GameDataScript::SavePlayerLimbs(const std::vector<std::string>& limbs) {
  playerData.SaveString("PlayerLimbs", base::Join(limbs, ","));
}

// Saving an empty list does not leave the player without limbs: the empty text reads back as the
// default set.
std::vector<std::string> GameDataScript::GetPlayerLimbs() {
  std::string text = playerData.GetString("PlayerLimbs");
  if (text.empty()) text = kDefaultPlayerLimbs;
  return base::Split(text, ',');
}

// A torso at 0 would kill the player on the next load; it is saved as 100.
void GameDataScript::SavePlayerLife(std::vector<int>& lifeValues) {
  // The correction is made in the caller's own list, so the running game sees the new value as
  // well: {210, 0, 210} becomes {210, 100, 210}. A list with fewer than two values is saved as it
  // is.
  if (lifeValues.size() > 1 && lifeValues[1] == 0) lifeValues[1] = 100;
  playerData.SaveString("PlayerLife", joinInts(lifeValues));
}

std::vector<int> GameDataScript::GetPlayerLife() {
  std::string text = playerData.GetString("PlayerLife");
  if (text.empty()) return {210, 400, 210, 0, 0, 210};
  return splitInts(text);
}

// Bodies and the player share this key prefix with other objects, so an id must be unique among
// all of them or one transform overwrites another.
void GameDataScript::SaveObjTransform(const std::string& id, const platform::Transform& transform) {
  playerData.SaveString("TRNSFRM-" + id, TransformToString(transform));
}

void GameDataScript::SaveObjTransform(const std::string& id, Vector3 position, Quaternion rotation) {
  playerData.SaveString("TRNSFRM-" + id, TransformToString(position, rotation));
}

// Gives no sign of whether an entry existed. GetPlayerTransform gets round that by testing the
// position for zero.
void GameDataScript::GetObjTransform(const std::string& id, Vector3& position, Quaternion& rotation) {
  StringToTransform(playerData.GetString("TRNSFRM-" + id), position, rotation);
}

void GameDataScript::SavePlayerTransform(const platform::Transform& transform) {
  SaveObjTransform(kMainPlayerName, transform);
}

// False means there is no usable position, which includes one stored at the origin. Both outputs
// have been passed on for filling by then, so the caller should use them only on true.
bool GameDataScript::GetPlayerTransform(Vector3& position, Quaternion& rotation) {
  GetObjTransform(kMainPlayerName, position, rotation);
  return !IsZeroPosition(position);
}

void GameDataScript::SavePlayerCarryWeapons(const std::string& weaponData) {
  playerData.SaveString("PlayerWeapons", weaponData);
}
// The default is three groups split by colons, each with four comma-separated places: the names,
// then two rows of numbers.
std::string GameDataScript::GetPlayerCarryWeapons() {
  return playerData.GetString("PlayerWeapons", "None,None,None,None:0,0,0,0:0,0,0,0");
}
void GameDataScript::SavePlayerCarryAmmo(const std::string& ammoString) { playerData.SaveString("PlayerAmmo", ammoString); }
std::string GameDataScript::GetPlayerCarryAmmo() { return playerData.GetString("PlayerAmmo", "9MM=13,357M=7"); }
void GameDataScript::SavePlayerTerePods(const std::string& terePods) { playerData.SaveString("PlayerTerePods", terePods); }
std::string GameDataScript::GetPlayerTerePods() { return playerData.GetString("PlayerTerePods", "None,None,None,None"); }

void GameDataScript::SaveBodyLimbs(const std::string& id, const std::vector<std::string>& limbs) {
  playerData.SaveString("LIMB-" + id, base::Join(limbs, ","));
}

// The list is cleared before the test, so a missing entry cannot leave values from an earlier body
// in a reused list.
bool GameDataScript::GetBodyLimbs(const std::string& id, std::vector<std::string>& limbValues) {
  std::string text = playerData.GetString("LIMB-" + id);
  limbValues.clear();
  if (text.empty()) return false;
  limbValues = base::Split(text, ',');
  return true;
}

void GameDataScript::SaveBodyStartPose(const std::string& id, int poseIndex) {
  playerData.SaveString("BDPOSE-" + id, std::to_string(poseIndex));
}
// A missing entry and an unreadable one both give -1, so -1 cannot serve as a real pose index.
int GameDataScript::GetBodyStartPose(const std::string& id) {
  return parseIntOr(playerData.GetString("BDPOSE-" + id, "-1"), -1);
}
void GameDataScript::RemoveBodyStartPose(const std::string& id) { playerData.RemoveString("BDPOSE-" + id); }

void GameDataScript::SaveBodyLife(const std::string& id, const std::vector<int>& lifeValues) {
  playerData.SaveString("BDLIFE-" + id, joinInts(lifeValues));
}

bool GameDataScript::GetBodyLife(const std::string& id, std::vector<int>& lifeValues) {
  std::string text = playerData.GetString("BDLIFE-" + id);
  lifeValues.clear();
  if (text.empty()) return false;
  lifeValues = splitInts(text);
  return true;
}

// The start pose is not part of this set; it has its own removal in RemoveBodyStartPose.
void GameDataScript::RemoveAllBodyData(const std::string& id) {
  playerData.RemoveString("BDLIFE-" + id);
  playerData.RemoveString("TRNSFRM-" + id);
  playerData.RemoveString("LIMB-" + id);
}

void GameDataScript::SaveCurrentEnvironment(const std::string& envData) { playerData.SaveString("EnvSettings", envData); }

std::string GameDataScript::GetCurrentEnvironment() {
  std::string text = playerData.GetString("EnvSettings");
  Log::Info("GetCurrentEnvironment " + text);
  return text.empty() ? "1, 6" : text;
}

void GameDataScript::SaveObjLife(const std::string& id, int life) {
  playerData.SaveString("OBJLIFE-" + id, std::to_string(life));
}

// The output is 0 on failure, which equals the life of a destroyed object, so callers have to look
// at the result before using the value.
bool GameDataScript::GetObjLife(const std::string& id, int& lifeValue) {
  std::string text = playerData.GetString("OBJLIFE-" + id);
  lifeValue = 0;
  if (text.empty()) return false;
  // A value that is no number is no entry: read as 0 it would destroy the object.
  int parsed = 0;
  if (!base::TryParseInt(text, parsed)) return false;
  lifeValue = parsed;
  return true;
}

void GameDataScript::SaveStorageItems(const std::string& id, const std::string& items) {
  playerData.SaveString("STORGE-" + id, items);
}
bool GameDataScript::GetStorageItems(const std::string& id, std::string& savedItems) {
  return readSentinel("STORGE-" + id, savedItems);
}
void GameDataScript::SaveDropItems(const std::string& key, const std::string& items) {
  playerData.SaveString("DROP-" + key, items);
}
bool GameDataScript::GetDropItems(const std::string& key, std::string& savedItems) {
  return readSentinel("DROP-" + key, savedItems);
}
// After removal GetDropItems returns false for this key, whereas saving an empty list would leave
// an entry that the sentinel test does not reject.
void GameDataScript::RemoveDropItem(const std::string& key) { playerData.RemoveString("DROP-" + key); }
void GameDataScript::SaveVehicleLifeValues(const std::string& id, const std::string& lifeValues) {
  playerData.SaveString("VEHLIFE-" + id, lifeValues);
}
bool GameDataScript::GetVehicleLifeValues(const std::string& id, std::string& lifeValues) {
  return readSentinel("VEHLIFE-" + id, lifeValues);
}
void GameDataScript::SaveLargeObjLifeValues(const std::string& id, const std::string& lifeValues) {
  playerData.SaveString("LOBJLIFE-" + id, lifeValues);
}
bool GameDataScript::GetLargeObjLifeValues(const std::string& id, std::string& lifeValues) {
  return readSentinel("LOBJLIFE-" + id, lifeValues);
}
// One entry holds the state of all the doors, with no id after the dash. The dash is part of the
// stored key, so dropping it would orphan existing saves.
void GameDataScript::SaveSlideDoorsState(const std::string& doorsStateInOrder) {
  playerData.SaveString("SLIDEDOORS-", doorsStateInOrder);
}
bool GameDataScript::GetSlideDoorsState(std::string& doorsStateInOrder) {
  return readSentinel("SLIDEDOORS-", doorsStateInOrder);
}
void GameDataScript::SaveGameSavePointState(const std::string& saveGamePoints) {
  playerData.SaveString("SAVEGAMEPOINTS-", saveGamePoints);
}
bool GameDataScript::GetGameSavePointState(std::string& saveGamePoints) {
  return readSentinel("SAVEGAMEPOINTS-", saveGamePoints);
}

// Settings go to the preferences and not to playerData, so starting a new game, which empties the
// store, leaves them alone.
void GameDataScript::SaveSettingsPrefs(const std::string& stringData) {
  platform::PlayerPrefs::SetString("Settings", stringData);
  if (!platform::PlayerPrefs::Save()) Log::Error("The settings could not be stored");
}

std::string GameDataScript::GetSettingsPrefs() {
  std::string text = platform::PlayerPrefs::GetString("Settings", kDefaultSettings);
  Log::Info(">>> PlayerPrefs: " + text);
  // A text with fewer than seven fields is replaced as a whole, not topped up, so readers can
  // index the first seven. Extra fields pass through unchanged.
  return base::Split(text, ',').size() >= 7 ? text : kDefaultSettings;
}

// Length is counted in UTF-16 units, so a character outside the basic plane counts as two. A name
// of 13 units is kept whole, one of 14 is cut to its first 12, and an empty one leaves the current
// name in place.
void GameDataScript::SetSudoUserFromDisplayName(std::string_view displayName) {
  std::size_t units = base::Utf16Length(displayName);
  if (units == 0) return;
  sudoUser = units <= 13 ? std::string(displayName) : base::Utf16Substring(displayName, 0, 12);
}

}  // namespace game
