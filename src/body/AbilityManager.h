// AbilityManager: the abilities of one body, derived from the six limbs it wears.
#pragma once
#include <array>
#include <string>
#include "body/AbilityRecords.h"
#include "body/LimbAbilities.h"
#include "platform/core/Ref.h"

namespace game {

struct ActiveAbilitiesText {
  std::string names;
  std::string shortNames;
  std::string descriptions;
};

class AbilityManager {
 public:
  std::array<platform::Ref<LimbAbilities>, 6> limbAbilitiesRef;
  StandardAbilities activeStandardAbilities;
  ComboAbilities comboAbilities;
  HeadAbilities activeHeadAbilities;

  // Stores without recomputing; out-of-range slots are ignored.
  void SetLimbAbilityRef(int limbIndex, LimbAbilities* abilities);
  LimbAbilities* GetLimbAbilityRef(int limbIndex) const;
  void RemoveLimbAbilityRef(int limbIndex);
  void UpdateAllActiveAbilites();
  void UpdateStandardAbilities();
  void UpdateComboAbilities();
  void UpdateHeadAbilities();
  bool GetActiveSoloAbility(FullSetAbilities::AbilitiesType t, int limbIndex) const;
  // Active head abilities, then active combos: names, codes, descriptions joined by ",".
  ActiveAbilitiesText GetActiveAbilities() const;
};

}  // namespace game
