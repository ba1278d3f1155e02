// The crawler droid: dormant for 8 s, woken by a real target with its guns up
// 0.3 s later (2 s from a burrow), counted once into combat, jumps blocked for
// 3 s, a 9 s rearm that keeps it in combat, and its death.
#include "enemies/machines/AI_CrawlerDroid.h"
#include "enemies/machines/GroundSlamTrigger.h"
#include "enemies/machines/MachinesFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "state/GameDataScript.h"
#include "weapons/WeaponsCollection.h"

namespace machines_test {
namespace {

// Assembles a droid with a gun mount, a target detector and five jump triggers, then feeds it
// targets through SetInitialTargetRelay and steps time around each deadline. Most checks come in
// pairs, one just before and one just after a delay, so both a late and an early event fail.
// Combat is watched through the static GameDataScript::inCombatCount, which outlives a droid, so
// tests compare it with a base taken before the first target. Tests that need a working brain call
// PastStartup first, because earlier targets are dropped.
class AI_CrawlerDroidTest : public MachinesTest {
 protected:
  void SetUp() override {
    MachinesTest::SetUp();
    BakeGround();
  }

  AI_CrawlerDroid& Droid(Vector3 at, const std::string& side = tag::EnemyBot,
                         const std::vector<std::string>& guns = {"W_Rifle_AR556"}) {
    GameObject& d = engine->CreateObject("CrawlerDroid");
    d.setTag(side);
    d.setLayer(layer::Vehicles);
    // The mount gets one unnamed position per gun; the names themselves are used by PlaceGuns once
    // the droid is awake. An empty name therefore leaves a position without a gun.
    Mount(at, std::vector<std::string>(guns.size()), 15, false, &d);
    d.AddComponent<AudioSource>()->playOnAwake = false;
    d.AddComponent<NavAgent>();
    droid = d.AddComponent<AI_CrawlerDroid>();
    droid->enemyDetector = detector;
    const char* names[] = {"JumpUp", "JumpBackFlip", "JumpLeft", "JumpRight", "JumpForward"};
    // This array runs parallel to names: entry i of both belongs to the same jump. Reordering only
    // one would give a slot a trigger that carries another jump's animation string.
    Ref<GroundSlamTrigger>* slots[] = {&droid->jumpUpTrigger, &droid->jumpBackFlipTrigger, &droid->jumpLeftTrigger,
                                       &droid->jumpRightTrigger, &droid->jumpForwardTrigger};
    for (int i = 0; i < 5; ++i) {
      GameObject& t = engine->CreateObject(names[i], &d.transform());
      auto* box = t.AddComponent<BoxCollider>();
      box->setIsTrigger(true);
      box->setSize({1, 1, 1});
      t.transform().setLocalPosition({0, 0.5f, -20});  // out of the way of the tests' bodies
      auto* slam = t.AddComponent<GroundSlamTrigger>();
      slam->animationString = names[i];
      *slots[i] = slam;
    }
    engine->setAwakeSuspended(false);
    // The side tag, the detector and all five triggers must be assigned by now, since waking the
    // droid is what lets it pass the hunted tag on to them.
    engine->AwakeObject(d);
    PlaceGuns(guns);
    engine->RunFrames(1);
    return *droid;
  }
  void PastStartup() { engine->RunSeconds(AI_CrawlerDroid::kStartupSeconds + 0.1f); }

  AI_CrawlerDroid* droid = nullptr;
};

TEST_F(AI_CrawlerDroidTest, CreationSetsTheSidesTheDetectorRangeAndTheChaseDistance) {
  for (const char* side : {tag::EnemyBot, tag::Player}) {
    SCOPED_TRACE(side);
    // The droid of the first pass stays in the world, but Droid() repoints the fixture's fields,
    // so the checks read the new one.
    Droid({0, 0, 0}, side);
    std::string hunted = std::string(side) == tag::EnemyBot ? tag::Player : tag::EnemyBot;
    EXPECT_EQ(detector->targetTag, hunted);
    for (GroundSlamTrigger* t : droid->SlamTriggers()) EXPECT_EQ(t->targetTag, hunted);
    EXPECT_FLOAT_EQ(detector->GetComponent<SphereCollider>()->radius(), 50);
    EXPECT_EQ(droid->backUpWeapon, "W_Rifle_Heavy_CannonNV");
  }
}

TEST_F(AI_CrawlerDroidTest, ATargetInTheFirstEightSecondsIsIgnored) {
  Droid({0, 0, 0});
  HumanoidDamageSys& bot = Robot("Bot", {0, 0, 10}, tag::Player);  // takes 2.5 s to load
  // About 2.5 s have gone by since the droid was made, well inside the 8 s, so this target must be
  // dropped and not kept for later.
  droid->SetInitialTargetRelay(&bot.transform());
  EXPECT_FALSE(droid->target);
  EXPECT_FALSE(droid->initialized);
  PastStartup();
  EXPECT_TRUE(droid->initialized);
  // The same target has to be offered again: the earlier refusal left nothing queued.
  droid->SetInitialTargetRelay(&bot.transform());
  EXPECT_EQ(droid->target.get(), &bot.transform());
}

TEST_F(AI_CrawlerDroidTest, TheGunsComeUpPointThreeSecondsAfterATargetOrTwoFromABurrow) {
  for (bool burrowed : {false, true}) {
    SCOPED_TRACE(burrowed ? "burrowed" : "standing");
    Droid({0, 0, 0});
    HumanoidDamageSys& bot = Robot("Bot", {0, 0, 10}, tag::Player);
    PastStartup();
    if (burrowed) droid->PlayBurrowDownSound();
    droid->SetInitialTargetRelay(&bot.transform());
    float wait = burrowed ? AI_CrawlerDroid::kWakeFromBurrow : AI_CrawlerDroid::kWakeStanding;
    // The two runs enclose the delay. Standing, the guns must have no target at 0.2 s and have one
    // at 0.35 s; from a burrow the same holds at 1.9 s and 2.05 s.
    engine->RunSeconds(wait - 0.1f);
    EXPECT_FALSE(control->HasTarget());
    engine->RunSeconds(0.15f);
    EXPECT_TRUE(control->HasTarget());
    EXPECT_TRUE(control->isAIWeaponsControlActive);
    Destroy(droid->gameObject());
    Destroy(bot.gameObject());
    // Destroyed robots and droids need frames to leave the world before the next case builds its
    // own at the same places.
    engine->RunFrames(2);
  }
}

TEST_F(AI_CrawlerDroidTest, OnlyARealTargetCountsIntoCombatAndOnlyOnce) {
  Droid({0, 0, 0});
  HumanoidDamageSys& a = Robot("A", {0, 0, 10}, tag::Player);
  HumanoidDamageSys& b = Robot("B", {3, 0, 10}, tag::Player);
  PastStartup();
  int base = GameDataScript::inCombatCount;
  // A droid's own transform stands for "no target", so it must neither be stored nor counted.
  droid->SetInitialTargetRelay(&droid->transform());
  EXPECT_EQ(GameDataScript::inCombatCount, base) << "no target is no combat";
  EXPECT_FALSE(droid->target);
  droid->SetInitialTargetRelay(&a.transform());
  // Changing from one target to another is still the same fight, so the count must rise by 1 and
  // not by 2.
  droid->SetInitialTargetRelay(&b.transform());
  EXPECT_EQ(GameDataScript::inCombatCount, base + 1);
  droid->SetInitialTargetRelay(&droid->transform());
  EXPECT_FALSE(droid->target);
  EXPECT_FALSE(control->HasTarget());
  // The count is global, so a droid destroyed while still counted would leave the game in combat
  // for good.
  Destroy(droid->gameObject());
  engine->RunFrames(2);
  EXPECT_EQ(GameDataScript::inCombatCount, base) << "a destroyed droid leaves combat";
}

TEST_F(AI_CrawlerDroidTest, AnAlliedDroidHuntsEnemyBotsAndNeverCountsIntoCombat) {
  Droid({0, 0, 0}, tag::Player);
  HumanoidDamageSys& foe = Robot("Foe", {0, 0, 10}, tag::EnemyBot);
  PastStartup();
  int base = GameDataScript::inCombatCount;
  droid->SetInitialTargetRelay(&foe.transform());
  // Without this check the unchanged count below could simply mean that the target was refused.
  EXPECT_EQ(droid->target.get(), &foe.transform());
  EXPECT_EQ(GameDataScript::inCombatCount, base);
}

TEST_F(AI_CrawlerDroidTest, AJumpBlocksAllFiveTriggersForThreeSecondsEvenWhileChasing) {
  Droid({0, 0, 0});
  HumanoidDamageSys& bot = Robot("Bot", {0, 0, 10}, tag::Player);
  PastStartup();
  droid->SetInitialTargetRelay(&bot.transform());  // a target: the brain runs every frame
  droid->TriggerGroundSlam("JumpLeft");
  EXPECT_TRUE(droid->hasJumped);
  for (GroundSlamTrigger* t : droid->SlamTriggers()) EXPECT_FALSE(t->GetComponent<Collider>()->enabled());
  // The runs add up to 2.9 s and then 3.1 s, one on each side of the 3 s block.
  engine->RunSeconds(2.9f);
  EXPECT_TRUE(droid->hasJumped);
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(droid->hasJumped) << "the re-arm survives the chase";
  for (GroundSlamTrigger* t : droid->SlamTriggers()) EXPECT_TRUE(t->GetComponent<Collider>()->enabled());
  // The block has just ended, so the refusal that follows can only come from the burrow.
  droid->PlayBurrowDownSound();
  droid->TriggerGroundSlam("JumpUp");
  EXPECT_FALSE(droid->hasJumped) << "a burrowed droid never jumps";
}

TEST_F(AI_CrawlerDroidTest, ASlamTriggerAsksTheDroidToJumpForTheHuntedSideOnly) {
  Droid({0, 0, 0});
  PastStartup();
  GroundSlamTrigger* left = droid->jumpLeftTrigger.get();
  // Brought from 20 m behind to the droid's left side, the 1 m box covers x from -2 to -1, and
  // both robots are placed at its middle.
  left->transform().setLocalPosition({-1.5f, 0.5f, 0});
  HumanoidDamageSys& foe = Robot("Same side", {-1.5f, 0, 0}, tag::EnemyBot);
  EXPECT_FALSE(droid->hasJumped);
  // The first robot must be out of the box before the second arrives at the same spot, or the two
  // would overlap.
  Destroy(foe.gameObject());
  engine->RunFrames(2);
  Robot("Other side", {-1.5f, 0, 0}, tag::Player);
  EXPECT_TRUE(droid->hasJumped);
}

TEST_F(AI_CrawlerDroidTest, AnEmptyMountRearmsInNineSecondsStandingStillAndStaysInCombat) {
  GameObject& catalogue = engine->CreateObject("0A_WeaponsCollection");
  // The spare must be listed here, because the droid does not start a rearm for a rifle the
  // catalogue cannot make.
  catalogue.AddComponent<WeaponsCollection>()->riflePrefabs = {"W_Rifle_AR556"};
  // The single empty name gives a mount with one position and no gun, which is what starts the
  // rearm.
  Droid({0, 0, 0}, tag::EnemyBot, {""});
  droid->backUpWeapon = "W_Rifle_AR556";
  HumanoidDamageSys& bot = Robot("Bot", {0, 0, 40}, tag::Player);
  PastStartup();
  int base = GameDataScript::inCombatCount;
  droid->SetInitialTargetRelay(&bot.transform());
  engine->RunFrames(2);
  ASSERT_TRUE(droid->isGettingNewWeapon);
  EXPECT_TRUE(control->holdAttacking);
  Vector3 at = droid->transform().position();
  // The new gun is already mounted at this point, yet the rearm goes on: 4.1 s and 4.7 s make 8.8
  // s, still rearming, and another 0.4 s makes 9.2 s, finished.
  engine->RunSeconds(4.1f);
  EXPECT_EQ(GameDataScript::inCombatCount, base + 1) << "burrowing to rearm keeps it in combat";
  EXPECT_TRUE(control->HasWeapon());
  engine->RunSeconds(4.7f);
  EXPECT_TRUE(droid->isGettingNewWeapon);
  EXPECT_LT(Vector3::Distance(droid->transform().position(), at), 0.1f) << "no move while rearming";
  engine->RunSeconds(0.4f);
  EXPECT_FALSE(droid->isGettingNewWeapon);
  // The attack hold has to be lifted together with the rearm flag, or the droid would own a gun it
  // never fires.
  EXPECT_FALSE(control->holdAttacking);
  EXPECT_TRUE(control->isAIWeaponsControlActive);
  EXPECT_TRUE(Log::Contains("... Burrow to get weapon Complete! "));
}

// A spare rifle the catalogue cannot make is never fetched: the droid does
// not burrow for nothing every 9 s.
TEST_F(AI_CrawlerDroidTest, AnEmptyMountWithoutASpareInTheCatalogueIsNotRearmed) {
  struct Case {
    const char* what;
    const char* listed;
    const char* spare;
  } cases[] = {{"not listed", "W_Rifle_AR556", "W_Rifle_Heavy_CannonNV"},
               {"listed without a template", "W_Rifle_NoSuchTemplate", "W_Rifle_NoSuchTemplate"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& catalogue = engine->CreateObject("0A_WeaponsCollection");
    catalogue.AddComponent<WeaponsCollection>()->riflePrefabs = {c.listed};
    Droid({0, 0, 0}, tag::EnemyBot, {""});
    droid->backUpWeapon = c.spare;
    HumanoidDamageSys& bot = Robot("Bot", {0, 0, 40}, tag::Player);
    PastStartup();
    droid->SetInitialTargetRelay(&bot.transform());
    // The flag is gathered on every frame because a rearm ends by itself after 9 s; a look at the
    // end of these 10 s could miss one.
    bool burrowed = false;
    for (int i = 0; i < 60 * 10; ++i) {
      engine->Frame();
      burrowed = burrowed || droid->isGettingNewWeapon;
    }
    EXPECT_FALSE(burrowed);
    EXPECT_FALSE(control->HasWeapon());
    EXPECT_FALSE(control->holdAttacking);
    Destroy(droid->gameObject());
    Destroy(bot.gameObject());
    // Each case needs its own list, so the catalogue goes too, and the frame afterwards clears it
    // away before the next is made.
    Destroy(catalogue);
    engine->Frame();
  }
}

TEST_F(AI_CrawlerDroidTest, WithoutTargetItBurrowsAtHomeThreeSecondsLaterUnlessATargetComes) {
  Droid({0, 0, 0});
  HumanoidDamageSys& bot = Robot("Bot", {0, 0, 10}, tag::Player);
  PastStartup();
  int base = GameDataScript::inCombatCount;
  engine->RunSeconds(0.5f);  // at home: the burrow is pending
  ASSERT_TRUE(droid->isBurrowingSoon);
  droid->SetInitialTargetRelay(&bot.transform());
  engine->RunFrames(1);
  EXPECT_FALSE(droid->isBurrowingSoon) << "a target cancels the burrow";
  // The burrow was already pending before the target came, so its 3 s would have run out within
  // this wait.
  engine->RunSeconds(3);
  EXPECT_EQ(GameDataScript::inCombatCount, base + 1) << "the cancelled burrow never came";
  droid->SetInitialTargetRelay(&droid->transform());
  // Losing the target does not end combat by itself. At 2.5 s the droid still counts, and at 3.5
  // s, past the 3 s burrow delay, it no longer does.
  engine->RunSeconds(2.5f);
  EXPECT_EQ(GameDataScript::inCombatCount, base + 1);
  engine->RunSeconds(1);
  EXPECT_EQ(GameDataScript::inCombatCount, base) << "burrowed at home, out of combat";
  EXPECT_FALSE(control->isAIWeaponsControlActive);
}

TEST_F(AI_CrawlerDroidTest, DeathLeavesCombatSwitchesEverythingOffAndTagsTheWreck) {
  Droid({0, 0, 0});
  HumanoidDamageSys& bot = Robot("Bot", {0, 0, 10}, tag::Player);
  PastStartup();
  int base = GameDataScript::inCombatCount;
  droid->SetInitialTargetRelay(&bot.transform());
  // Death arrives as a message by name, and the checks below run without a frame in between, so
  // all of this must happen inside the call.
  droid->gameObject().SendMessage("SetMainBodyAsDead");
  EXPECT_EQ(GameDataScript::inCombatCount, base);
  EXPECT_TRUE(droid->isDead);
  EXPECT_TRUE(droid->CompareTag(tag::DeadTag));
  EXPECT_FALSE(droid->agent->enabled());
  EXPECT_FALSE(control->enabled());
  for (GroundSlamTrigger* t : droid->SlamTriggers()) EXPECT_FALSE(t->GetComponent<Collider>()->enabled());
  // Clears what was left from before death, so a target found after the next call could only come
  // from that call.
  droid->target = nullptr;
  droid->SetInitialTargetRelay(&bot.transform());
  EXPECT_FALSE(droid->target) << "a wreck takes no targets";
  // The droid component itself goes off later than its parts, so this needs a wait and cannot join
  // the checks above.
  engine->RunSeconds(2.1f);
  EXPECT_FALSE(droid->enabled()) << "shut down";
}

}  // namespace
}  // namespace machines_test
