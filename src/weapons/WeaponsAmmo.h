// WeaponsAmmo: one holder's ammunition ledger, a count and a capacity per ammo
// code, kept within 0..capacity. Its text form is the ammo count string.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FieldVisitor;
}

namespace game {

class WeaponsAmmo {
 public:
  static constexpr int kCodeCount = 7;
  // The ammo codes, in the order of every table and string.
  static const std::array<std::string, kCodeCount>& Codes();
  // Index of a code, or -1 for a text that is not one of the seven.
  static int CodeIndex(std::string_view code);

  using Table = std::array<int, kCodeCount>;
  static constexpr Table kLedgerCapacity{240, 270, 30, 400, 360, 120, 7};
  static constexpr Table kPlayerCapacity{240, 270, 30, 130, 220, 160, 5};
  static constexpr Table kSupplyBoxCapacity{720, 820, 90, 1200, 1100, 630, 21};

  int ammo_762M = 0, ammo_556M = 0, ammo_50BX = 0, ammo_22E = 0, ammo_9MM = 0, ammo_357M = 0,
      ammo_PlasmaPack = 0;
  int max_ammo_762M = 240, max_ammo_556M = 270, max_ammo_50BX = 30, max_ammo_22E = 400, max_ammo_9MM = 360,
      max_ammo_357M = 120, max_ammo_PlasmaPack = 7;
  std::vector<std::string> allAmmoTypes{Codes().begin(), Codes().end()};

  void SetMaxCapacity(const Table& capacities);
  void SetMaxCapacityLevel(int level);
  // Items "CODE=count"; each is stored (added, clipped to capacity). Items that
  // are not a known code, "=" and a whole number are skipped.
  void LoadSavedData(const std::vector<std::string>& items);
  // Adds; answers the excess beyond capacity (kept by the caller).
  int StoreAmmo(std::string_view code, int quantity);
  // Takes; answers what was taken (all there was when short). Unknown codes answer `quantity`.
  int TakeAmmo(std::string_view code, int quantity);
  int GetStoredAmmo(std::string_view code) const;
  int GetMaxAmmo(std::string_view code) const;
  bool IsAmmoFull(std::string_view code) const;
  std::string GetAllAmmoCounts() const;
  void ClearAllAmmo();

  void Fields(platform::FieldVisitor& v);

 private:
  int* count(int index);
  int* capacity(int index);
  const int* count(int index) const { return const_cast<WeaponsAmmo*>(this)->count(index); }
  const int* capacity(int index) const { return const_cast<WeaponsAmmo*>(this)->capacity(index); }
};

}  // namespace game
