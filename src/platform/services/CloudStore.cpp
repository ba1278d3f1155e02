// Reading and writing the cloud account folder; every file is checked before use.
#include "platform/services/CloudStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include "platform/base/Crypto.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Keeps each saved game as a metadata file and a data file named after its hash, plus two JSON
// maps for achievements and scores, all below root_. A reader parses into a local value, checks
// it, and fills the caller's output only when everything holds, so a failed read leaves that
// output as it was. The record from readRecord is what readData needs to find and verify the
// bytes. Nothing is cached: root_ is the only state, and a later call sees just what the disk
// holds. Names are joined into paths as they are, so callers pass only names that ValidName
// accepts.
constexpr const char* kMeta = "meta.json";
constexpr const char* kConflict = "conflict";
constexpr std::size_t kDataNameLength = 5 + 16;  // "data-" and 16 hex digits

// True for an empty string too, so each caller also checks the length.
bool isLowerHex(const std::string& s) {
  return s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Besides the form, this keeps a name read from metadata inside its folder: with only hex digits
// after the prefix, it can hold no slash or dot. removeUnusedData relies on the same test to tell
// data files from everything else.
bool validDataName(const std::string& name) {
  return name.size() == kDataNameLength && name.rfind("data-", 0) == 0 && isLowerHex(name.substr(5));
}

// Invalid UTF-8 in a description is replaced with the Unicode replacement character; the default
// handler would throw instead.
std::string dump(const json& doc) {
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Reads a JSON file: Missing, Corrupt (not JSON) or Ok.
StoreResult readJson(const std::string& path, json& out) {
  // Tested first because ReadAllText logs an error for a missing file, while here a missing file
  // is an ordinary answer.
  if (!File::Exists(path)) return StoreResult::Missing;
  auto text = File::ReadAllText(path);
  if (!text) return StoreResult::IoError;
  // The last argument turns parse exceptions off; bad text gives a discarded value, which becomes
  // Corrupt.
  out = json::parse(*text, nullptr, false);
  return out.is_discarded() ? StoreResult::Corrupt : StoreResult::Ok;
}

StoreResult readMeta(const std::string& path, CloudRecord& out) {
  json doc;
  StoreResult r = readJson(path, doc);
  if (r != StoreResult::Ok) return r;
  // Accepts integers as well as fractions, but not a missing key, another type or a value that is
  // not finite.
  auto number = [&](const char* key, double& v) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number()) return false;
    v = it->get<double>();
    return std::isfinite(v);
  };
  CloudRecord rec;
  // The order matters: each contains() runs before the operator[] on the same key, which would
  // otherwise insert a null, or throw when the document is not an object. The size must be written
  // as a non-negative integer, so -1 and 10.0 are both Corrupt.
  if (!doc.is_object() || !doc.contains("description") || !doc["description"].is_string() ||
      !number("playedTime", rec.playedSeconds) || rec.playedSeconds < 0 ||
      !number("modifiedTime", rec.modifiedUnixSeconds) || !doc.contains("data") ||
      !doc["data"].is_string() || !doc.contains("size") || !doc["size"].is_number_unsigned() ||
      !doc.contains("sha256") || !doc["sha256"].is_string())
    return StoreResult::Corrupt;
  rec.description = doc["description"].get<std::string>();
  rec.dataFile = doc["data"].get<std::string>();
  rec.size = doc["size"].get<std::uint64_t>();
  rec.sha256 = doc["sha256"].get<std::string>();
  // Checked before the record is handed out, since readData and promoteConflict build paths from
  // dataFile.
  if (!validDataName(rec.dataFile) || rec.sha256.size() != 64 || !isLowerHex(rec.sha256))
    return StoreResult::Corrupt;
  out = std::move(rec);
  return StoreResult::Ok;
}

bool writeMeta(const std::string& path, const CloudRecord& rec) {
  // A list made up of key and value pairs becomes a JSON object. The keys and types must match
  // what readMeta demands, or a record just written would read back as Corrupt.
  json doc = {{"description", rec.description}, {"playedTime", rec.playedSeconds},
              {"modifiedTime", rec.modifiedUnixSeconds}, {"data", rec.dataFile},
              {"size", rec.size}, {"sha256", rec.sha256}};
  return File::WriteAllText(path, dump(doc));
}

}  // namespace

// Without a slash or a leading dot, a name can be neither a path of several parts nor "." or "..",
// so it stays one folder below saves.
bool CloudStore::ValidName(const std::string& name) {
  return !name.empty() && name.size() <= 100 && name[0] != '.' &&
         name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
             std::string::npos;
}

std::string CloudStore::recordDir(const std::string& name) const { return root_ + "/saves/" + name; }

bool CloudStore::ensureFolder(const std::string& dir) const {
  std::error_code ec;
  // The return value is false for a folder that already exists, so only ec tells failure.
  fs::create_directories(dir, ec);
  if (ec) Log::Error("Cannot create the cloud folder " + dir + ": " + ec.message());
  return !ec;
}

void CloudStore::removeUnusedData(const std::string& dir, const std::string& keep) const {
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // Only names of the data form are deleted, which leaves meta.json and the conflict folder
    // alone. A failed delete is not reported to the caller, because a spare data file does not
    // affect the record.
    if (file != keep && validDataName(file)) File::Delete(it->path().string());
  }
}

StoreResult CloudStore::readRecord(const std::string& name, CloudRecord& out) const {
  return readMeta(recordDir(name) + "/" + kMeta, out);
}

// The data file named in this record lies in the conflict folder, beside its metadata.
StoreResult CloudStore::readConflict(const std::string& name, CloudRecord& out) const {
  return readMeta(recordDir(name) + "/" + kConflict + "/" + kMeta, out);
}

StoreResult CloudStore::readData(const std::string& name, const CloudRecord& record,
                                 std::string& bytes) const {
  const std::string path = recordDir(name) + "/" + record.dataFile;
  // Corrupt rather than Missing: the metadata was read and names this file, so its absence means a
  // broken record.
  if (!File::Exists(path)) return StoreResult::Corrupt;
  auto text = File::ReadAllText(path);
  if (!text) return StoreResult::IoError;
  // The size is compared first, so a truncated file is rejected without hashing it.
  if (text->size() != record.size || base::Sha256Hex(*text) != record.sha256) return StoreResult::Corrupt;
  bytes = std::move(*text);
  return StoreResult::Ok;
}

bool CloudStore::writeRecord(const std::string& name, CloudRecord& record, const std::string& bytes) {
  const std::string dir = recordDir(name);
  record.sha256 = base::Sha256Hex(bytes);
  if (record.sha256.empty()) {
    Log::Error("Cannot hash the saved game " + name);
    return false;
  }
  // Sixteen digits after the five of "data-" give the 21 characters validDataName expects.
  // Different bytes normally get a different name, so the file that the current metadata names
  // stays untouched until the new metadata is in place.
  record.dataFile = "data-" + record.sha256.substr(0, 16);
  record.size = bytes.size();
  if (!ensureFolder(dir) || !File::WriteAllText(dir + "/" + record.dataFile, bytes) ||
      !writeMeta(dir + "/" + kMeta, record))
    return false;
  // Runs only after the new metadata is written; earlier, it would delete the file the old
  // metadata still names.
  removeUnusedData(dir, record.dataFile);
  return true;
}

bool CloudStore::promoteConflict(const std::string& name) {
  const std::string dir = recordDir(name);
  const std::string conflictDir = dir + "/" + kConflict;
  CloudRecord rec;
  if (readConflict(name, rec) != StoreResult::Ok) return false;
  // Same order as writeRecord: data, then metadata, then cleanup. The conflict copy is dropped
  // last, so a failure before that leaves it in place and the call can be repeated.
  if (!File::Copy(conflictDir + "/" + rec.dataFile, dir + "/" + rec.dataFile, true) ||
      !writeMeta(dir + "/" + kMeta, rec))
    return false;
  removeUnusedData(dir, rec.dataFile);
  return dropConflict(name);
}

bool CloudStore::dropConflict(const std::string& name) {
  const std::string conflictDir = recordDir(name) + "/" + kConflict;
  // Once the metadata is gone readConflict answers Missing, so the result does not depend on
  // whether the rest of the folder can be removed. A conflict that does not exist also counts as
  // dropped.
  if (!File::Delete(conflictDir + "/" + kMeta)) return false;
  std::error_code ec;
  fs::remove_all(conflictDir, ec);
  return true;
}

bool CloudStore::removeRecord(const std::string& name) {
  const std::string dir = recordDir(name);
  // The metadata goes first: a delete cut short leaves no record, not a broken one.
  if (!File::Delete(dir + "/" + kMeta)) return false;
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (ec) Log::Warning("Cloud folder " + dir + " not fully removed: " + ec.message());
  return true;
}

bool CloudStore::setAside(const std::string& name, bool conflictOnly) {
  // With conflictOnly just the conflict subfolder moves and the account copy stays; otherwise the
  // whole record folder moves, conflict included.
  const std::string from = recordDir(name) + (conflictOnly ? std::string("/") + kConflict : "");
  const std::string damaged = root_ + "/damaged";
  if (!ensureFolder(damaged)) return false;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
  std::string target = damaged + "/" + name + (conflictOnly ? "-conflict-" : "-") + std::to_string(seconds);
  std::error_code ec;
  // Two moves of one name within a second would collide. With the name "slot1" and the time 1000,
  // the first becomes slot1-1000, the next slot1-1000-2, then slot1-1000-3. symlink_status makes a
  // dangling link count as taken.
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
    target = damaged + "/" + name + (conflictOnly ? "-conflict-" : "-") + std::to_string(seconds) + "-" + std::to_string(n);
  fs::rename(from, target, ec);
  if (ec) {
    Log::Error("Cloud: cannot set the damaged record " + from + " aside: " + ec.message());
    return false;
  }
  Log::Warning("Cloud: the record " + name + (conflictOnly ? " (conflict copy)" : "") +
               " does not check out; kept as " + target);
  // The oldest go first; the names end in their time.
  std::vector<std::pair<fs::file_time_type, fs::path>> kept;
  for (auto it = fs::directory_iterator(damaged, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code timeError;
    kept.emplace_back(fs::last_write_time(it->path(), timeError), it->path());
  }
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // The sort puts the latest modification time first, so with ten entries those at index 8 and 9
  // are removed. A failure here does not change the result, as the record has already been moved.
  for (std::size_t i = kKeptDamaged; i < kept.size(); ++i) fs::remove_all(kept[i].second, ec);
  return true;
}

StoreResult CloudStore::readAchievements(std::map<std::string, CloudAchievement>& out) const {
  json doc;
  StoreResult r = readJson(root_ + "/achievements.json", doc);
  if (r != StoreResult::Ok) return r;
  if (!doc.is_object()) return StoreResult::Corrupt;
  std::map<std::string, CloudAchievement> all;
  for (auto& [id, v] : doc.items()) {
    // One bad entry rejects the whole file, so callers never get a partial map. Steps must be an
    // integer: 3.0 is refused.
    if (!v.is_object() || !v.contains("unlocked") || !v["unlocked"].is_boolean() ||
        !v.contains("steps") || !v["steps"].is_number_integer())
      return StoreResult::Corrupt;
    all[id] = {v["unlocked"].get<bool>(), v["steps"].get<std::int64_t>()};
  }
  out = std::move(all);
  return StoreResult::Ok;
}

bool CloudStore::writeAchievements(const std::map<std::string, CloudAchievement>& all) {
  // Starts as an object so that an empty map is written as {}; a default json value would be
  // written as null, which readAchievements calls Corrupt.
  json doc = json::object();
  for (const auto& [id, a] : all) doc[id] = {{"unlocked", a.unlocked}, {"steps", a.steps}};
  return ensureFolder(root_) && File::WriteAllText(root_ + "/achievements.json", dump(doc));
}

StoreResult CloudStore::readScores(std::map<std::string, std::int64_t>& out) const {
  json doc;
  StoreResult r = readJson(root_ + "/leaderboards.json", doc);
  if (r != StoreResult::Ok) return r;
  if (!doc.is_object()) return StoreResult::Corrupt;
  std::map<std::string, std::int64_t> all;
  for (auto& [board, v] : doc.items()) {
    // As with achievements, a single value that is not an integer makes the whole file Corrupt.
    if (!v.is_number_integer()) return StoreResult::Corrupt;
    all[board] = v.get<std::int64_t>();
  }
  out = std::move(all);
  return StoreResult::Ok;
}

bool CloudStore::writeScores(const std::map<std::string, std::int64_t>& all) {
  // An explicit object for the same reason as in writeAchievements: no scores must still read back
  // as Ok.
  json doc = json::object();
  for (const auto& [board, score] : all) doc[board] = score;
  return ensureFolder(root_) && File::WriteAllText(root_ + "/leaderboards.json", dump(doc));
}

}  // namespace platform
