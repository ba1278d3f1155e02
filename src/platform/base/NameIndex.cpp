/*
 * Keeps names and their values in two parallel lists in the order added, and finds them through a
 * separate table of slots probed one after another. Adding rejects duplicates by searching first,
 * enlarges the table if needed, then takes the first empty slot. Names are never removed, so an
 * empty slot ends a search.
 */
#include "platform/base/NameIndex.h"

#include <cstring>

namespace platform::base {

// Eight bytes at a time; names here are short, so one or two rounds.
uint64_t NameIndex::hash(std::string_view name) {
  const char* p = name.data();
  size_t n = name.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  uint64_t w = 0;
  // The last 0 to 7 bytes are copied into a zeroed word, so nothing past the name is read.
  std::memcpy(&w, p, n);
  h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

int NameIndex::find(std::string_view name) const {
  if (slots_.empty()) return -1;
  const uint64_t h = hash(name);
  const uint32_t tag = static_cast<uint32_t>(h >> 32);
  const size_t mask = slots_.size() - 1;
  // This ends because at least half of the slots are empty.
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.entry < 0) return -1;
    if (s.tag == tag && names_[static_cast<size_t>(s.entry)] == name) return values_[static_cast<size_t>(s.entry)];
  }
}

bool NameIndex::add(std::string_view name, int value) {
  if (value < 0 || find(name) >= 0) return false;
  // Counts the new name too: the ninth needs 18 slots, so 16 become 32.
  if ((names_.size() + 1) * 2 > slots_.size()) grow();
  names_.emplace_back(name);
  values_.push_back(value);
  const uint64_t h = hash(name);
  const size_t mask = slots_.size() - 1;
  size_t i = h & mask;
  while (slots_[i].entry >= 0) i = (i + 1) & mask;
  slots_[i] = {static_cast<uint32_t>(h >> 32), static_cast<int32_t>(names_.size() - 1)};
  return true;
}

void NameIndex::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.entry < 0) continue;
    size_t i = hash(names_[static_cast<size_t>(s.entry)]) & mask;
    while (slots_[i].entry >= 0) i = (i + 1) & mask;
    // The tag depends only on the name, so the slot moves unchanged.
    slots_[i] = s;
  }
}

}  // namespace platform::base
