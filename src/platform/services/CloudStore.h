// The folder standing for the remote game-services account:
//   saves/<name>/meta.json         description, played time, modified time, and
//                                  the name, size and SHA-256 of its data file
//   saves/<name>/data-<hash>       the saved game's bytes
//   saves/<name>/conflict/...      the same pair, another device's unmerged commit
//   damaged/<name>-<time>/...      records that did not check out, set aside
//                                  (the newest few are kept)
//   achievements.json              {"id": {"unlocked": bool, "steps": int}}
//   leaderboards.json              {"board": best score}
// A commit writes the new data file first and the metadata last, so the metadata
// always names a complete data file; anything that does not check out is Corrupt.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace platform {

struct CloudRecord {
  std::string description;
  double playedSeconds = 0;
  double modifiedUnixSeconds = 0;
  std::string dataFile;
  std::uint64_t size = 0;
  std::string sha256;
};

struct CloudAchievement {
  bool unlocked = false;
  std::int64_t steps = 0;
};

enum class StoreResult { Ok, Missing, Corrupt, IoError };

class CloudStore {
 public:
  explicit CloudStore(std::string root) : root_(std::move(root)) {}

  // Saved-game names become folder names: letters, digits, '.', '_' and '-', not
  // starting with '.', at most 100 characters.
  static bool ValidName(const std::string& name);

  StoreResult readRecord(const std::string& name, CloudRecord& out) const;
  StoreResult readConflict(const std::string& name, CloudRecord& out) const;
  StoreResult readData(const std::string& name, const CloudRecord& record, std::string& bytes) const;
  // Fills in the data file, size and hash of `record` and writes both files.
  bool writeRecord(const std::string& name, CloudRecord& record, const std::string& bytes);
  // Conflict resolution: the conflict copy replaces the account copy, or is dropped.
  bool promoteConflict(const std::string& name);
  bool dropConflict(const std::string& name);
  bool removeRecord(const std::string& name);
  // Moves a damaged record (or only its conflict copy) out of the way, so the
  // name opens as a new record that the next commit fills.
  bool setAside(const std::string& name, bool conflictOnly);
  static constexpr int kKeptDamaged = 8;

  StoreResult readAchievements(std::map<std::string, CloudAchievement>& out) const;
  bool writeAchievements(const std::map<std::string, CloudAchievement>& all);
  StoreResult readScores(std::map<std::string, std::int64_t>& out) const;
  bool writeScores(const std::map<std::string, std::int64_t>& all);

 private:
  std::string recordDir(const std::string& name) const;
  bool ensureFolder(const std::string& dir) const;
  void removeUnusedData(const std::string& dir, const std::string& keep) const;
  std::string root_;
};

}  // namespace platform
