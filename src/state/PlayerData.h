// The save store: an ordered list of key/value entries with soft delete, and
// its one-text form (one "key|value" line per live entry). Lookups go through
// an index of each key's first entry, so they cost the same on any store size.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

struct SaveItem {
  std::string SaveKey;
  std::string SaveData;
  bool Removed = false;
  int UID = 0;  // never assigned; kept for the record's equality

  bool operator==(const SaveItem&) const = default;
  std::string ToString() const;  // for log lines
};

class PlayerData {
 public:
  static constexpr char keySeparator = '|';
  static constexpr char dataSeparator = '\n';

  void SaveString(const std::string& saveKey, const std::string& data);
  std::string GetString(const std::string& saveKey) const;
  std::string GetString(const std::string& saveKey, const std::string& defaultString) const;
  // True when an entry with the key exists, removed or not.
  bool RemoveString(const std::string& saveKey);
  int GetLength() const { return static_cast<int>(saveItems_.size()); }

  std::string GetAllDataString() const;
  std::vector<std::string> GetAllDataStrList() const;
  std::vector<std::uint8_t> GetAllDataByte() const;
  // Replaces every entry by those of a store text. Lines without "|" cannot
  // come from the writer; they are skipped so a damaged file still loads.
  void LoadFileData(std::string_view fileData);

  const std::vector<SaveItem>& saveItems() const { return saveItems_; }

 private:
  const SaveItem* find(const std::string& key) const;

  std::vector<SaveItem> saveItems_;
  std::unordered_map<std::string, std::size_t> firstIndex_;  // key -> first entry with it
};

}  // namespace game
