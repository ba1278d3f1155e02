// The game-wide state hub: flags every subsystem reads, the play-time clock,
// the one save store, and the typed save and load operations over it. It is
// static and outlives every scene load.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/physics/PhysicsTypes.h"
#include "state/PlayerData.h"

namespace platform {
class Transform;
}

namespace game {

// Everything is static, so there is one shared state and no instance to create or pass around. The
// typed Save and Get methods build a text key and go through playerData; SavePlayerDataCommit is
// what then writes the store to the file and pushes it. Nothing here takes a lock, so calls belong
// on the game thread. A scene load resets none of these members by itself, which is why the
// restart methods clear the flags by hand.
class GameDataScript {
 public:
  enum class ConsoleDisplayType : int { DEBUG = 0, SYSTEM = 1, USER = 2 };

  // Game-wide flags.
  static inline bool isGamePaused = false;
  // SavePlayerDataCommit neither sets nor clears this; the two restart methods clear it.
  static inline bool isSaving = false;
  // Raised by both restart methods so that the game scene loads the save again even though
  // start-up has already done so. Within this class only ResetAllState lowers it.
  static inline bool isReloading = false;
  // Cleared by ResetToNewGame but left as it is by ReloadLastSavePoint.
  static inline bool isDeletingAllData = false;
  static inline bool disableSPbulletImmunities = false;
  // Neither restart method touches this, so its value carries over into the reloaded scene unless
  // other code changes it.
  static inline int bossCombatMode = 0;
  // Both restart methods set this to 0, since a count from the abandoned scene would otherwise
  // carry over.
  static inline int inCombatCount = 0;
  // Collision detection mode handed to rigid bodies made dynamic at run time.
  static inline platform::CollisionDetectionMode activeCollisionType =
      platform::CollisionDetectionMode::ContinuousDynamic;
  // Keeps its value when the display name is empty, and gets at most 13 UTF-16 units from
  // SetSudoUserFromDisplayName.
  static inline std::string sudoUser = "user.willow";

  // The commit opens the cloud save under this name and DeleteCloudData removes it by the same
  // name, so changing it leaves earlier cloud saves out of reach.
  static inline const std::string playerDataFileName = "qzvt_00.sav";
  // Stands in for a missing time stamp, so a save without one reads as the zero date.
  static inline const std::string zeroDateTime = "01/01/0001 00:00:00";
  static inline const std::string zeroPlayTime = "00:00:00";
  // Reserved: a storage, drop, door or similar text that equals it would read as no entry.
  static inline const std::string kNoData = "NODATA";
  // Must keep at least seven comma-separated fields, the number GetSettingsPrefs demands of a
  // stored text before it falls back to this one.
  static inline const std::string kDefaultSettings = "06,04,10,10,10,00,00";

  // Holds the last time passed to SetSavedTimeStamp. Loading a save does not refresh it;
  // GetSavedTimeStamp reads the stored value.
  static inline platform::base::DateTime saveTime{};
  // Play time from before the current session, read once at its start and not advanced by commits.
  static inline platform::base::TimeSpan savedTotalSessionTime{};
  static inline std::optional<platform::base::DateTime> gameSessionStartTime;  // none until the game scene starts it
  static inline PlayerData playerData;

  // Store-level operations.
  static std::string GetAllPlayerDataString() { return playerData.GetAllDataString(); }
  static std::vector<std::uint8_t> GetAllPlayerDataByte() { return playerData.GetAllDataByte(); }
  // Replaces or fills the store only; the clock's base is not read again until
  // InitialilzeGameSession runs.
  static void LoadSavedData(std::string_view savedData) { playerData.LoadFileData(savedData); }
  static int GetDataLength();

  // Commit, load and delete (file and cloud side in GameFileManager).
  // Writes the save and pushes it; `pushed` hears whether the cloud took it.
  static void SavePlayerDataCommit(std::function<void(bool pushed)> pushed = {});
  // Does nothing when there is no save file, so callers cannot take a return from it as proof that
  // data was loaded.
  static void LoadGameData();
  static void DeleteLocalData();
  static void DeleteBackupData();
  static void DeleteCloudData();

  // Lifecycle.
  static void DeletePlayerCache();
  // Empties the store and reloads the game scene at once, while ReloadLastSavePoint keeps the
  // store and waits 0.3 seconds first.
  static void ResetToNewGame();
  static void ReloadLastSavePoint();
  static void SaveHelpTextHasShown() {}
  // Puts every static back to its program-start value (tests, a fresh run).
  static void ResetAllState();

  // Play-time clock.
  static void InitialilzeGameSession();
  // Includes the running session, unlike GetSavedTotalPlaytime, which gives the total as last
  // stored.
  static platform::base::TimeSpan GetTotalPlayTime();
  // Updates both saveTime and the store entry, so the two agree after the call.
  static void SetSavedTimeStamp(platform::base::DateTime time);
  static void SetTotalPlaytime(platform::base::TimeSpan span);
  static platform::base::DateTime GetSavedTimeStamp();
  static platform::base::TimeSpan GetSavedTotalPlaytime();

  // Byte and text helpers (UTF-8).
  static std::vector<std::uint8_t> GetByteArray(const std::vector<std::string>& texts, char separator);
  static std::vector<std::uint8_t> GetByteArray(std::string_view text);
  // Takes a line that is already joined, whereas the list overload joins separate texts; both drop
  // separators at the end.
  static std::vector<std::uint8_t> GetByteArray(std::string_view line, char separator);
  // Undoes the list form of GetByteArray apart from trailing empty texts, provided no text
  // contains the separator itself.
  static std::vector<std::string> GetStringArray(const std::vector<std::uint8_t>& bytes, char separator);
  static std::string GetString(const std::vector<std::uint8_t>& bytes);

  // Shared text forms.
  static std::string DateTimeToString(platform::base::DateTime time) { return time.ToString(); }
  // Unparseable text reads as the zero date.
  static platform::base::DateTime StringToDateTime(std::string_view text);
  static std::string TimeSpanToString(platform::base::TimeSpan span) { return span.ToString(); }
  // Unparseable text reads as a zero span.
  static platform::base::TimeSpan StringToTimeSpan(std::string_view text);
  static std::string TransformToString(platform::Vector3 position, platform::Quaternion rotation,
                                       int positionDecimals = 3, int rotationDecimals = 3);
  static std::string TransformToString(const platform::Transform& transform);
  static void StringToTransform(std::string_view text, platform::Vector3& position, platform::Quaternion& rotation);
  // Compares the squared length, so the limit is a distance of about 0.00001. A position of 0.001
  // on one axis squares to 0.000001 and still counts as a real place.
  static bool IsZeroPosition(platform::Vector3 position) { return position.sqrMagnitude() < 9.9999994e-11f; }

  // Typed save keys.
  static void SetNoAdsFlag();
  static bool GetNoAdsFlag();
  static void SavePlayerLimbs(const std::vector<std::string>& limbs);
  static std::vector<std::string> GetPlayerLimbs();
  // Takes a changeable list because a torso value of 0 is raised to 100 in it before saving.
  static void SavePlayerLife(std::vector<int>& lifeValues);
  static std::vector<int> GetPlayerLife();
  static void SaveObjTransform(const std::string& id, const platform::Transform& transform);
  static void SaveObjTransform(const std::string& id, platform::Vector3 position, platform::Quaternion rotation);
  static void GetObjTransform(const std::string& id, platform::Vector3& position, platform::Quaternion& rotation);
  static void SavePlayerTransform(const platform::Transform& transform);
  static bool GetPlayerTransform(platform::Vector3& position, platform::Quaternion& rotation);
  static void SavePlayerCarryWeapons(const std::string& weaponData);
  static std::string GetPlayerCarryWeapons();
  static void SavePlayerCarryAmmo(const std::string& ammoString);
  static std::string GetPlayerCarryAmmo();
  static void SavePlayerTerePods(const std::string& terePods);
  static std::string GetPlayerTerePods();
  static void SaveBodyLimbs(const std::string& id, const std::vector<std::string>& limbs);
  // False comes with an emptied list, not with the caller's previous contents.
  static bool GetBodyLimbs(const std::string& id, std::vector<std::string>& limbValues);
  static void SaveBodyStartPose(const std::string& id, int poseIndex);
  static int GetBodyStartPose(const std::string& id);
  static void RemoveBodyStartPose(const std::string& id);
  static void SaveBodyLife(const std::string& id, const std::vector<int>& lifeValues);
  static bool GetBodyLife(const std::string& id, std::vector<int>& lifeValues);
  // Removes the life, transform and limb entries of the id; later reads of life and limbs then
  // return false.
  static void RemoveAllBodyData(const std::string& id);
  static void SaveCurrentEnvironment(const std::string& envData);
  static std::string GetCurrentEnvironment();
  static void SaveObjLife(const std::string& id, int life);
  static bool GetObjLife(const std::string& id, int& lifeValue);
  static void SaveStorageItems(const std::string& id, const std::string& items);
  // As with the other getters built on readSentinel, false comes with an empty text, and true may
  // do so as well, so the result has to be checked and not the text.
  static bool GetStorageItems(const std::string& id, std::string& savedItems);
  static void SaveDropItems(const std::string& key, const std::string& items);
  static bool GetDropItems(const std::string& key, std::string& savedItems);
  static void RemoveDropItem(const std::string& key);
  static void SaveVehicleLifeValues(const std::string& id, const std::string& lifeValues);
  static bool GetVehicleLifeValues(const std::string& id, std::string& lifeValues);
  static void SaveLargeObjLifeValues(const std::string& id, const std::string& lifeValues);
  static bool GetLargeObjLifeValues(const std::string& id, std::string& lifeValues);
  static void SaveSlideDoorsState(const std::string& doorsStateInOrder);
  static bool GetSlideDoorsState(std::string& doorsStateInOrder);
  static void SaveGameSavePointState(const std::string& saveGamePoints);
  static bool GetGameSavePointState(std::string& saveGamePoints);

  // The stored settings (preferences, not the save store).
  static void SaveSettingsPrefs(const std::string& stringData);
  // The returned text has at least seven fields, whatever was stored.
  static std::string GetSettingsPrefs();
  static std::string GetDefaultSetting() { return kDefaultSettings; }

  // The prompt user name from a signed-in display name.
  static void SetSudoUserFromDisplayName(std::string_view displayName);

 private:
  // Keeps the test for an absent entry in one place, so the getters that use it cannot disagree on
  // the sentinel or let it slip out to a caller as data.
  static bool readSentinel(const std::string& key, std::string& out);
};

}  // namespace game
