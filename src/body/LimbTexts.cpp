// Text forms of limb slots, part IDs, limb lists and life lists.
#include "body/LimbTexts.h"

#include <charconv>
#include <vector>

namespace game {

namespace {
// The index in both tables is the slot number, so they must keep the same order. The searches
// below return the first entry that matches.
constexpr const char* kSuffixes[kLimbSlots] = {"-head", "-torso", "-armL", "-armR", "-legL", "-legR"};
constexpr const char* kHitWords[kLimbSlots] = {"Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"};

// Keeps empty items so that positions still match slots: "a,,b" gives "a", "" and "b". Even an
// empty text gives one item.
std::vector<std::string> splitComma(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(',', start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}
}  // namespace

std::string LimbSuffix(int slot) {
  if (slot < 0 || slot >= kLimbSlots) return {};
  return kSuffixes[slot];
}

int LimbSlotOf(const std::string& partID) {
  for (int s = 0; s < kLimbSlots; ++s)
    if (partID.find(kSuffixes[s]) != std::string::npos) return s;
  return 0;
}

// With no "-" the search gives npos, and the whole ID is returned.
std::string LimbModelOf(const std::string& partID) { return partID.substr(0, partID.find('-')); }

std::string LimbTypePartID(const std::string& objectType) {
  size_t sp = objectType.find(' ');
  if (sp == std::string::npos) return {};
  std::string rest = objectType.substr(sp + 1);
  // Drops whatever follows the second word; with no further space, npos keeps the rest whole.
  return rest.substr(0, rest.find(' '));
}

std::optional<int> HitSlotOfName(const std::string& objectName) {
  for (int s = 0; s < kLimbSlots; ++s)
    if (objectName.find(kHitWords[s]) != std::string::npos) return s;
  return std::nullopt;
}

std::string LimbListText(const LimbList& parts) {
  std::string out;
  for (int s = 0; s < kLimbSlots; ++s) out += (s ? "," : "") + parts[s];
  return out;
}

// Empty entries also become kNoLimb: "A,,B" reads as A, None, B and three more None.
LimbList ParseLimbList(const std::string& text) {
  LimbList out;
  out.fill(kNoLimb);
  std::vector<std::string> items = splitComma(text);
  for (size_t s = 0; s < items.size() && s < out.size(); ++s)
    if (!items[s].empty()) out[s] = items[s];
  return out;
}

std::string LifeListText(const LifeList& lives) {
  std::string out;
  for (int s = 0; s < kLimbSlots; ++s) out += (s ? "," : "") + std::to_string(lives[s]);
  return out;
}

LifeList ParseLifeList(const std::string& text) {
  LifeList out{};
  std::vector<std::string> items = splitComma(text);
  for (size_t s = 0; s < items.size() && s < out.size(); ++s) {
    std::string it = items[s];
    // Blanks around a number are allowed, as the store's own reader does.
    size_t b = it.find_first_not_of(" \t"), e = it.find_last_not_of(" \t");
    // An entry of blanks only becomes empty, which from_chars rejects, so its slot stays 0.
    it = b == std::string::npos ? std::string() : it.substr(b, e - b + 1);
    int v = 0;
    auto [ptr, ec] = std::from_chars(it.data(), it.data() + it.size(), v);
    // The number must fill the whole entry and fit an int. "-3" is read, while "12x", "+5" and an
    // overflowing value leave the slot at 0.
    if (ec == std::errc() && ptr == it.data() + it.size()) out[s] = v;
  }
  return out;
}

}  // namespace game
