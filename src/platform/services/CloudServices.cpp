// The cloud game-services stand-in: requests, their checks and their answers.
#include "platform/services/CloudServices.h"

#include <cmath>
#include <set>
#include <sstream>
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/services/CloudStore.h"

namespace platform {

HC_REGISTER_MODULE(CloudServices, CloudServices)

namespace {

// Used only to spot misspelt entries in cloud.fail. A new operation name passed to refuse()
// belongs here too, or listing it would log a warning although it still takes effect.
const char* const kOperations[] = {"open", "read", "commit", "delete", "unlock", "increment", "score"};

std::string trim(const std::string& s) {
  // Blank input has to return early, since there is no first character to cut from. For " read "
  // the first kept index is 1 and the last is 4, giving length 4.
  auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// True when cloud.fail lists `op`; unknown names are reported once.
bool failListed(const std::string& op) {
  // Static, so it outlives the call: the setting is parsed again on each request, but a given
  // unknown name is logged only the first time.
  static std::set<std::string> reported;
  std::istringstream list(ProjectSettings::current().getString("cloud.fail", ""));
  bool listed = false;
  // The loop does not stop at a match, so unknown names after the matching one are still reported.
  // With "read, comit" and op "read", the result is true and "comit" is logged.
  for (std::string item; std::getline(list, item, ',');) {
    item = trim(item);
    if (item.empty()) continue;
    bool known = false;
    for (const char* k : kOperations) known = known || item == k;
    if (!known && reported.insert(item).second)
      Log::Warning("Cloud: unknown operation '" + item + "' in cloud.fail");
    listed = listed || item == op;
  }
  return listed;
}

std::string cloudDir() { return ProjectSettings::current().getString("cloudDir", ""); }

CloudStatus statusOf(StoreResult r) {
  switch (r) {
    // Missing counts as success because an account that has stored nothing yet is a normal state;
    // callers then carry on with empty data.
    case StoreResult::Ok:
    case StoreResult::Missing: return CloudStatus::Success;
    case StoreResult::Corrupt: return CloudStatus::CorruptData;
    case StoreResult::IoError: return CloudStatus::Failed;
  }
  return CloudStatus::Failed;
}

SavedGame toSavedGame(const std::string& name, const CloudRecord& rec) {
  SavedGame g;
  g.name = name;
  g.description = rec.description;
  g.playedTime = std::chrono::duration<double>(rec.playedSeconds);
  // The record holds fractional seconds, while the system clock counts in its own ticks, so the
  // value is cast explicitly and any finer fraction is cut off.
  g.modifiedTime = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(rec.modifiedUnixSeconds)));
  // This flag is what read, commit and delete check, so a handle built here is accepted by them.
  g.isOpen = true;
  return g;
}

double unixSecondsNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Does the conflict copy win over the account copy under `policy`? Ties keep the account copy.
bool conflictWins(ConflictPolicy policy, const CloudRecord& current, const CloudRecord& other) {
  // The comparisons are strict, which is what settles ties. With play times of 120 s in the
  // account and 120 s in the conflict copy, the account copy stays; at 121 s the conflict copy
  // wins.
  switch (policy) {
    case ConflictPolicy::LongestPlayTime: return other.playedSeconds > current.playedSeconds;
    case ConflictPolicy::MostRecentlySaved: return other.modifiedUnixSeconds > current.modifiedUnixSeconds;
    case ConflictPolicy::KeepCurrent: return false;
  }
  return false;
}

// Sets aside a record that does not check out (metadata that is not a record,
// data missing or not matching its size and digest): the name then opens as a
// new record, so the next commit mends it instead of being blocked by it.
StoreResult checkedRecord(CloudStore& store, const std::string& name, bool conflict, CloudRecord& out) {
  StoreResult r = conflict ? store.readConflict(name, out) : store.readRecord(name, out);
  // The data is read only so that the store can check it against the record; the bytes themselves
  // are dropped. This step runs for the account copy alone.
  if (r == StoreResult::Ok && !conflict) {
    std::string bytes;
    r = store.readData(name, out, bytes);
  }
  if (r != StoreResult::Corrupt) return r;
  // Callers therefore see Ok, Missing or IoError, but not Corrupt. If the bad record cannot be
  // moved away, the answer is IoError, which stops the open.
  return store.setAside(name, conflict) ? StoreResult::Missing : StoreResult::IoError;
}

// Settles an unmerged commit, then reads the account copy; a saved game the
// account does not hold yet opens as an empty record.
CloudStatus openRecord(CloudStore& store, const std::string& name, ConflictPolicy policy, CloudRecord& out) {
  CloudRecord current, other;
  // Both copies are checked before either is promoted or dropped, so an I/O error on one side ends
  // the open without a choice having been made between them.
  StoreResult mine = checkedRecord(store, name, false, current);
  if (mine == StoreResult::IoError) return statusOf(mine);
  StoreResult theirs = checkedRecord(store, name, true, other);
  if (theirs == StoreResult::IoError) return statusOf(theirs);
  if (theirs == StoreResult::Ok) {
    // With no usable account copy the conflict copy is taken whatever the policy says, KeepCurrent
    // included; otherwise the only remaining progress would be dropped.
    bool promote = mine == StoreResult::Missing || conflictWins(policy, current, other);
    Log::Debug(std::string("Cloud: conflict on ") + name + " settled, keeping the " +
              (promote ? "other device's" : "account's") + " copy");
    // A failed promote or drop returns before `out` is assigned, so the caller must not use the
    // record unless the status is Success.
    if (!(promote ? store.promoteConflict(name) : store.dropConflict(name))) return CloudStatus::Failed;
    if (promote) {
      current = other;
      // Marks the promoted copy as present. Without it, a conflict copy that had no account copy
      // beside it would be returned as an empty record below.
      mine = StoreResult::Ok;
    }
  }
  out = mine == StoreResult::Ok ? current : CloudRecord{};
  return CloudStatus::Success;
}

bool viewRead(const char* view, StoreResult r) {
  // A missing file passes too, so a view of an untouched account shows zero entries and no
  // warning.
  if (statusOf(r) == CloudStatus::Success) return true;
  Log::Warning(std::string("Cloud: the ") + view + " view cannot read the account");
  return false;
}

void logAnswer(const std::string& what, CloudStatus status) {
  Log::Write(status == CloudStatus::Success ? LogLevel::Debug : LogLevel::Warning,
             "Cloud: " + what + ": " + CloudStatusName(status));
}

}  // namespace

const char* CloudStatusName(CloudStatus status) {
  switch (status) {
    case CloudStatus::Success: return "Success";
    case CloudStatus::Offline: return "Offline";
    case CloudStatus::NotSignedIn: return "NotSignedIn";
    case CloudStatus::BadInput: return "BadInput";
    case CloudStatus::Failed: return "Failed";
    case CloudStatus::CorruptData: return "CorruptData";
  }
  // Reached only for a value outside the enumerators, so the function still returns a printable
  // string.
  return "Failed";
}

CloudServices& CloudServices::Instance() { return *Engine::current().module<CloudServices>(); }

void CloudServices::post(std::function<void()> answer) {
  // The latency is read when the request is made, unlike the settings used inside the answer,
  // which are read when it runs. Changing it does not affect requests already queued.
  queue_.Post(ProjectSettings::current().getInt("cloud.latencyFrames", 1), std::move(answer));
}

std::optional<CloudStatus> CloudServices::refuse(const char* op) const {
  // The order decides which reason is reported: an offline, signed-out player gets Offline, and
  // cloud.fail counts only once the other checks have passed. An empty result means the request
  // may go ahead.
  if (ProjectSettings::current().getBool("cloud.offline", false)) return CloudStatus::Offline;
  if (!signedIn_) return CloudStatus::NotSignedIn;
  if (cloudDir().empty()) {
    Log::Error("Cloud: no account folder is set (cloudDir)");
    return CloudStatus::Failed;
  }
  if (failListed(op)) return CloudStatus::Failed;
  return std::nullopt;
}

void CloudServices::Activate() {
  Log::Debug("Cloud: activated");
  activated_ = true;
}

void CloudServices::Authenticate(SignInCallback callback) {
  Log::Debug("Cloud: sign-in started");
  // The callback is moved into the queued lambda, and everything else is decided when that lambda
  // runs, so an Activate() made after this call but before the answer still counts.
  post([this, callback = std::move(callback)] {
    const auto& settings = ProjectSettings::current();
    const std::string mode = settings.getString("cloud.signIn", "ok");
    bool ok = false;
    // An existing sign-in answers true at once; activation, offline and the sign-in mode are not
    // looked at again.
    if (signedIn_) {
      ok = true;
    } else if (!activated_) {
      Log::Warning("Cloud: sign-in before the services were activated");
    } else if (settings.getBool("cloud.offline", false)) {
      Log::Warning("Cloud: sign-in failed, offline");
    } else if (mode == "never") {
      Log::Debug("Cloud: sign-in left unanswered");
      // Leaves without running the callback and with signedIn_ unchanged, so a caller that waits
      // for the answer needs its own way out.
      return;
    } else if (mode == "refuse") {
      Log::Warning("Cloud: sign-in refused");
    } else {
      // An unrecognised mode is treated as "ok", with a warning.
      if (mode != "ok") Log::Warning("Cloud: unknown cloud.signIn '" + mode + "', signing in");
      // Set before the callback runs, so code in the callback already sees IsSignedIn() as true,
      // and DisplayName() in the next line returns the name.
      ok = signedIn_ = true;
    }
    if (ok) Log::Debug("Cloud: signed in as " + DisplayName());
    if (callback) callback(ok);
  });
}

std::string CloudServices::DisplayName() const {
  return signedIn_ ? ProjectSettings::current().getString("cloud.displayName", "Player") : "";
}

void CloudServices::OpenSavedGame(const std::string& name, ConflictPolicy policy, SavedGameCallback callback) {
  post([this, name, policy, callback = std::move(callback)] {
    SavedGame game;
    // Filled in ahead of the checks so that a failed open still tells the callback which name it
    // was for; isOpen stays false in that case.
    game.name = name;
    CloudStatus status = refuse("open").value_or(CloudStatus::Success);
    // Checked after refuse(), so a bad name while offline reports Offline. The name must pass
    // before any store call uses it.
    if (status == CloudStatus::Success && !CloudStore::ValidName(name)) status = CloudStatus::BadInput;
    if (status == CloudStatus::Success) {
      CloudStore store(cloudDir());
      CloudRecord rec;
      // This can change the account as well as read it: a conflict is settled and a damaged record
      // set aside. A brand new name is not written here; it is stored by its first commit.
      status = openRecord(store, name, policy, rec);
      if (status == CloudStatus::Success) game = toSavedGame(name, rec);
    }
    logAnswer("open " + name, status);
    if (callback) callback(status, game);
  });
}

void CloudServices::ReadSavedGame(const SavedGame& game, ReadCallback callback) {
  post([this, game, callback = std::move(callback)] {
    Bytes data;
    CloudStatus status = refuse("read").value_or(CloudStatus::Success);
    // The handle is a plain struct the caller can build or edit, so its name is checked again as
    // well as its open flag.
    if (status == CloudStatus::Success && (!game.isOpen || !CloudStore::ValidName(game.name)))
      status = CloudStatus::BadInput;
    if (status == CloudStatus::Success) {
      CloudStore store(cloudDir());
      CloudRecord rec;
      // Unlike an open, this looks only at the account copy and settles no conflict. A game that
      // was opened but not yet committed is Missing here, which answers Success with zero bytes.
      StoreResult r = store.readRecord(game.name, rec);
      std::string bytes;
      // The record has to be read first, because readData takes it as input.
      if (r == StoreResult::Ok) r = store.readData(game.name, rec, bytes);
      status = statusOf(r);
      data.assign(bytes.begin(), bytes.end());
    }
    logAnswer("read " + game.name + " (" + std::to_string(data.size()) + " bytes)", status);
    if (callback) callback(status, data);
  });
}

void CloudServices::CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, const Bytes& data,
                                    SavedGameCallback callback) {
  // Game, update and data are captured by value: the work happens in a later frame, when the
  // caller's own objects may have changed or gone.
  post([this, game, update, data, callback = std::move(callback)] {
    // Starts as the caller's handle, so a failed commit hands that back unchanged, still open and
    // ready for another try.
    SavedGame result = game;
    CloudStatus status = refuse("commit").value_or(CloudStatus::Success);
    // Written as a negated >= so that NaN, which fails every comparison, is refused along with
    // negative values; isfinite catches infinity. Zero is accepted, and so is leaving the time
    // out.
    const bool badTime = update.playedTime && !(update.playedTime->count() >= 0 &&
                                                std::isfinite(update.playedTime->count()));
    if (status == CloudStatus::Success && (!game.isOpen || !CloudStore::ValidName(game.name) || badTime))
      status = CloudStatus::BadInput;
    if (status == CloudStatus::Success) {
      CloudStore store(cloudDir());
      CloudRecord rec;
      // A commit replaces the whole record, so it also mends a damaged one.
      if (store.readRecord(game.name, rec) != StoreResult::Ok) rec = {};
      // Fields not given keep what was just read: a stored 3600 s survives an update that sets
      // only the description. For a new or unreadable record they keep the defaults.
      if (update.description) rec.description = *update.description;
      if (update.playedTime) rec.playedSeconds = update.playedTime->count();
      // Stamped from this machine's clock on each commit; the MostRecentlySaved policy later
      // compares these stamps.
      rec.modifiedUnixSeconds = unixSecondsNow();
      // The string is built from the iterator range, so zero bytes in the data are kept and do not
      // end it early.
      if (store.writeRecord(game.name, rec, std::string(data.begin(), data.end())))
        result = toSavedGame(game.name, rec);
      else
        status = CloudStatus::Failed;
    }
    logAnswer("commit " + game.name + " (" + std::to_string(data.size()) + " bytes)", status);
    if (callback) callback(status, result);
  });
}

void CloudServices::DeleteSavedGame(const SavedGame& game, StatusCallback callback) {
  post([this, game, callback = std::move(callback)] {
    CloudStatus status = refuse("delete").value_or(CloudStatus::Success);
    if (status == CloudStatus::Success && (!game.isOpen || !CloudStore::ValidName(game.name)))
      status = CloudStatus::BadInput;
    // The short-circuit matters: after a refused or invalid request the store is not created and
    // nothing is removed.
    if (status == CloudStatus::Success && !CloudStore(cloudDir()).removeRecord(game.name))
      status = CloudStatus::Failed;
    logAnswer("delete " + game.name, status);
    if (callback) callback(status);
  });
}

void CloudServices::UnlockAchievement(const std::string& id, DoneCallback callback) {
  // The 0 is a filler; the steps check and the addition are both skipped for an unlock.
  changeAchievement("unlock", id, 0, std::move(callback));
}

void CloudServices::IncrementAchievement(const std::string& id, int steps, DoneCallback callback) {
  changeAchievement("increment", id, steps, std::move(callback));
}

void CloudServices::changeAchievement(const char* op, const std::string& id, int steps, DoneCallback callback) {
  // `op` is captured as a bare pointer, not copied, so it must still be valid when the answer
  // runs. Both callers pass string literals, which last for the whole program.
  post([this, op, id, steps, callback = std::move(callback)] {
    // Compares the text, since two equal literals need not share an address.
    const bool unlock = std::string(op) == "unlock";
    CloudStatus status = refuse(op).value_or(CloudStatus::Success);
    if (status == CloudStatus::Success && (id.empty() || (!unlock && steps <= 0))) status = CloudStatus::BadInput;
    if (status == CloudStatus::Success) {
      CloudStore store(cloudDir());
      std::map<std::string, CloudAchievement> all;
      // The whole set is read, changed in memory and written back. If the read fails, nothing is
      // written, so an unreadable file is not replaced by one holding a single entry.
      status = statusOf(store.readAchievements(all));
      if (status == CloudStatus::Success) {
        // Creates the entry when the id is new. The two operations touch separate fields:
        // incrementing by 2 from 3 steps stores 5 and leaves `unlocked` alone, whatever the count.
        CloudAchievement& a = all[id];
        if (unlock)
          a.unlocked = true;
        else
          a.steps += steps;
        if (!store.writeAchievements(all)) status = CloudStatus::Failed;
      }
    }
    logAnswer(std::string(op) + " " + id + (unlock ? "" : " by " + std::to_string(steps)), status);
    // The callback gets only a bool, so the reason for a failure can be found only in the log line
    // above.
    if (callback) callback(status == CloudStatus::Success);
  });
}

void CloudServices::PostScore(const std::string& board, std::int64_t score, DoneCallback callback) {
  post([this, board, score, callback = std::move(callback)] {
    CloudStatus status = refuse("score").value_or(CloudStatus::Success);
    if (status == CloudStatus::Success && board.empty()) status = CloudStatus::BadInput;
    if (status == CloudStatus::Success) {
      CloudStore store(cloudDir());
      std::map<std::string, std::int64_t> best;
      status = statusOf(store.readScores(best));
      if (status == CloudStatus::Success) {
        auto it = best.find(board);
        // Only a higher score replaces the stored one. Posting 700 over 900 leaves 900 and still
        // answers true; a first score is stored even if it is negative.
        if (it == best.end() || score > it->second) best[board] = score;
        if (!store.writeScores(best)) status = CloudStatus::Failed;
      }
    }
    logAnswer("score " + std::to_string(score) + " on '" + board + "'", status);
    if (callback) callback(status == CloudStatus::Success);
  });
}

bool CloudServices::viewAvailable(const char* view) const {
  // The views run inside the call instead of through the queue, so they make their own checks.
  // cloud.fail has no say here, as it covers requests only.
  if (ProjectSettings::current().getBool("cloud.offline", false)) {
    Log::Warning(std::string("Cloud: the ") + view + " view is not available offline");
    return false;
  }
  if (!signedIn_) {
    Log::Warning(std::string("Cloud: the ") + view + " view needs a signed-in player");
    return false;
  }
  return true;
}

void CloudServices::ShowAchievements() {
  if (!viewAvailable("achievements")) return;
  std::map<std::string, CloudAchievement> all;
  // Stops on damaged or unreadable data, so a failed read is not shown as an empty list.
  if (!viewRead("achievements", CloudStore(cloudDir()).readAchievements(all))) return;
  Log::Info("Cloud: achievements view (" + std::to_string(all.size()) + ")");
  for (const auto& [id, a] : all)
    Log::Info("Cloud:   " + id + ": " + (a.unlocked ? "unlocked" : "locked") + ", " + std::to_string(a.steps) +
              " steps");
}

void CloudServices::ShowLeaderboard(const std::string& board) {
  if (!viewAvailable("leaderboard")) return;
  std::map<std::string, std::int64_t> best;
  if (!viewRead("leaderboard", CloudStore(cloudDir()).readScores(best))) return;
  // Looked up with find, not [], so that a board without an entry reads as "no scores" and not as
  // a best of 0.
  auto it = best.find(board);
  Log::Info("Cloud: leaderboard view '" + board + "': " +
            (it == best.end() ? std::string("no scores") : "best " + std::to_string(it->second)));
}

void CloudServices::ShowAllLeaderboards() {
  if (!viewAvailable("all-leaderboards")) return;
  std::map<std::string, std::int64_t> best;
  if (!viewRead("all-leaderboards", CloudStore(cloudDir()).readScores(best))) return;
  Log::Info("Cloud: all-leaderboards view (" + std::to_string(best.size()) + ")");
  // Boards come out in name order, because the map is sorted by its key.
  for (const auto& [board, score] : best) Log::Info("Cloud:   " + board + ": best " + std::to_string(score));
}

}  // namespace platform
