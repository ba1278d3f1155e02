// Ability model: names and codes, combos from worn limbs, the active list text.
#include "body/AbilityManager.h"

#include "body/BodyTestSupport.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;
using FType = FullSetAbilities::AbilitiesType;

class AbilityManagerTest : public BodyTest {
 protected:
  // Makes a limb on an object of its own. The object's name matters, because head abilities count
  // only on a limb named as a head.
  LimbAbilities* limb(const std::string& name) {
    return engine->CreateObject(name).AddComponent<LimbAbilities>();
  }
  // Six limbs; the head object is named as a head so its head abilities count.
  void wearSix() {
    // The index in this list is the slot number used throughout the tests: 0 head, 1 torso, 2 and
    // 3 the left and right arm, 4 and 5 the left and right leg.
    const char* names[] = {"P_Head", "P_Torso", "P_ArmL", "P_ArmR", "P_LegL", "P_LegR"};
    for (int s = 0; s < 6; ++s) {
      limbs[s] = limb(names[s]);
      manager.SetLimbAbilityRef(s, limbs[s]);
    }
  }
  // The manager is a plain member and so starts empty in every test. The limb pointers are null
  // until wearSix fills them.
  AbilityManager manager;
  LimbAbilities* limbs[6] = {};
};

// A type without a row, such as the value 42 or the combo EvadeBoost, gives details with an empty
// name, so callers can test the name for a missing entry.
TEST_F(AbilityManagerTest, RowsGiveNamesCodesAndDescriptions) {
  FullSetAbilities f;
  f.ia_Booster = true;
  AbilityDetails d = f.GetAbilityDetails(FType::Boosters);
  EXPECT_TRUE(d.enable);
  EXPECT_EQ(d.name, "Boosters");
  EXPECT_EQ(d.shortName, "BOOST");
  EXPECT_EQ(f.GetAbilityDetails(FType::PierceResist).shortName, "GRAPH");
  EXPECT_EQ(f.GetAbilityDetails(static_cast<FType>(42)).name, "");
  ComboAbilities c;
  EXPECT_EQ(c.GetComboAbilityDetails(ComboAbilities::ComboAbilityTypes::TimeDilation).shortName, "TIDI");
  EXPECT_EQ(c.GetComboAbilityDetails(ComboAbilities::ComboAbilityTypes::EvadeBoost).name, "");
  HeadAbilities h;
  EXPECT_EQ(h.GetAbilityDetails(HeadAbilities::AbilitiesType::XrayVision).name, "Xray Vision*");
}

// The rows pin down which slots matter. The torso alone gives landing, and both legs added to it
// give evading. Both arms give the area blast, while the left arm alone gives the point blast and
// the right arm alone gives nothing. Jumping appears with arms and legs, but not with torso and
// legs.
TEST_F(AbilityManagerTest, BoosterCombosFollowWhichLimbsCarryThem) {
  struct Case {
    const char* what;
    std::vector<int> boosted;
    bool land, evade, area, point, jump;
  } cases[] = {
      {"torso alone", {1}, true, false, false, false, false},
      {"torso and both legs", {1, 4, 5}, true, true, false, false, false},
      {"arms and legs", {2, 3, 4, 5}, true, false, true, false, true},
      {"right arm alone", {3}, false, false, false, false, false},
      {"right arm and one leg", {3, 4}, true, false, false, false, false},
      {"left arm alone", {2}, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New limbs replace all six slots for each row, so boosters set in an earlier row do not count
    // in this one.
    wearSix();
    for (int s : c.boosted) limbs[s]->fullSetAbilities.ia_Booster = true;
    // The flags were changed after the limbs went into their slots, so the combos have to be
    // worked out again before they are read.
    manager.UpdateAllActiveAbilites();
    const ComboAbilities& k = manager.comboAbilities;
    EXPECT_EQ(k.sp_BoostLanding, c.land);
    EXPECT_EQ(k.sp_BoostEvation, c.evade);
    EXPECT_EQ(k.sp_AreaBlaster, c.area);
    EXPECT_EQ(k.sp_PointBlaster, c.point);
    EXPECT_EQ(k.sp_BoostJump, c.jump);
  }
}

// All six limbs carry the same ability, which gives the combo. Taking out slot 4 ends it without a
// separate update call, so removal refreshes the combos itself, and stamina then stands at 5 with
// five limbs left.
TEST_F(AbilityManagerTest, FullSetUltimatesNeedAllSixLimbs) {
  wearSix();
  for (auto* l : limbs) l->fullSetAbilities.ult_NanoBots = true;
  manager.UpdateAllActiveAbilites();
  EXPECT_TRUE(manager.comboAbilities.ult_TimeDilation);
  EXPECT_EQ(manager.GetActiveAbilities().shortNames, "TIDI");
  manager.RemoveLimbAbilityRef(4);
  EXPECT_FALSE(manager.comboAbilities.ult_TimeDilation);
  EXPECT_EQ(manager.activeStandardAbilities.sa_Stamina, 5);
}

// The three texts are comma-joined lists in the same order, so the first name, code and
// description belong together. The dampers on both arms add one entry, not two.
TEST_F(AbilityManagerTest, ActiveAbilitiesTextListsHeadThenCombos) {
  EXPECT_EQ(manager.GetActiveAbilities().names, "");
  wearSix();
  limbs[0]->headAbilities.hd_NightVision = true;
  limbs[2]->fullSetAbilities.ia_Dampers = true;
  limbs[3]->fullSetAbilities.ia_Dampers = true;
  manager.UpdateAllActiveAbilites();
  ActiveAbilitiesText t = manager.GetActiveAbilities();
  EXPECT_EQ(t.names, "Night Vision*,Recoil Absorber");
  EXPECT_EQ(t.shortNames, "NVSN,RABS");
  EXPECT_EQ(t.descriptions, "Infrared optics ables you to see in the dark.,Lessen gun recoil improving accuracy.");
  // Passing null empties the slot. The head's entry then drops out, while the combo from the arms
  // stays.
  manager.SetLimbAbilityRef(0, nullptr);
  manager.UpdateAllActiveAbilites();
  EXPECT_EQ(manager.GetActiveAbilities().shortNames, "RABS") << "no head, combos only";
}

// The join string is put before every entry, the first one included, so a single ability with ", "
// reads ", Target Info". The detail text has its own fixed layout of tabs and line breaks and does
// not use the join string.
TEST_F(AbilityManagerTest, LimbListingStartsWithTheJoinString) {
  LimbAbilities* arm = limb("P_ArmL");
  arm->fullSetAbilities.ia_Booster = true;
  arm->fullSetAbilities.ia_Dampers = true;
  arm->headAbilities.hd_TargetInfo = true;  // not a head: ignored
  std::string detail;
  EXPECT_EQ(arm->GetAllEnabledAbilities(detail, "\n- "), "\n- Boosters\n- Micro Dampers");
  EXPECT_EQ(detail, "\tBoosters\n\t - Short plasma thrust to increase mobility.\n\tMicro Dampers\n\t - Shock absorbing micro bots.");
  LimbAbilities* head = limb("P_Head");
  head->headAbilities.hd_TargetInfo = true;
  EXPECT_EQ(head->GetAllEnabledAbilities(detail, ", "), ", Target Info");
}

}  // namespace
