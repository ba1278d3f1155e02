// The crawler bomb: woken once by the first body of its side, chasing at 8 in
// mine mode and at 4 (8 beyond 9 m) as a pet, its burrow events, and a spent
// bomb that stops for good.
#include "enemies/machines/AI_CrawlerBomb.h"
#include "enemies/machines/CrawlerMineTrigger.h"
#include "enemies/machines/MachinesFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavAgent.h"

namespace machines_test {
namespace {

// Builds a crawler bomb with a wake trigger and a mine as children, then drives it either through
// robots stepping into the trigger or directly through AttackTarget. Bomb() leaves the latest
// bomb, its hit collider and its trigger in the fixture's fields, which the tests read after
// running frames. Tests that build several bombs destroy the old one and run a frame before the
// next, so that two never share the ground.
class AI_CrawlerBombTest : public MachinesTest {
 protected:
  void SetUp() override {
    MachinesTest::SetUp();
    BakeGround();
  }

  AI_CrawlerBomb& Bomb(Vector3 at, bool pet) {
    // Awake is held back because isPetMode and landMineTrigger are set after the component is
    // added; AwakeObject then wakes the finished hierarchy in one go.
    engine->setAwakeSuspended(true);
    GameObject& b = engine->CreateObject("CrawlerBomb");
    b.setLayer(layer::RobotBody);
    b.transform().setPosition(at);
    b.AddComponent<AudioSource>()->playOnAwake = false;
    b.AddComponent<NavAgent>()->radius = 0.3f;
    b.AddComponent<BoxCollider>()->setSize({0.6f, 0.4f, 0.6f});
    hit = b.AddComponent<A_HitCollissions>();
    hit->maxLifeValue = hit->lifeValue = 100;
    GameObject& wake = engine->CreateObject("WakeTrigger", &b.transform());
    auto* sphere = wake.AddComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(2);
    trigger = wake.AddComponent<CrawlerMineTrigger>();
    GameObject& mine = engine->CreateObject("Mine", &b.transform());
    bomb = b.AddComponent<AI_CrawlerBomb>();
    bomb->isPetMode = pet;
    bomb->landMineTrigger = &mine;
    engine->setAwakeSuspended(false);
    engine->AwakeObject(b);
    engine->RunFrames(1);
    return *bomb;
  }

  A_HitCollissions* hit = nullptr;
  CrawlerMineTrigger* trigger = nullptr;
  AI_CrawlerBomb* bomb = nullptr;
};

TEST_F(AI_CrawlerBombTest, StartMakesItAnEnemyBodyAndOnlyAMineBombCarriesALiveMine) {
  for (bool pet : {true, false}) {
    SCOPED_TRACE(pet ? "pet" : "mine");
    Bomb({0, 0, 0}, pet);
    EXPECT_TRUE(bomb->CompareTag(tag::EnemyBot));
    EXPECT_EQ(hit->GetRootBodyObject(), &bomb->transform());
    if (pet) {
      EXPECT_FALSE(bomb->landMineTrigger->activeSelf()) << "a pet carries no live mine";
    }
    // Burrowing down first puts both modes in the same state, so the mine's state after the burrow
    // up comes from that event alone.
    bomb->PlayBurrowDownSound();
    EXPECT_FALSE(bomb->landMineTrigger->activeSelf()) << "off while burrowed";
    bomb->PlayBurrowUpSound();
    EXPECT_FALSE(bomb->isburrowed);
    EXPECT_EQ(bomb->landMineTrigger->activeSelf(), !pet);
    EXPECT_NEAR(bomb->boxCollilder->center().y, 0.18f, 1e-5f);
    bomb->PlayBurrowDownSound();
    EXPECT_TRUE(bomb->isburrowed);
    EXPECT_FALSE(bomb->landMineTrigger->activeSelf());
    // A box 0.4 tall centred at -0.27 spans -0.47 to -0.07, wholly below the bomb's origin.
    EXPECT_NEAR(bomb->boxCollilder->center().y, -0.27f, 1e-5f);
    Destroy(bomb->gameObject());
    engine->RunFrames(1);
  }
}

TEST_F(AI_CrawlerBombTest, TheWrongSideWakesNothingAndTheFirstOfTheSideWakesItForGood) {
  Bomb({0, 0, 0}, false);
  // At 1 m this robot is well inside the trigger's 2 m sphere, so its tag alone keeps the bomb
  // asleep.
  HumanoidDamageSys& foe = Robot("Foe", {1, 0, 0}, tag::EnemyBot);
  EXPECT_FALSE(trigger->isTriggered);
  EXPECT_FALSE(bomb->target);
  Destroy(foe.gameObject());
  engine->RunFrames(2);
  HumanoidDamageSys& first = Robot("First", {1, 0, 0}, tag::Player);
  ASSERT_TRUE(trigger->isTriggered);
  ASSERT_TRUE(bomb->target);
  // The target is a limb's transform, so it is compared through the root body that the limb's hit
  // collider reports.
  EXPECT_EQ(bomb->target->GetComponent<A_HitCollissions>()->GetRootBodyObject(), &first.transform())
      << "it chases the limb that stepped in";
  Transform* chased = bomb->target.get();
  // The second robot is also 1 m away, on the other side; the stored pointer must not change.
  Robot("Second", {-1, 0, 0}, tag::Player);
  EXPECT_EQ(bomb->target.get(), chased);
}

TEST_F(AI_CrawlerBombTest, AMineBombGallopsEvenNearAndAPetWalksWithinNineMetres) {
  struct Case {
    bool pet;
    float distance, speed;
  } cases[] = {{false, 5, 8}, {false, 15, 8}, {true, 5, 4}, {true, 15, 8}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.pet ? "pet" : "mine") + " at " + std::to_string(c.distance));
    Bomb({0, 0, 0}, c.pet);
    GameObject& t = engine->CreateObject("Target");
    t.transform().setPosition({0, 0, c.distance});
    bomb->AttackTarget(&t.transform());
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(bomb->agent->speed, c.speed);
    Destroy(bomb->gameObject());
    Destroy(t);
    engine->RunFrames(1);
  }
}

TEST_F(AI_CrawlerBombTest, ASpentBombFallsSilentAndStopsWhereItBlew) {
  Bomb({0, 0, 0}, false);
  GameObject& t = engine->CreateObject("Target");
  t.transform().setPosition({0, 0, 20});
  bomb->AttackTarget(&t.transform());
  engine->RunSeconds(0.5f);
  // The bomb must really be moving here, or the standstill checked below would prove nothing.
  ASSERT_GT(bomb->agent->velocity().magnitude(), 1.0f);
  hit->lifeValue = 0;
  engine->RunSeconds(0.5f);
  EXPECT_FALSE(bomb->audio->enabled());
  // Sampled half a second after the life ran out, so a short slide to a halt does not count as
  // movement.
  Vector3 at = bomb->transform().position();
  engine->RunSeconds(1);
  EXPECT_LT(Vector3::Distance(bomb->transform().position(), at), 0.05f);
  EXPECT_TRUE(bomb->agent->isStopped());
}

}  // namespace
}  // namespace machines_test
