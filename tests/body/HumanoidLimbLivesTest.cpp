// Body state bookkeeping: the pod recharge order and shares with the HUD's
// count-up, repair, nanobots, life queries and limb scales.
#include "body/HumanoidDamageSys.h"

#include "body/BodyLimbSaveState.h"
#include "body/BodyTestSupport.h"
#include "body/LimbAbilities.h"
#include "platform/physics/Collider.h"
#include "state/GameDataScript.h"
#include "terminal/PlayerStatsManager.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

// Sets limb lives straight on the colliders, calls the repair and recharge methods, and compares
// what each limb still lacks. Working with the shortfall keeps the cases readable although the
// slots have different maximums. Writing lives directly also skips the effects of a real hit. A
// limb counts as lost only after a frame has let the polling see a life of 0, so tests that need
// an absent limb run one.
class HumanoidLimbLivesTest : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
    body = makeBody("Robot");
    ASSERT_NE(body, nullptr);
  }
  // Every limb at its maximum less the given amounts, set straight on the colliders.
  void missing(const LifeList& amounts) {
    // Writes the same shortfall to each collider of a slot, so both halves of an arm or leg agree.
    // A slot may hold an empty collider place, hence the null check.
    for (int s = 0; s < kLimbSlots; ++s)
      for (A_HitCollissions* c : body->SlotColliders(s))
        if (c) c->lifeValue = c->maxLifeValue - amounts[s];
  }
  // Maximum less current life for each slot, the reverse of missing(): setting shortfalls and
  // reading them back gives the same list.
  LifeList lackOf() const {
    LifeList out{};
    LifeList lives = body->GetLimbLifeValues();
    LifeList max = body->GetLimbMaxLifeValues();
    for (int s = 0; s < kLimbSlots; ++s) out[s] = max[s] - lives[s];
    return out;
  }
  HumanoidDamageSys* body = nullptr;
};

TEST_F(HumanoidLimbLivesTest, RechargeServesTorsoHeadLegsThenRightAndLeftArm) {
  // The pool is used up limb by limb. In the first case 150 gives the torso 100 and the head the
  // remaining 50. In the second, 70 gives 10 to the torso, 10 to the head and 50 to the left leg,
  // which still lacks 50. In the third, the right arm takes 100 and the left arm gets 50.
  struct Case {
    const char* what;
    LifeList missing;
    int pool;
    LifeList lackAfter;
  } cases[] = {
      {"torso full, head by 50", {100, 100, 0, 0, 0, 0}, 150, {50, 0, 0, 0, 0, 0}},
      {"pool runs out on the left leg", {10, 10, 100, 100, 100, 100}, 70, {0, 0, 100, 100, 50, 100}},
      {"right arm before left arm", {0, 0, 100, 100, 0, 0}, 150, {0, 0, 50, 0, 0, 0}},
      {"everything, pool to spare", {5, 5, 5, 5, 5, 5}, 1000, {0, 0, 0, 0, 0, 0}},
      {"a pool of 0 gives nothing", {10, 10, 10, 10, 10, 10}, 0, {10, 10, 10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    // The cases share one body, so each begins by setting every slot afresh.
    missing(c.missing);
    body->RechargeLimbLife(c.pool);
    EXPECT_EQ(LifeListText(lackOf()), LifeListText(c.lackAfter)) << c.what;
  }
}

TEST_F(HumanoidLimbLivesTest, RechargeSkipsAbsentLimbsWithThePoolUnchanged) {
  missing({100, 0, 0, 0, 100, 0});
  body->colliderHead->BulletHit(9999, false);
  engine->Frame();
  // The head must count as detached, not merely as empty, before the recharge is tried.
  ASSERT_TRUE(body->isHeadDetached);
  body->RechargeLimbLife(60);
  // The head lacks 300 but takes nothing, so the whole 60 reaches the leg: 100 missing less 60
  // leaves 40.
  EXPECT_EQ(body->colliderLegLU->lifeValue, 450 - 40) << "the head's share went on to the left leg";

  missing({100, 0, 0, 0, 0, 0});
  body->colliderTorso->lifeValue = 0;
  body->isTorsoDetached = true;  // a spent torso is not served
  body->RechargeLimbLife(0);
  EXPECT_EQ(body->colliderTorso->lifeValue, 0);
}

TEST_F(HumanoidLimbLivesTest, AnArmNeedsWhatItsWeakerColliderLacks) {
  missing({0, 0, 0, 0, 0, 0});
  // Only the upper half is short. The arm's need is 200, taken from the weaker half, and the pool
  // covers it exactly; the full half is held at 400 and does not rise to 600.
  body->colliderArmRU->lifeValue = 200;  // of 400
  body->RechargeLimbLife(200);
  EXPECT_EQ(body->colliderArmRU->lifeValue, 400);
  EXPECT_EQ(body->colliderArmRL->lifeValue, 400) << "the full one stays at its maximum";
}

TEST_F(HumanoidLimbLivesTest, PlayerRechargeCountsEachLimbUpOnTheHudForItsOwnTime) {
  GameObject& hud = engine->CreateObject("HUD");
  auto* stats = hud.AddComponent<PlayerStatsManager>();
  stats->playerBody = &body->gameObject();
  // The count-up belongs to the player's body, so the type is changed before the recharge.
  body->GetPartsManager()->modelType = LimbsPartManager::LimbsModelType::Player;
  missing({100, 100, 100, 100, 100, 100});
  // 600 is exactly six times 100, so each limb is filled and each has a count-up to show.
  body->RechargeLimbLife(600);
  // Each text hides 1.5 s after its count-up; the count-ups take 2, 2.3, 2.6, 2.8, 3.6 and 3.2 s.
  struct Hide {
    int slot;
    float at;
  } order[] = {{1, 3.5f}, {0, 3.8f}, {4, 4.1f}, {5, 4.3f}, {2, 4.7f}, {3, 5.1f}};
  float t = 0;
  for (const Hide& h : order) {
    // Runs to 0.1 s before the text should hide, then 0.2 s across that moment. For the torso, 2 s
    // of counting and 1.5 s of display give 3.5 s, checked at 3.4 s and 3.6 s.
    engine->RunSeconds(h.at - 0.1f - t);
    EXPECT_TRUE(stats->limbStatus[h.slot].shown) << "slot " << h.slot;
    EXPECT_EQ(stats->limbStatus[h.slot].value, body->GetLimbLifeValues()[h.slot]) << "counted up to the new life";
    engine->RunSeconds(0.2f);
    EXPECT_FALSE(stats->limbStatus[h.slot].shown) << "slot " << h.slot;
    t = h.at + 0.1f;
  }
  // A limb already full shows nothing.
  PlayerStatsManager::ShowLimbLifeRestoreText(1, 50, 1);
  EXPECT_FALSE(stats->limbStatus[1].shown);
}

TEST_F(HumanoidLimbLivesTest, NanobotsRepairTheirLimbsBy15Every5Seconds) {
  LimbsPartManager* limbs = body->GetPartsManager();
  GameObject& holder = engine->CreateObject("Nano");
  auto* nano = holder.AddComponent<LimbAbilities>();
  nano->fullSetAbilities.ult_NanoBots = true;
  // Just the head and the left leg carry nanobots. The torso and the right leg lack just as much
  // and serve as controls.
  limbs->abilityManager.SetLimbAbilityRef(0, nano);
  limbs->abilityManager.SetLimbAbilityRef(4, nano);
  missing({100, 100, 0, 0, 100, 100});
  // Restarts the interval here, whatever the frames run by makeBody did to the timer.
  body->nanoRepairUpdateTimer = 0;
  engine->RunSeconds(4.9f);
  EXPECT_EQ(LifeListText(lackOf()), "100,100,0,0,100,100");
  // 5.1 s in all, just past the first repair: 100 missing becomes 85. The next 5 s bring the
  // second repair and 70.
  engine->RunSeconds(0.2f);
  EXPECT_EQ(LifeListText(lackOf()), "85,100,0,0,85,100");
  engine->RunSeconds(5);
  EXPECT_EQ(LifeListText(lackOf()), "70,100,0,0,70,100");
}

TEST_F(HumanoidLimbLivesTest, LimbLivesAreReadAndSetByPartIdAndRepairsSkipDetachedLimbs) {
  EXPECT_EQ(body->GetLimbLifeValue("Model_P_00-legL"), 450);
  EXPECT_EQ(body->GetLimbLifeValue("nothing"), 0);
  EXPECT_FALSE(body->HasLimbDamage());
  EXPECT_EQ(body->GetLimbTotalMaxLifeValues(), 300 + 600 + 400 + 400 + 450 + 450);
  // The limb is found by the part after the dash, so the made-up "X" does not matter. The
  // arguments are a life of 0 and a maximum of 400.
  body->SetLimbLifeValues("X-armL", 0, 400);
  EXPECT_FALSE(body->colliderArmLU->GetCollider()->enabled()) << "a limb loaded at 0 is off";
  EXPECT_FALSE(body->isArmLDetached) << "the polling detaches it";
  engine->Frame();
  EXPECT_TRUE(body->isArmLDetached);
  // A lost limb drops out of the total: 2600 less the arm's 400 is 2200.
  EXPECT_EQ(body->GetLimbTotalMaxLifeValues(), 300 + 600 + 400 + 450 + 450);
  EXPECT_TRUE(body->HasLimbDamage());
  // Both halves of the leg are marked, since either one can be damaged on its own.
  body->SetNanoBots("X-legR", true);
  EXPECT_TRUE(body->colliderLegRU->ult_nanoBots);
  EXPECT_TRUE(body->colliderLegRL->ult_nanoBots);
  body->SetNanoBots("unmatched", true);
  EXPECT_FALSE(body->colliderHead->ult_nanoBots);

  body->RepairLimb(2, 50);
  EXPECT_EQ(body->colliderArmLU->lifeValue, 0) << "a detached limb is not repaired";
  body->colliderLegRL->lifeValue = 440;
  // 440 plus 50 is held at the maximum of 450.
  body->RepairLimb(5, 50);
  EXPECT_EQ(body->colliderLegRL->lifeValue, 450);
}

TEST_F(HumanoidLimbLivesTest, LimbScalesLiveOnTheJoints) {
  // One number per slot, applied to all three axes. The 9 in the torso's place does not reach the
  // torso's limb scale, which reads 1.
  body->SetAllLimbScale(std::string("2,9,0.5,bad,1,1"));
  EXPECT_EQ(body->GetLimbScale(0), (Vector3{2, 2, 2}));
  EXPECT_EQ(body->GetLimbScale(1), (Vector3{1, 1, 1})) << "the torso is the root's scale";
  EXPECT_EQ(body->GetLimbScale(2), (Vector3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(body->GetLimbScale("X-armR"), (Vector3{1, 1, 1})) << "an unreadable entry keeps the natural size";
  // The vector form takes a separate size for each axis and goes straight to the joint.
  body->SetLimbScale("X-legL", {1, 3, 1});
  EXPECT_EQ(body->legLJoint->localScale(), (Vector3{1, 3, 1}));
  // An index beyond the six slots gives the natural size.
  EXPECT_EQ(body->GetLimbScale(9), (Vector3{1, 1, 1}));
}

}  // namespace
