// The plain ability records a limb carries and a body derives: standard stats,
// per-limb flags, head flags and combo flags, each with its display texts.
#pragma once
#include <string>
#include "platform/core/Fields.h"

namespace game {

// Display texts of one ability row.
struct AbilityDetails {
  // False by default, so an empty record returned for an unknown ability is skipped when the
  // active texts are gathered.
  bool enable = false;
  std::string name;
  // The order of these members matters, because details() fills them by position.
  std::string description;
  std::string shortName;
};

// The defaults describe one limb record. A body's total is summed from zero, but AbilityManager's
// own copy also holds these defaults until its first update.
struct StandardAbilities {
  int sa_Stamina = 1;
  int sa_Strength = 1;
  int sa_Stealth = 1;
  float ai_pursuitRangeLimit = 7;
  void Fields(platform::FieldVisitor& v);
};

struct FullSetAbilities {
  // The values index the text table in AbilityRecords.cpp, so inserting an enumerator in the
  // middle needs a row at the same position.
  enum class AbilitiesType {
    NanoBots = 0, PlasmaBuffer, SilentMech, HeatResistance, FreezeResistance,
    StunResist, PierceResist, Boosters, Dampers, Ammo20P
  };
  // Kept by hand: it must equal the number of enumerators, since it sizes the text table.
  static constexpr int kCount = 10;
  bool ult_NanoBots = false;
  bool ult_PlasmaBuffer = false;
  bool ult_SilentMech = false;
  bool sp_HeatResistance = false;
  bool sp_FreezeResistance = false;
  bool sp_AntiEMP = false;
  bool sp_Graphennium = false;
  bool ia_Booster = false;
  bool ia_Dampers = false;
  bool to_ammoCarry20 = false;
  bool GetAbilityEnabled(AbilitiesType t) const;
  // Unlisted values give false and empty texts.
  AbilityDetails GetAbilityDetails(AbilitiesType t) const;
  void Fields(platform::FieldVisitor& v);
};

struct HeadAbilities {
  enum class AbilitiesType { Precognition = 0, TargetInfo, NightVision, XrayVision };
  // Also the loop bound in AbilityManager::GetActiveAbilities, which casts 0 to 3 into the enum,
  // so the values must stay contiguous.
  static constexpr int kCount = 4;
  bool hd_Precognition = false;
  bool hd_TargetInfo = false;
  bool hd_NightVision = false;
  bool hd_XrayVision = false;
  // UpdateHeadAbilities copies the flags but not these timings, so a body's active record keeps
  // its own values whatever head is worn.
  float hd_NightVision_duration = 120;
  float hd_NightVision_cooldown = 30;
  float hd_Xray_duration = 120;
  float hd_Xray_cooldown = 30;
  bool GetAbilityEnabled(AbilitiesType t) const;
  AbilityDetails GetAbilityDetails(AbilitiesType t) const;
  void Fields(platform::FieldVisitor& v);
};

struct ComboAbilities {
  // Besides indexing the text table, this order decides the order in which active combos are
  // listed.
  enum class ComboAbilityTypes {
    TimeDilation = 0, PlasmaShield, StealthCamo, EvadeBoost, RecoilAbsorb, PointBlaster,
    AreaBlaster, Sprinter, BoostJump, SilentSteps, BoostLanding, IronStance, BoostEvade
  };
  // Counts EvadeBoost as well, although it has no flag.
  static constexpr int kCount = 13;
  bool ult_TimeDilation = false;
  float ult_TimeDilation_duration = 40;
  float ult_TimeDilation_cooldown = 50;
  bool ult_PlasmaShield = false;
  float ult_PlasmaShield_duration = 40;
  float ult_PlasmaShield_cooldown = 40;
  bool ult_StealthCamo = false;
  float ult_StealthCamo_duration = 40;
  float ult_StealthCamo_cooldown = 30;
  bool sp_RecoilAbsorb = false;
  bool sp_PointBlaster = false;
  bool sp_AreaBlaster = false;
  bool sp_Sprinter = false;
  float sp_Sprinter_Speed = 1.4f;
  bool sp_BoostJump = false;
  bool sp_SilentSteps = false;
  bool sp_BoostLanding = false;
  bool sp_IronStance = false;
  bool sp_BoostEvation = false;
  // These need the matching resistance in all six slots and have no entry in the list of active
  // ability texts.
  bool sr_Full_HeatResist = false;
  bool sr_Full_FreezeResist = false;
  bool sr_Full_StunResist = false;
  bool sr_Full_PierceResist = false;
  // False for EvadeBoost and unlisted values.
  bool GetActiveComboAbility(ComboAbilityTypes t) const;
  AbilityDetails GetComboAbilityDetails(ComboAbilityTypes t) const;
  void Fields(platform::FieldVisitor& v);
};

}  // namespace game
