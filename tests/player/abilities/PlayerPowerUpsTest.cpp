// The player's ability runtime: which ultimate abilities the body offers, how
// each button switches its effect, the camouflage tag, the shield's end and
// the spine-take recharge.
#include <gtest/gtest.h>

#include "body/AbilityManager.h"
#include "body/LifeSys.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "player/abilities/PlasmaShield.h"
#include "player/abilities/PlayerPowerUps.h"
#include "player/hud/HudTextFixture.h"

namespace {

using namespace game;

TEST(UltAbilityListTest, CodesAndNamesFollowTheFixedOrderWithTheBodysTimers) {
  AbilityManager none;
  EXPECT_TRUE(BuildUltAbilityList(none).buttons.empty());
  EXPECT_EQ(BuildUltAbilityList(none).codes, "");

  AbilityManager two;
  two.activeHeadAbilities.hd_NightVision = true;
  two.comboAbilities.ult_StealthCamo = true;
  UltAbilityList l = BuildUltAbilityList(two);
  EXPECT_EQ(l.codes, "CAMO-NVSN");
  EXPECT_EQ(l.names, "Stealth Camo-Night Vision");

  AbilityManager all;
  all.comboAbilities.ult_TimeDilation = all.comboAbilities.ult_PlasmaShield = all.comboAbilities.ult_StealthCamo = true;
  all.activeHeadAbilities.hd_XrayVision = all.activeHeadAbilities.hd_NightVision = true;
  l = BuildUltAbilityList(all);
  EXPECT_EQ(l.codes, "TIDI-SHLD-CAMO-XRAY-NVSN");
  EXPECT_EQ(l.names, "Time Dilation-Plasma Shield-Stealth Camo-XRay Vision-Night Vision");
  struct Timer {
    float duration, cooldown;
  } want[] = {{40, 50}, {40, 40}, {40, 30}, {120, 30}, {120, 30}};
  ASSERT_EQ(l.buttons.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(l.buttons[i].code);
    EXPECT_FLOAT_EQ(l.buttons[i].duration, want[i].duration);
    EXPECT_FLOAT_EQ(l.buttons[i].cooldown, want[i].cooldown);
  }
}

TEST(StealthCamoTagTest, CamoOnlyMovesBetweenPlayerAndNeutral) {
  struct Case {
    const char* current;
    bool camo, armed;
    const char* tag;
  } cases[] = {
      {"Player", true, false, "NeutralTag"},  {"Player", true, true, "Player"},
      {"NeutralTag", true, true, "Player"},   {"NeutralTag", false, false, "Player"},
      {"DeadTag", true, false, "DeadTag"},    {"DeadTag", false, false, "DeadTag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " camo " << c.camo << " armed " << c.armed);
    EXPECT_EQ(StealthCamoTag(c.current, c.camo, c.armed), c.tag);
  }
}

TEST(SpineTakeRechargeTest, TheTorsosMaximumLifeIsClampedTo20Through9999) {
  struct Case {
    int life, recharge;
  } cases[] = {{0, 20}, {10, 20}, {20, 20}, {500, 500}, {9999, 9999}, {20000, 9999}};
  for (const Case& c : cases) EXPECT_EQ(SpineTakeRecharge(c.life), c.recharge) << c.life;
}

// A player object with the ability runtime beside a limb manager whose
// records the test sets, on the small HUD with its row of three buttons.
class PlayerPowerUpsTest : public testing_hud::HudTextTest {
 protected:
  void SetUp() override {
    HudTextTest::SetUp();
    platform::GameObject& go = engine->CreateObject("Player");
    go.setTag("Player");
    limbs = go.AddComponent<LimbsPartManager>();
    limbs->setEnabled(false);  // no limb load: the test sets the records
    life = go.AddComponent<LifeSys>();
    powerUps = go.AddComponent<PlayerPowerUps>();
    player = &go;
    ComboAbilities& c = limbs->abilityManager.comboAbilities;
    c.ult_TimeDilation = c.ult_PlasmaShield = c.ult_StealthCamo = true;
    frame();
  }
  AbilityButtons::AbilityButton& button(int i) { return row->buttons[static_cast<size_t>(i)]; }
  void toggle(int i, bool on) {
    button(i).tButton->setToggleState(on);
    frame();
  }

  platform::GameObject* player = nullptr;
  LimbsPartManager* limbs = nullptr;
  LifeSys* life = nullptr;
  PlayerPowerUps* powerUps = nullptr;
};

TEST_F(PlayerPowerUpsTest, TheRowOffersTheBodysAbilitiesAndEachButtonSwitchesItsEffect) {
  EXPECT_TRUE(powerUps->hasAbility);
  EXPECT_EQ(button(0).buttonName, "TIDI");
  EXPECT_EQ(button(2).buttonName, "CAMO");
  EXPECT_FLOAT_EQ(button(0).activeDurationSec, 40);
  EXPECT_FLOAT_EQ(button(0).cooldownSec, 50);
  EXPECT_FLOAT_EQ(button(2).cooldownSec, 30);

  toggle(0, true);
  EXPECT_TRUE(powerUps->isTimeDilationOn);
  toggle(0, false);
  EXPECT_FALSE(powerUps->isTimeDilationOn);

  // Losing the limbs that grant them takes the row away and every effect off.
  toggle(0, true);
  limbs->abilityManager.comboAbilities = ComboAbilities{};
  frame();
  EXPECT_FALSE(powerUps->hasAbility);
  EXPECT_FALSE(powerUps->isTimeDilationOn);
}

TEST_F(PlayerPowerUpsTest, CamoHidesAnUnarmedPlayerAndKeepsADeadOnesTag) {
  toggle(2, true);
  EXPECT_TRUE(powerUps->isStealthCamoOn);
  EXPECT_EQ(player->tag(), "NeutralTag");
  toggle(2, false);
  EXPECT_EQ(player->tag(), "Player");

  toggle(2, true);
  player->setTag("DeadTag");  // the player dies under camouflage
  frame();
  EXPECT_EQ(player->tag(), "DeadTag");
  toggle(2, false);
  EXPECT_EQ(player->tag(), "DeadTag") << "switching camo off does not revive the tag";
}

TEST_F(PlayerPowerUpsTest, AHitEndsCamoOnlyAndAStunEndsEverythingWithTheRowShown) {
  toggle(0, true);
  toggle(2, true);
  powerUps->StopSomeAbilitiesWhenHit();
  frame();
  EXPECT_TRUE(powerUps->isTimeDilationOn);
  EXPECT_FALSE(powerUps->isStealthCamoOn);

  life->isStunned = true;
  frame();
  EXPECT_FALSE(powerUps->isTimeDilationOn);
  EXPECT_TRUE(powerUps->hasAbility);
  EXPECT_TRUE(button(0).tButton->gameObject().activeSelf()) << "the buttons stay shown";
}

TEST_F(PlayerPowerUpsTest, TheShieldsEndReleasesEveryButtonSoTheOtherAbilitiesEndToo) {
  toggle(0, true);
  ASSERT_TRUE(powerUps->isTimeDilationOn);
  platform::GameObject& shield = engine->CreateObject("Shield");
  shield.AddComponent<PlasmaShield>()->user = player;
  platform::Destroy(shield);
  frame(2);
  EXPECT_FALSE(button(0).tButton->toggleState());
  EXPECT_FALSE(powerUps->isTimeDilationOn);
}

TEST_F(PlayerPowerUpsTest, DroppingALimbEndsTheRunningAbility) {
  limbs->modelType = LimbsPartManager::LimbsModelType::Player;
  toggle(0, true);
  ASSERT_TRUE(powerUps->isTimeDilationOn);
  limbs->DropCurrentLimb(2, 50);
  // The limbs left still grant the row; the ability that ran is over all the same.
  ComboAbilities& c = limbs->abilityManager.comboAbilities;
  c.ult_TimeDilation = c.ult_PlasmaShield = c.ult_StealthCamo = true;
  frame();
  EXPECT_TRUE(powerUps->hasAbility);
  EXPECT_FALSE(button(0).tButton->toggleState());
  EXPECT_FALSE(powerUps->isTimeDilationOn);
}

// The core prop of a core transfer flies to the cached limb; with none cached
// it is only let go, and the hide step still brings it home.
TEST_F(PlayerPowerUpsTest, TheCoreFliesOnlyToACachedLimb) {
  platform::GameObject& core = engine->CreateObject("Core", &player->transform());
  core.transform().setLocalPosition({0, 1, 0});
  powerUps->propAndroidCore = &core;
  core.SetActive(false);  // as the runtime leaves it at start
  powerUps->ReleaseSystemCore();
  EXPECT_EQ(core.transform().parent(), &player->transform()) << "a hidden prop is not released";

  powerUps->ShowSystemCore();
  ASSERT_TRUE(core.activeSelf());
  const platform::Vector3 at = core.transform().position();
  powerUps->ReleaseSystemCore();
  EXPECT_EQ(core.transform().parent(), nullptr);
  engine->RunSeconds(0.6f);
  EXPECT_EQ(core.transform().position(), at) << "nowhere to fly to";
  engine->RunSeconds(0.4f);
  EXPECT_FALSE(core.activeSelf());
  EXPECT_EQ(core.transform().parent(), &player->transform());

  platform::GameObject& torso = engine->CreateObject("LooseTorso");
  torso.transform().setPosition({3, 0.5f, 2});
  limbs->limbPickUpCache = torso.AddComponent<ObjectTypeScript>();
  powerUps->ShowSystemCore();
  powerUps->ReleaseSystemCore();
  engine->RunSeconds(0.6f);
  EXPECT_EQ(powerUps->torsoPosition, platform::Vector3(3, 0.5f, 2));
  EXPECT_LT((core.transform().position() - platform::Vector3(3, 0.5f, 2)).magnitude(), 1e-3f);
}

}  // namespace
