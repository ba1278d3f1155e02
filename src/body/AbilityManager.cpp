// Derivation of a body's abilities: summed stats, head flags and limb combos.
#include "body/AbilityManager.h"

namespace game {

using FType = FullSetAbilities::AbilitiesType;

// A null pointer empties the slot, which is how RemoveLimbAbilityRef uses it. The derived records
// keep their old values until an update runs, so several slots can be filled first and then
// recomputed in one pass.
void AbilityManager::SetLimbAbilityRef(int limbIndex, LimbAbilities* abilities) {
  if (limbIndex < 0 || limbIndex >= 6) return;
  limbAbilitiesRef[limbIndex] = abilities;
}

// An out-of-range index and an empty slot both give nullptr, so a caller needs one check for both.
LimbAbilities* AbilityManager::GetLimbAbilityRef(int limbIndex) const {
  if (limbIndex < 0 || limbIndex >= 6) return nullptr;
  return limbAbilitiesRef[limbIndex].get();
}

void AbilityManager::RemoveLimbAbilityRef(int limbIndex) {
  SetLimbAbilityRef(limbIndex, nullptr);
  UpdateAllActiveAbilites();
}

// The order of the three calls does not matter: each reads the limb slots and writes its own
// record.
void AbilityManager::UpdateAllActiveAbilites() {
  UpdateStandardAbilities();
  UpdateComboAbilities();
  UpdateHeadAbilities();
}

void AbilityManager::UpdateStandardAbilities() {
  // The explicit zeros replace the record's defaults of 1, 1, 1 and 7, which would otherwise be
  // added to the total. Two limbs with default stats give a stamina of 2 and a range limit of 14,
  // and an empty body gives zeros.
  StandardAbilities sum{0, 0, 0, 0};
  for (auto& r : limbAbilitiesRef) {
    if (!r) continue;
    sum.sa_Stamina += r->standardAbilities.sa_Stamina;
    sum.sa_Strength += r->standardAbilities.sa_Strength;
    sum.sa_Stealth += r->standardAbilities.sa_Stealth;
    sum.ai_pursuitRangeLimit += r->standardAbilities.ai_pursuitRangeLimit;
  }
  activeStandardAbilities = sum;
}

void AbilityManager::UpdateComboAbilities() {
  auto has = [&](int slot, FType t) {
    const LimbAbilities* r = limbAbilitiesRef[slot].get();
    return r && r->GetAbilityEnabled(t);
  };
  // One empty slot is enough to fail this test, so the seven combos built on it need six worn
  // limbs, head included.
  auto all = [&](FType t) {
    for (int s = 0; s < 6; ++s)
      if (!has(s, t)) return false;
    return true;
  };
  // Adding two bools counts the matching slots as 0, 1 or 2. Slots 4 and 5 are the legs, 2 and 3
  // the arms, 1 the torso and 0 the head.
  auto legs = [&](FType t) { return has(4, t) + has(5, t); };
  auto arms = [&](FType t) { return has(2, t) + has(3, t); };

  // Flags alone are rewritten here; the durations, cooldowns and sprint speed in the same record
  // keep their values.
  ComboAbilities& c = comboAbilities;
  c.ult_TimeDilation = all(FType::NanoBots);
  c.ult_PlasmaShield = all(FType::PlasmaBuffer);
  c.ult_StealthCamo = all(FType::SilentMech);
  c.sr_Full_HeatResist = all(FType::HeatResistance);
  c.sr_Full_FreezeResist = all(FType::FreezeResistance);
  c.sr_Full_StunResist = all(FType::StunResist);
  c.sr_Full_PierceResist = all(FType::PierceResist);
  c.sp_RecoilAbsorb = arms(FType::Dampers) == 2;
  c.sp_IronStance = has(1, FType::Dampers) && arms(FType::Dampers) == 2 && legs(FType::Dampers) == 2;
  // PointBlaster needs slot 2 without slot 3 and AreaBlaster needs both, so the two are never on
  // together.
  c.sp_PointBlaster = has(2, FType::Boosters) && !has(3, FType::Boosters);
  c.sp_AreaBlaster = arms(FType::Boosters) == 2;
  int boostLegs = legs(FType::Boosters);
  int boostArms = arms(FType::Boosters);
  bool boostTorso = has(1, FType::Boosters);
  // One boosted leg plus one boosted arm is enough, while a single boosted leg or arm alone is
  // not.
  c.sp_BoostLanding = boostLegs == 2 || boostTorso || boostArms == 2 || (boostLegs == 1 && boostArms >= 1);
  c.sp_BoostEvation = boostTorso && boostLegs == 2;
  c.sp_BoostJump = boostArms == 2 && boostLegs == 2;
  c.sp_SilentSteps = legs(FType::SilentMech) == 2;
  c.sp_Sprinter = legs(FType::PlasmaBuffer) == 2;
}

void AbilityManager::UpdateHeadAbilities() {
  // Head flags are taken from slot 0 alone, and an empty slot 0 clears all four.
  const LimbAbilities* head = limbAbilitiesRef[0].get();
  HeadAbilities& h = activeHeadAbilities;
  h.hd_Precognition = head && head->headAbilities.hd_Precognition;
  h.hd_TargetInfo = head && head->headAbilities.hd_TargetInfo;
  h.hd_NightVision = head && head->headAbilities.hd_NightVision;
  h.hd_XrayVision = head && head->headAbilities.hd_XrayVision;
}

// Asks the limb itself, not the derived records, so the answer is current even before an update.
bool AbilityManager::GetActiveSoloAbility(FType t, int limbIndex) const {
  const LimbAbilities* r = GetLimbAbilityRef(limbIndex);
  return r && r->GetAbilityEnabled(t);
}

// Reads the derived records, so the update methods must have run after the last limb change. With
// night vision and iron stance active, names grows to ",Night Vision*,Iron Stance" and strip then
// drops the leading comma.
ActiveAbilitiesText AbilityManager::GetActiveAbilities() const {
  ActiveAbilitiesText out;
  auto add = [&](const AbilityDetails& d) {
    if (!d.enable) return;
    out.names += "," + d.name;
    out.shortNames += "," + d.shortName;
    out.descriptions += "," + d.description;
  };
  for (int i = 0; i < HeadAbilities::kCount; ++i)
    add(activeHeadAbilities.GetAbilityDetails(static_cast<HeadAbilities::AbilitiesType>(i)));
  for (int i = 0; i < ComboAbilities::kCount; ++i)
    add(comboAbilities.GetComboAbilityDetails(static_cast<ComboAbilities::ComboAbilityTypes>(i)));
  auto strip = [](std::string& s) {
    size_t n = s.find_first_not_of(',');
    // With nothing active the string has no character to find, and the result is empty.
    s = n == std::string::npos ? std::string() : s.substr(n);
  };
  strip(out.names);
  strip(out.shortNames);
  strip(out.descriptions);
  return out;
}

}  // namespace game
