// The cloud side of the file and cloud manager: sign-in, opening and
// reconciling the cloud save by save time, the first cloud save, the push
// after each commit, deleting, achievements and leaderboards.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/base/StringUtil.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/SaveDataInit.h"
#include "terminal/PauseGameTerminal.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/PlayerStatsManager.h"

namespace game {

using platform::Log;
using platform::base::DateTime;
using platform::base::TimeSpan;
using Display = GameDataScript::ConsoleDisplayType;

namespace {
// Has to stay a part of what MakeDescription writes, down to the space before the equals sign;
// otherwise DescriptionTime rejects this manager's own descriptions and an existing cloud save is
// taken for a new one.
const std::string kDescriptionMark = "Hollow Circuit =";
// Both comparisons against it are strict, so a gap of exactly three seconds still counts as in
// sync.
const TimeSpan kSyncTolerance = TimeSpan::FromHms(0, 0, 3);

bool inBootScene() { return platform::SceneManager::GetActiveSceneIndex() == 0; }

void reportPush(const std::string& message) {
  PlayerStatsManager::ConsoleText(message);
  PauseGameTerminal::ConsoleText(message, Display::SYSTEM);
}

// value × 10^places with the fraction dropped, worked on the value's shortest
// decimal form: 0.29 gives 29, where binary arithmetic gives 28.999... and 28.
template <class F>
std::int64_t DecimalShifted(F value, int places) {
  // NaN and the infinities have no decimal digits to shift, so they count as 0.
  if (!std::isfinite(value)) return 0;
  // Fixed notation can be long: the largest double has 309 digits before the point, and the
  // tiniest ones need over 320 characters. Both fit.
  char buffer[400];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return 0;
  std::string text(buffer, end);
  const bool negative = !text.empty() && text[0] == '-';
  // The sign is set aside so that the steps below see digits only; it comes back in the return
  // value.
  if (negative) text.erase(0, 1);
  const std::size_t dot = text.find('.');
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  // Pads or cuts to exactly `places` digits: with 2 places "5" becomes "50" and "299" becomes
  // "29". The cut is what drops the rest, so the result goes toward zero for negative values too.
  fraction.resize(static_cast<std::size_t>(places), '0');
  std::string digits = text.substr(0, dot) + fraction;
  // For 0.29 with 2 places "029" becomes "29". A string of zeros is erased whole and counts as 0
  // below.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  // Any 18 digits fit in 64 bits, so std::stoll cannot throw; longer numbers saturate at the end
  // of the range their sign points to.
  if (digits.size() > 18) return negative ? INT64_MIN : INT64_MAX;
  std::int64_t magnitude = digits.empty() ? 0 : std::stoll(digits);
  return negative ? -magnitude : magnitude;
}

// Shared between a waiting routine and the callback that answers it. `success` has to be set
// before `done`, since the routine reads it as soon as it sees `done`.
struct Answer {
  bool done = false;
  bool success = false;
};
}  // namespace

// Gives the save time that decides between the cloud and the local game. Callers take an empty
// result to mean that the cloud holds no game of this manager, so the text has to carry the mark
// as well as a readable time.
std::optional<DateTime> GameFileManager::DescriptionTime(const std::string& description) {
  if (description.find(kDescriptionMark) == std::string::npos) return std::nullopt;
  std::vector<std::string> parts = platform::base::Split(description, '=');
  if (parts.size() < 2) return std::nullopt;
  return DateTime::Parse(parts[1]);
}

std::string GameFileManager::MakeDescription(DateTime saveTime) {
  // DescriptionTime has to be able to parse this text again on a later run, so a change of the
  // time format must suit both.
  return "Hollow Circuit = " + GameDataScript::DateTimeToString(saveTime);
}

bool GameFileManager::Authenticated() const { return cloud_ && cloud_->IsAuthenticated(); }

bool GameFileManager::IsConnectedToNet() const {
  return platform::Application::internetReachability() != platform::NetworkReachability::NotReachable;
}

void GameFileManager::SetPlayerName() {
  if (cloud_) GameDataScript::SetSudoUserFromDisplayName(cloud_->UserName());
}

void GameFileManager::Authenticate(std::function<void()> finished) {
  // Being signed in is not enough while the routine runs: the cloud save may still be opening, so
  // such a caller is queued and hears when that is over.
  if (Authenticated() && !authRunning_) {
    if (finished) finished();
    return;
  }
  if (authRunning_) {  // one sign-in at a time; a later caller waits for the same one
    if (finished) pendingFinished_.push_back(std::move(finished));
    return;
  }
  // The flag and the callback are in place before the routine starts, so even a routine that
  // finished without waiting would find them.
  authRunning_ = true;
  if (finished) pendingFinished_.push_back(std::move(finished));
  platform::StartOwnerlessRoutine(AuthenticateRoutine());
}

// Signs in, then opens the cloud save, waiting a frame at a time for each answer. Failure takes
// the same way out as success: the queued callbacks run in both cases and get no result, so a
// caller that needs it asks Authenticated().
platform::Routine GameFileManager::AuthenticateRoutine() {
  SaveDataInit::ConsoleText("\n>>> Connecting to Cloud...\t\t");
  bool signedIn = false;
  if (cloud_) {
    cloud_->Activate();
    // Held by both the routine and the callback, so it lives as long as either needs it. An answer
    // given during the call itself skips the wait.
    auto answer = std::make_shared<Answer>();
    mAuthenticating = true;
    cloud_->Authenticate([this, answer](bool success) {
      mAuthenticating = false;
      answer->success = success;
      answer->done = true;
    });
    while (!answer->done) co_await platform::NextFrame();
    signedIn = answer->success;
  }
  if (!signedIn) {
    Log::Warning("Sign-in to the game services failed");
    SaveDataInit::ConsoleText("[X]");
  } else {
    Log::Info("Signed in to the game services");
    SaveDataInit::ConsoleText("[0]");
    SetPlayerName();
    auto opened = std::make_shared<Answer>();
    // `done` means that the open was answered and handled; a cloud read or a first commit started
    // by OnCloudSaveOpened may still be under way when the queued callbacks run.
    cloud_->Open(GameDataScript::playerDataFileName, [this, opened](CloudStatus status, CloudSavedGame game) {
      OnCloudSaveOpened(status, game);
      opened->done = true;
    });
    while (!opened->done) co_await platform::NextFrame();
  }
  // Cleared before the callbacks run, so one that calls Authenticate again is served afresh
  // instead of joining a sign-in that is over.
  authRunning_ = false;
  std::vector<std::function<void()>> finished;
  // The list is swapped out first, so a callback that queues another does not change the vector
  // being walked.
  finished.swap(pendingFinished_);
  for (auto& f : finished) f();
}

// Picks the newer game by save time. A failed open leaves reconciled_ false, which lets the first
// later push look at the cloud copy before it overwrites anything.
void GameFileManager::OnCloudSaveOpened(CloudStatus status, const CloudSavedGame& game) {
  if (status != CloudStatus::Success) {
    // Nothing is created here; the line says so instead of claiming success.
    SaveDataInit::ConsoleText("[X]");
    SaveDataInit::ConsoleText("\n>>> Creating Cloud Save...\t\t[X]");
    return;
  }
  std::optional<DateTime> cloudTime = DescriptionTime(game.description);
  if (!cloudTime) {
    // Without a valid description there is no cloud game to compare with, so the comparison counts
    // as done.
    reconciled_ = true;
    StartNewGame();
    return;
  }
  DateTime localTime = GameDataScript::GetSavedTimeStamp();
  Log::Info(">>> Compare Time Stamps " + cloudTime->ToString() + " " + localTime.ToString());
  // Positive when the cloud is newer. Cloud 10:00:05 against local 10:00:00 gives 5 seconds and
  // loads the cloud; the reverse gives -5 and loads the file; 10:00:02 against 10:00:00 loads
  // neither.
  TimeSpan cloudAhead = *cloudTime - localTime;
  if (cloudAhead > kSyncTolerance) {
    // reconciled_ is not set here: LoadGameCloudData sets it once the data has really been loaded.
    LoadGameCloudData(game);
  } else if (-cloudAhead > kSyncTolerance) {
    reconciled_ = true;
    // Does nothing when the file was already loaded, so the store then stays as it is.
    LoadGameFromFile();
    PlayGameTerminal::ConsoleText("Local data loaded", Display::SYSTEM);
    SaveDataInit::ConsoleText("\n>>> Local data loaded");
  } else {
    reconciled_ = true;
    PlayGameTerminal::ConsoleText("Local-Cloud data sync", Display::SYSTEM);
    SaveDataInit::ConsoleText("\n>>> Local-Cloud data sync");
  }
  hasSaveGame = true;
}

// The creating line waits for the commit's answer and shows its mark; the game scene
// follows it (the boot scene's fallback timer bounds the wait).
void GameFileManager::StartNewGame() {
  SaveDataInit::ConsoleText("[X]");
  GameDataScript::SavePlayerDataCommit([](bool pushed) {
    SaveDataInit::ConsoleText(pushed ? "\n>>> Creating Cloud Save...\t\t[0]" : "\n>>> Creating Cloud Save...\t\t[X]");
    if (inBootScene()) SaveDataInit::ConsoleText("Load Main Scene");
  });
}

// The "loaded" lines wait for the read and the decryption, so a read that
// fails, or data that does not open with this pass phrase, claims nothing.
void GameFileManager::LoadGameCloudData(const CloudSavedGame& game, std::function<void(bool)> read) {
  if (!cloud_) return;
  cloud_->Read(game, [this, read](CloudStatus status, std::vector<std::uint8_t> data) {
    if (status != CloudStatus::Success) {
      Log::Warning(">>> The cloud save could not be read");
      if (read) read(false);
      return;
    }
    // LoadGameFromData refuses to replace a loaded store, so the flag has to be cleared for the
    // cloud game to get in.
    isFileLoaded = false;
    if (!LoadGameFromData(data)) {
      // Another pass phrase or damage: the store and the local files stay as
      // they are, and this run's pushes leave the cloud copy alone.
      cloudUnreadable_ = true;
      Log::Warning(">>> Corrupt Cloud Save: it does not open with this pass phrase; it is kept as it is");
      PlayGameTerminal::ConsoleText("Corrupt Cloud Save, Kept...", Display::SYSTEM);
      SaveDataInit::ConsoleText("\n>>> Corrupt Cloud Save, Kept...");
      if (read) read(false);
      return;
    }
    // Brings the local save file in line with the store; the good save it replaces moves on to
    // backup 1.
    SaveGameToLocalFile();
    reconciled_ = true;
    PlayGameTerminal::ConsoleText("Cloud data loaded", Display::SYSTEM);
    SaveDataInit::ConsoleText("\n>>> Cloud data loaded");
    if (read) read(true);
    if (inBootScene()) SaveDataInit::ConsoleText("Load Main Scene");
  });
}

std::vector<std::uint8_t> GameFileManager::GetEncryptedSaveDataBye() const {
  std::optional<std::string> text = GetEncryptedSaveData();
  // An empty vector stands for a failed encryption; Push tests for it and commits nothing.
  return text ? GameDataScript::GetByteArray(*text) : std::vector<std::uint8_t>();
}

void GameFileManager::OpenSavedGameForWritting(const std::string& filename, std::function<void(bool)> pushed) {
  auto answer = [pushed](bool ok) {
    if (pushed) pushed(ok);
  };
  if (!Authenticated()) {
    // Tells how the latest local write went, so the line does not claim a saved game when neither
    // side has one.
    PlayerStatsManager::ConsoleText(lastSaveWritten_ ? "Game Saved,\n Cloud Save Fail, Not Logged in."
                                                     : "Game Save Failed,\n Cloud Save Fail, Not Logged in.");
    return answer(false);
  }
  // A failed local write does not stop the push: the data comes from the store, not from the save
  // file.
  if (!lastSaveWritten_) PlayerStatsManager::ConsoleText("Game Save Failed");
  // Once set, this holds for the life of the manager; only a fresh one tries the cloud copy again.
  if (cloudUnreadable_) {
    Log::Warning(">>> Cloud save not overwritten: it holds a game that does not open with this pass phrase");
    reportPush("Cloud Sync Fail, Cloud Save Kept");
    return answer(false);
  }
  // A store that was never loaded in this run (a first boot whose cloud open
  // failed) must not overwrite a cloud copy it has not seen: the first push
  // that finds one loads it instead. Any other push commits.
  cloud_->Open(filename, [this, answer](CloudStatus status, CloudSavedGame game) {
    if (status != CloudStatus::Success) {
      reportPush("Cloud Sync Fail");
      return answer(false);
    }
    // All three must hold. After a first boot with a failed open both flags are false, so a
    // description with a valid time leads to a load. Had a local save been loaded, storeLoaded_
    // would be true and the push would commit.
    if (!reconciled_ && !storeLoaded_ && DescriptionTime(game.description)) {
      Log::Warning(">>> The cloud save holds a game this run has not loaded; it is loaded instead of overwritten");
      LoadGameCloudData(game, [answer](bool read) {
        reportPush(read ? "Cloud data loaded" : "Cloud Sync Fail");
        // False even after a good read, because the caller asks whether its commit was taken, and
        // none was made.
        answer(false);
      });
      return;
    }
    // Set before the commit is answered, so a failed commit does not bring the check above back.
    reconciled_ = true;
    Push(game, answer);
  });
}

void GameFileManager::Push(const CloudSavedGame& game, std::function<void(bool)> pushed) {
  // Encrypted only now, after the open was answered, so it holds the store as it is at this moment
  // and not as it was when the push was asked for.
  std::vector<std::uint8_t> data = GetEncryptedSaveDataBye();
  if (data.empty()) {
    reportPush("Cloud Sync Fail");
    return pushed(false);
  }
  SaveGameToCLoud(game, std::move(data), [this, pushed](bool written) {
    // A commit can succeed without a network; it is then reported as cached, not as synced.
    if (!written) reportPush("Cloud Sync Fail");
    else reportPush(IsConnectedToNet() ? "Cloud Synced" : "Cloud Save Cached");
    pushed(written);
  });
}

void GameFileManager::SaveGameToCLoud(const CloudSavedGame& game, std::vector<std::uint8_t> savedData,
                                      std::function<void(bool)> written) {
  if (!cloud_) return;
  // The save time put in the description is what OnCloudSaveOpened compares with the local one on
  // a later run.
  cloud_->Commit(game, MakeDescription(GameDataScript::saveTime), GameDataScript::GetSavedTotalPlaytime(),
                 std::move(savedData), [written](CloudStatus status, CloudSavedGame) {
                   bool ok = status == CloudStatus::Success;
                   if (ok) Log::Info("Cloud OnSavedGameWritten!");
                   else Log::Error("Cloud OnSavedGameWritten ERROR!");
                   if (written) written(ok);
                 });
}

// Opens first because the delete needs the opened game's handle. The local save and its backups
// are not touched.
void GameFileManager::DeleteGameData(const std::string& filename) {
  if (!Authenticated()) return;
  cloud_->Open(filename, [this](CloudStatus status, CloudSavedGame game) {
    if (status == CloudStatus::Success) {
      cloud_->Delete(game);
      Log::Info("Cloud DeleteSavedGame!");
      PlayerStatsManager::ConsoleText("Cloud Save Deleted!");
    } else {
      Log::Error("Cloud DeleteSavedGame ERROR!");
      PlayerStatsManager::ConsoleText("Cloud Save Delete Fail!");
    }
  });
}

void GameFileManager::ShowAllLeaderboardUI() {
  if (Authenticated()) cloud_->ShowAllLeaderboards();
}
void GameFileManager::ShowLeaderboardUI() {
  if (Authenticated()) cloud_->ShowLeaderboard();
}
void GameFileManager::ShowAchievementsUI() {
  if (Authenticated()) cloud_->ShowAchievements();
}

// Reports each id once per manager. A call while signed out is dropped without being recorded, so
// a later call can still report it.
void GameFileManager::UnlockAchievement(const std::string& achId) {
  if (!Authenticated() || mUnlockedAchievements.count(achId)) return;
  cloud_->ReportProgress(achId, 100.0);
  mUnlockedAchievements[achId] = true;
}

// A new id starts at 0 and steps add up: 3 and then 2 go out as a single increment of 5.
void GameFileManager::IncrementAchievement(const std::string& achId, int steps) { mPendingIncrements[achId] += steps; }

void GameFileManager::FlushAchievements() {
  // While signed out the collected steps stay in the map for a later flush.
  if (!Authenticated()) return;
  for (const auto& [id, steps] : mPendingIncrements) cloud_->IncrementAchievement(id, steps);
  mPendingIncrements.clear();
}

void GameFileManager::PostToLeaderboardHighJump(const std::string& leaderboardID, float jumpHeight) {
  // The float is passed on as a float: 1.15f has the shortest form "1.15" and gives 115, while
  // widened to double first it would read 1.1499999... and give 114.
  std::int64_t score = DecimalShifted(jumpHeight, 2);
  if (Authenticated()) cloud_->ReportScore(score, leaderboardID);
  else
    Log::Warning("Not reporting scoreLong, auth = False scoreLong" + std::to_string(score) + " <= " +
                 std::to_string(mHighestPostedScore));
}

void GameFileManager::PostToLeaderboard(const std::string& leaderboardID, int scoreTime) {
  if (Authenticated()) cloud_->ReportScore(scoreTime, leaderboardID);
  else
    Log::Warning("Not reporting score, auth = False scoreTime" + std::to_string(scoreTime) + " <= " +
                 std::to_string(mHighestPostedScore));
}

void GameFileManager::PostToLeaderboard(const std::string& /*chapterString*/, double totalTime) {
  // Three places turn 12.3456 into 12345. The clamp keeps the cast in range: 3000000.0 would be
  // 3000000000 and becomes INT_MAX.
  auto score = static_cast<int>(std::clamp<std::int64_t>(DecimalShifted(totalTime, 3), INT_MIN, INT_MAX));
  if (Authenticated()) cloud_->ReportScore(score, "");
  else
    Log::Warning("Not reporting score, auth = False scoreTime" + std::to_string(score) + " <= " +
                 std::to_string(mHighestPostedScore));
}

}  // namespace game
