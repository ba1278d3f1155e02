// WeaponsAmmo: counts by ammo code. Counts arrive from save text, so every
// quantity is clamped: a ledger never holds less than 0 or more than capacity.
#include "weapons/WeaponsAmmo.h"

#include <algorithm>
#include <cstdint>
#include "platform/base/NumberText.h"
#include "platform/core/Fields.h"

namespace game {

// The table is a function-local static, built on the first call, so a ledger constructed during
// static initialisation, whose allAmmoTypes initialiser calls this, still finds it ready.
const std::array<std::string, WeaponsAmmo::kCodeCount>& WeaponsAmmo::Codes() {
  static const std::array<std::string, kCodeCount> codes{"762M", "556M", "50BX", "22E", "9MM", "357M", "PlasmaPack"};
  return codes;
}

int WeaponsAmmo::CodeIndex(std::string_view code) {
  const auto& codes = Codes();
  for (int i = 0; i < kCodeCount; ++i)
    if (codes[i] == code) return i;
  return -1;
}

int* WeaponsAmmo::count(int i) {
  // The pointers must stand in the order of Codes(), because CodeIndex's position picks one here.
  // Two swapped entries would still compile and would book one ammo code's rounds under another.
  int* counts[kCodeCount] = {&ammo_762M, &ammo_556M, &ammo_50BX, &ammo_22E, &ammo_9MM, &ammo_357M, &ammo_PlasmaPack};
  // An index out of range gives null, so callers can pass CodeIndex's -1 straight in and test only
  // the pointer.
  return i < 0 || i >= kCodeCount ? nullptr : counts[i];
}

int* WeaponsAmmo::capacity(int i) {
  int* caps[kCodeCount] = {&max_ammo_762M, &max_ammo_556M, &max_ammo_50BX,      &max_ammo_22E,
                           &max_ammo_9MM,  &max_ammo_357M, &max_ammo_PlasmaPack};
  return i < 0 || i >= kCodeCount ? nullptr : caps[i];
}

// Writes the capacities only; the counts are left as they are.
void WeaponsAmmo::SetMaxCapacity(const Table& capacities) {
  for (int i = 0; i < kCodeCount; ++i) *capacity(i) = capacities[i];
}

void WeaponsAmmo::SetMaxCapacityLevel(int level) {
  static constexpr Table kLevels[] = {
      {340, 370, 20, 230, 320, 260, 6},
      {140, 170, 100, 70, 90, 80, 9},
      {340, 370, 60, 230, 320, 260, 7},
      {999, 999, 999, 999, 999, 999, 99},
  };
  static constexpr Table kOther{240, 270, 30, 130, 220, 160, 4};
  // Levels 1 to 4 pick rows 0 to 3; another level, such as 0 or 5, gets kOther.
  SetMaxCapacity(level >= 1 && level <= 4 ? kLevels[level - 1] : kOther);
}

void WeaponsAmmo::LoadSavedData(const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    std::string_view code(item.data(), eq);
    std::string_view number(item.data() + eq + 1, item.size() - eq - 1);
    int n = 0;
    if (CodeIndex(code) < 0 || !platform::base::TryParseInt(number, n)) continue;
    // Adds to what is already held, so repeated codes sum up and a caller who wants to replace the
    // counts must call ClearAllAmmo first. The excess beyond capacity is dropped here.
    StoreAmmo(code, n);
  }
}

int WeaponsAmmo::StoreAmmo(std::string_view code, int quantity) {
  int* c = count(CodeIndex(code));
  if (!c) return 0;
  const int cap = *capacity(CodeIndex(code));
  // A negative store would take ammunition away: it stores nothing.
  std::int64_t total = static_cast<std::int64_t>(*c) + std::max(quantity, 0);
  // The sum is 64-bit so that a huge quantity cannot wrap past the int range. With 230 held, a
  // capacity of 240 and 30 stored, total is 260: the count becomes 240 and 20 is returned.
  if (total > cap) {
    *c = std::max(cap, 0);
    return static_cast<int>(total - *c);
  }
  *c = static_cast<int>(total);
  return 0;
}

int WeaponsAmmo::TakeAmmo(std::string_view code, int quantity) {
  int* c = count(CodeIndex(code));
  if (!c) return quantity;
  // A negative take would add beyond capacity: it takes nothing.
  quantity = std::max(quantity, 0);
  // An empty count falls through to the branch below, which also answers 0. With 12 held and 30
  // asked, that branch returns 12 and leaves 0.
  if (*c != 0 && *c >= quantity) {
    *c -= quantity;
    return quantity;
  }
  int all = *c;
  *c = 0;
  return all;
}

int WeaponsAmmo::GetStoredAmmo(std::string_view code) const {
  const int* c = count(CodeIndex(code));
  return c ? *c : 0;
}

int WeaponsAmmo::GetMaxAmmo(std::string_view code) const {
  const int* c = capacity(CodeIndex(code));
  return c ? *c : 0;
}

bool WeaponsAmmo::IsAmmoFull(std::string_view code) const {
  int i = CodeIndex(code);
  // An unknown code is never full, while a known code with count and capacity both 0 is.
  return i >= 0 && *count(i) == *capacity(i);
}

std::string WeaponsAmmo::GetAllAmmoCounts() const {
  std::string text;
  for (int i = 0; i < kCodeCount; ++i) {
    // The comma goes before each item but the first, giving "762M=30,556M=0,..." with zero counts
    // included. Split at the commas, the items have the form LoadSavedData reads.
    if (i) text += ',';
    text += Codes()[i] + "=" + std::to_string(*count(i));
  }
  return text;
}

void WeaponsAmmo::ClearAllAmmo() {
  for (int i = 0; i < kCodeCount; ++i) *count(i) = 0;
}

void WeaponsAmmo::Fields(platform::FieldVisitor& v) {
  v("ammo_762M", ammo_762M);
  v("ammo_556M", ammo_556M);
  v("ammo_50BX", ammo_50BX);
  v("ammo_22E", ammo_22E);
  v("ammo_9MM", ammo_9MM);
  v("ammo_357M", ammo_357M);
  v("ammo_PlasmaPack", ammo_PlasmaPack);
  v("max_ammo_762M", max_ammo_762M);
  v("max_ammo_556M", max_ammo_556M);
  v("max_ammo_50BX", max_ammo_50BX);
  v("max_ammo_22E", max_ammo_22E);
  v("max_ammo_9MM", max_ammo_9MM);
  v("max_ammo_357M", max_ammo_357M);
  v("max_ammo_PlasmaPack", max_ammo_PlasmaPack);
  v("allAmmoTypes", allAmmoTypes);
}

}  // namespace game
