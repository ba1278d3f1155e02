/*
 * Keeps entries in insertion order in saveItems_, with firstIndex_ mapping each key to the
 * position of its first entry. Removal only sets a flag and single entries are not erased, so
 * stored positions stay valid until LoadFileData clears both containers together. GetAllDataString
 * writes the live entries as text, which the list and byte forms reuse and LoadFileData parses
 * back.
 */
#include "state/PlayerData.h"

#include "platform/base/StringUtil.h"

namespace game {

std::string SaveItem::ToString() const {
  return "UID: " + std::to_string(UID) + "   Key: " + SaveKey + "   Data: " + SaveData;
}

// Also returns removed entries, so callers must check Removed. The pointer is good only until
// saveItems_ next grows or is reloaded.
const SaveItem* PlayerData::find(const std::string& key) const {
  auto it = firstIndex_.find(key);
  return it == firstIndex_.end() ? nullptr : &saveItems_[it->second];
}

// Saving to a removed key revives it at its old position. Keys and data must not contain either
// separator, since the text form has no escaping: data "a|b" would reload as "a".
void PlayerData::SaveString(const std::string& saveKey, const std::string& data) {
  auto it = firstIndex_.find(saveKey);
  if (it != firstIndex_.end()) {
    SaveItem& item = saveItems_[it->second];
    item.SaveData = data;
    item.Removed = false;
    return;
  }
  // The size before the push is the new entry's position: with three entries stored, the new one
  // gets index 3.
  firstIndex_.emplace(saveKey, saveItems_.size());
  saveItems_.push_back(SaveItem{saveKey, data});
}

std::string PlayerData::GetString(const std::string& saveKey) const { return GetString(saveKey, ""); }

std::string PlayerData::GetString(const std::string& saveKey, const std::string& defaultString) const {
  const SaveItem* item = find(saveKey);
  return item && !item->Removed ? item->SaveData : defaultString;
}

bool PlayerData::RemoveString(const std::string& saveKey) {
  auto it = firstIndex_.find(saveKey);
  if (it == firstIndex_.end()) return false;
  saveItems_[it->second].Removed = true;
  return true;
}

std::string PlayerData::GetAllDataString() const {
  std::size_t size = 0;
  // The extra 2 covers both separators: key "hp" with data "10" takes 2 + 2 + 2 = 6 characters.
  for (const SaveItem& item : saveItems_)
    if (!item.Removed) size += item.SaveKey.size() + item.SaveData.size() + 2;
  std::string text;
  text.reserve(size);
  for (const SaveItem& item : saveItems_) {
    if (item.Removed) continue;
    text += item.SaveKey;
    text += keySeparator;
    text += item.SaveData;
    text += dataSeparator;
  }
  while (!text.empty() && text.back() == dataSeparator) text.pop_back();
  return text;
}

std::vector<std::string> PlayerData::GetAllDataStrList() const {
  return platform::base::Split(GetAllDataString(), dataSeparator);
}

std::vector<std::uint8_t> PlayerData::GetAllDataByte() const {
  std::string text = GetAllDataString();
  return {text.begin(), text.end()};
}

// The view must not point into this store's own strings, because they are cleared before it is
// read.
void PlayerData::LoadFileData(std::string_view fileData) {
  saveItems_.clear();
  firstIndex_.clear();
  if (fileData.empty()) return;
  std::size_t start = 0;
  while (start <= fileData.size()) {
    std::size_t end = fileData.find(dataSeparator, start);
    if (end == std::string_view::npos) end = fileData.size();
    std::string_view line = fileData.substr(start, end - start);
    std::size_t bar = line.find(keySeparator);
    if (bar != std::string_view::npos) {
      std::string_view value = line.substr(bar + 1);
      value = value.substr(0, value.find(keySeparator));  // later parts are dropped
      std::string key(line.substr(0, bar));
      firstIndex_.emplace(key, saveItems_.size());  // keeps the first entry of a repeated key
      saveItems_.push_back(SaveItem{std::move(key), std::string(value)});
    }
    // Steps past the separator. For "a|1\nb|2" the lines start at 0 and 4, then start becomes 8,
    // beyond the size of 7, and the loop ends.
    start = end + 1;
  }
}

}  // namespace game
