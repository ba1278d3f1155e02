// Ability rows: names, codes and descriptions shown by the HUD and terminal.
#include "body/AbilityRecords.h"

namespace game {

namespace {

// Plain pointers to literals let the tables be constexpr; details() copies them into strings.
struct Row {
  const char* name;
  const char* shortName;
  const char* description;
};

// A row is found by the numeric value of its AbilitiesType, so rows must stay in enum order:
// Boosters is 7 and takes the eighth row. The array size is fixed by kCount, so a forgotten last
// row would still compile but leave null pointers, from which no std::string may be built.
constexpr Row kFullSetRows[FullSetAbilities::kCount] = {
    {"Nano Bots*", "NABOT", "Nano machines for auto damage repair."},
    {"Plasma Buffer*", "PLAS", "Reserve plasma acting as barrier layer."},
    {"Stealth Mech*", "SLNT", "Silent mechanism for reduced detection."},
    {"Heat Resist", "0HEAT", "Negates heat effects."},
    {"Freeze Resist", "0FRZE", "Negates freeze effects."},
    {"Anti EMP", "ATEMP", "Core shielding, negates EMP weapons and reduce plasma damage."},
    {"Graphennium", "GRAPH", "Hard material, negates piercing attacks and reduce shell damage."},
    {"Boosters", "BOOST", "Short plasma thrust to increase mobility."},
    {"Micro Dampers", "DAMPR", "Shock absorbing micro bots."},
    {"+20% Ammo", "AMMO20", "Extra space for carry ammo +20%."},
};

// Indexed by HeadAbilities::AbilitiesType in the same way: NightVision is 2 and takes the third
// row.
constexpr Row kHeadRows[HeadAbilities::kCount] = {
    {"Precognition", "TNGL", "Detects danger before it happens."},
    {"Target Info", "INFO", "Able to get more info from targets."},
    {"Night Vision*", "NVSN", "Infrared optics ables you to see in the dark."},
    {"Xray Vision*", "XRAY", "Xray optics ables you to see through walls."},
};

// EvadeBoost has no row: it carries no flag and is never shown.
constexpr Row kComboRows[ComboAbilities::kCount] = {
    {"Time Dilation*", "TIDI", "Warp speed but drains your energy."},
    {"Plasma Shield*", "SHLD", "A force field made of rectified plasma."},
    {"Stealth Camo*", "CAMO", "Makes you optically invisible."},
    {"", "", ""},
    {"Recoil Absorber", "RABS", "Lessen gun recoil improving accuracy."},
    {"Point Blaster", "PBLT", "[UNDER DEVELOPMENT]"},
    {"Area Blaster", "ABLT", "[UNDER DEVELOPMENT]"},
    {"Sprinter", "SPRT", "Leg dampers enhances run speed."},
    {"Boost Jump", "BSJP", "Uses booster and dampers to jump higher."},
    {"Silent Steps", "SSTP", "Leg dampers reduces footstep noise."},
    {"Boost Land", "BSLD", "Uses boosters to soften landing."},
    {"Iron Stance", "IRON", "Reduced knockbacks from hits and heavy weapon use."},
    {"Boost Evade", "BSEV", "Increased Evation distance in combat mode."},
};

// N is deduced from the table passed in, so the range check follows each table's own size.
template <size_t N>
AbilityDetails details(const Row (&rows)[N], int index, bool enable) {
  // An index outside the table gives a default record, disabled and with empty texts. Casting N to
  // int keeps the comparison signed, and the separate test for negative values guards the array
  // access.
  if (index < 0 || index >= static_cast<int>(N)) return {};
  const Row& r = rows[index];
  // The initializers follow the member order of AbilityDetails, where the description comes before
  // the short name, unlike in Row. Since these are all strings, swapping them would compile and
  // show the wrong text.
  return {enable, r.name, r.description, r.shortName};
}

}  // namespace

// Each stat is passed to the visitor under its member's name, so a stat added to the record needs
// a line here to be visited.
void StandardAbilities::Fields(platform::FieldVisitor& v) {
  v("sa_Stamina", sa_Stamina);
  v("sa_Strength", sa_Strength);
  v("sa_Stealth", sa_Stealth);
  v("ai_pursuitRangeLimit", ai_pursuitRangeLimit);
}

// The switch has no default, which lets a compiler warn when a new enumerator is left out. A value
// cast from an unlisted integer falls through to false.
bool FullSetAbilities::GetAbilityEnabled(AbilitiesType t) const {
  switch (t) {
    case AbilitiesType::NanoBots: return ult_NanoBots;
    case AbilitiesType::PlasmaBuffer: return ult_PlasmaBuffer;
    case AbilitiesType::SilentMech: return ult_SilentMech;
    case AbilitiesType::HeatResistance: return sp_HeatResistance;
    case AbilitiesType::FreezeResistance: return sp_FreezeResistance;
    // The enumerator and the flag have different names here and on the next line: StunResist reads
    // sp_AntiEMP, and PierceResist reads sp_Graphennium.
    case AbilitiesType::StunResist: return sp_AntiEMP;
    case AbilitiesType::PierceResist: return sp_Graphennium;
    case AbilitiesType::Boosters: return ia_Booster;
    case AbilitiesType::Dampers: return ia_Dampers;
    case AbilitiesType::Ammo20P: return to_ammoCarry20;
  }
  return false;
}

// The texts are filled in for a disabled ability too, so a caller must look at enable before
// showing them.
AbilityDetails FullSetAbilities::GetAbilityDetails(AbilitiesType t) const {
  return details(kFullSetRows, static_cast<int>(t), GetAbilityEnabled(t));
}

// Covers the ten flags that GetAbilityEnabled can answer for; the display texts live in the
// constant table and are not visited.
void FullSetAbilities::Fields(platform::FieldVisitor& v) {
  v("ult_NanoBots", ult_NanoBots);
  v("ult_PlasmaBuffer", ult_PlasmaBuffer);
  v("ult_SilentMech", ult_SilentMech);
  v("sp_HeatResistance", sp_HeatResistance);
  v("sp_FreezeResistance", sp_FreezeResistance);
  v("sp_AntiEMP", sp_AntiEMP);
  v("sp_Graphennium", sp_Graphennium);
  v("ia_Booster", ia_Booster);
  v("ia_Dampers", ia_Dampers);
  v("to_ammoCarry20", to_ammoCarry20);
}

// Answers from this record's own flags. On a limb that is what the limb offers, while on
// AbilityManager's active record it is what slot 0 gave at the last update.
bool HeadAbilities::GetAbilityEnabled(AbilitiesType t) const {
  switch (t) {
    case AbilitiesType::Precognition: return hd_Precognition;
    case AbilitiesType::TargetInfo: return hd_TargetInfo;
    case AbilitiesType::NightVision: return hd_NightVision;
    case AbilitiesType::XrayVision: return hd_XrayVision;
  }
  return false;
}

// The enum value serves twice, as the row index and as the key of the flag. An unlisted value
// fails both lookups and returns a disabled, empty record.
AbilityDetails HeadAbilities::GetAbilityDetails(AbilitiesType t) const {
  return details(kHeadRows, static_cast<int>(t), GetAbilityEnabled(t));
}

void HeadAbilities::Fields(platform::FieldVisitor& v) {
  v("hd_Precognition", hd_Precognition);
  v("hd_TargetInfo", hd_TargetInfo);
  v("hd_NightVision", hd_NightVision);
  v("hd_XrayVision", hd_XrayVision);
  // The timing values are visited along with the flags, though GetAbilityDetails does not report
  // them.
  v("hd_NightVision_duration", hd_NightVision_duration);
  v("hd_NightVision_cooldown", hd_NightVision_cooldown);
  v("hd_Xray_duration", hd_Xray_duration);
  v("hd_Xray_cooldown", hd_Xray_cooldown);
}

// The four sr_Full flags have no enumerator, so they cannot be asked for here and must be read
// from the record directly.
bool ComboAbilities::GetActiveComboAbility(ComboAbilityTypes t) const {
  switch (t) {
    case ComboAbilityTypes::TimeDilation: return ult_TimeDilation;
    case ComboAbilityTypes::PlasmaShield: return ult_PlasmaShield;
    case ComboAbilityTypes::StealthCamo: return ult_StealthCamo;
    case ComboAbilityTypes::EvadeBoost: return false;
    case ComboAbilityTypes::RecoilAbsorb: return sp_RecoilAbsorb;
    case ComboAbilityTypes::PointBlaster: return sp_PointBlaster;
    case ComboAbilityTypes::AreaBlaster: return sp_AreaBlaster;
    case ComboAbilityTypes::Sprinter: return sp_Sprinter;
    case ComboAbilityTypes::BoostJump: return sp_BoostJump;
    case ComboAbilityTypes::SilentSteps: return sp_SilentSteps;
    case ComboAbilityTypes::BoostLanding: return sp_BoostLanding;
    case ComboAbilityTypes::IronStance: return sp_IronStance;
    // The flag behind BoostEvade is spelled sp_BoostEvation; EvadeBoost above is a separate
    // enumerator.
    case ComboAbilityTypes::BoostEvade: return sp_BoostEvation;
  }
  return false;
}

AbilityDetails ComboAbilities::GetComboAbilityDetails(ComboAbilityTypes t) const {
  if (t == ComboAbilityTypes::EvadeBoost) return {};
  // The blank fourth row keeps later indexes aligned: RecoilAbsorb is 4 and takes the fifth row.
  // Removing that row without the EvadeBoost enumerator would shift every later combo to the wrong
  // texts.
  return details(kComboRows, static_cast<int>(t), GetActiveComboAbility(t));
}

// Visits flags and tuning values together. The flags are derived, so the next UpdateComboAbilities
// overwrites whatever a visitor put in them, while durations, cooldowns and sprint speed stay as
// set.
void ComboAbilities::Fields(platform::FieldVisitor& v) {
  v("ult_TimeDilation", ult_TimeDilation);
  v("ult_TimeDilation_duration", ult_TimeDilation_duration);
  v("ult_TimeDilation_cooldown", ult_TimeDilation_cooldown);
  v("ult_PlasmaShield", ult_PlasmaShield);
  v("ult_PlasmaShield_duration", ult_PlasmaShield_duration);
  v("ult_PlasmaShield_cooldown", ult_PlasmaShield_cooldown);
  v("ult_StealthCamo", ult_StealthCamo);
  v("ult_StealthCamo_duration", ult_StealthCamo_duration);
  v("ult_StealthCamo_cooldown", ult_StealthCamo_cooldown);
  v("sp_RecoilAbsorb", sp_RecoilAbsorb);
  v("sp_PointBlaster", sp_PointBlaster);
  v("sp_AreaBlaster", sp_AreaBlaster);
  v("sp_Sprinter", sp_Sprinter);
  v("sp_Sprinter_Speed", sp_Sprinter_Speed);
  v("sp_BoostJump", sp_BoostJump);
  v("sp_SilentSteps", sp_SilentSteps);
  v("sp_BoostLanding", sp_BoostLanding);
  v("sp_IronStance", sp_IronStance);
  v("sp_BoostEvation", sp_BoostEvation);
  v("sr_Full_HeatResist", sr_Full_HeatResist);
  v("sr_Full_FreezeResist", sr_Full_FreezeResist);
  v("sr_Full_StunResist", sr_Full_StunResist);
  v("sr_Full_PierceResist", sr_Full_PierceResist);
}

}  // namespace game
