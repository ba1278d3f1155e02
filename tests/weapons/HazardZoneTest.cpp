// World hazards: damage zones, land mines and the mine scattering tool.
#include "HazardFixture.h"
#include "body/SoundBroadcastNotify.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/AreaEffectDamage.h"
#include "weapons/LandMine.h"
#include "weapons/LandMineRandomizer.h"
#include "weapons/WeaponType.h"

namespace hazards_test {
namespace {

// Runs area hazards against real colliders and checks who gets hurt, when, and what is left
// behind. A heat zone hits the robot parts inside it on a timer, a mine reacts to something
// entering its trigger sphere, and the scattering tool places template objects on the ground. The
// helpers build the zone and the mine from plain objects, and each test then moves simulated time
// or objects to cause the next event. Many run lengths are chosen to land between two ticks, so
// changing a delay in the tested code shifts what these tests see.
class HazardZoneTest : public HazardTest {
 protected:
  AreaEffectDamage& Zone(Vector3 at, Vector3 size) {
    GameObject& go = engine->CreateObject("HeatZone");
    go.transform().setPosition(at);
    auto* box = go.AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(size);
    auto* zone = go.AddComponent<AreaEffectDamage>();
    zone->heatType = true;
    return *zone;
  }

  // A mine body (a hit collider) with the mine trigger as its child.
  LandMine& Mine(Vector3 at) {
    GameObject& body = engine->CreateObject("MineBody");
    body.transform().setPosition(at);
    body.AddComponent<BoxCollider>()->setSize({0.3f, 0.1f, 0.3f});
    auto* hit = body.AddComponent<A_HitCollissions>();
    hit->maxLifeValue = hit->lifeValue = 100;
    GameObject& trigger = engine->CreateObject("MineTrigger", &body.transform());
    // The trigger is centred in the mine's own collider, so the two overlap from the first frame
    // and the mine has to tell its own body from a real visitor.
    trigger.transform().setLocalPosition(Vector3::zero());
    auto* sphere = trigger.AddComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(0.5f);
    return *trigger.AddComponent<LandMine>();
  }
};

TEST_F(HazardZoneTest, AHeatZoneTicksEveryPartFromSixSecondsAndSparesHeatResistantParts) {
  HumanoidDamageSys& body = Robot("Robot", {0, 0, 0});
  body.colliderHead->sp_HeatResistance = true;
  // The zone spans heights -0.5 to 2.5, enough to cover a standing robot from legs to head.
  Zone({0, 1, 0}, {3, 3, 3});
  // Born now: the first 6 s are harmless, whatever the timer says.
  engine->RunSeconds(5.9f);
  EXPECT_EQ(Lost(body.colliderTorso.get()), 0);
  engine->RunSeconds(2.2f);  // the ticks at 6 s (as the zone wakes) and 8 s
  int lost = Lost(body.colliderTorso.get());
  // One tick costs a part 200. Whether the wake-up tick at 6 s lands as well as the one at 8 s may
  // vary, so one or two ticks are accepted.
  EXPECT_TRUE(lost == 200 || lost == 400) << lost;
  EXPECT_EQ(Lost(body.colliderLegLL.get()), lost);
  EXPECT_EQ(Lost(body.colliderHead.get()), 0);
  // This runs from about 8.1 s to 10.1 s and so takes in exactly one more tick.
  engine->RunSeconds(2);
  EXPECT_EQ(Lost(body.colliderTorso.get()), lost + 200);
}

TEST_F(HazardZoneTest, APartLeavingOrDestroyedDropsOutOfTheZone) {
  HumanoidDamageSys& body = Robot("Robot", {0, 0, 0});
  AreaEffectDamage& zone = Zone({0, 1, 0}, {3, 3, 3});
  engine->RunSeconds(6.5f);
  ASSERT_TRUE(zone.Contains(*body.colliderTorso));
  int lost = Lost(body.colliderTorso.get());
  // Two ways out of the zone are tried at once: this arm is destroyed while inside, and the other
  // parts are carried 20 m away.
  Destroy(body.colliderArmLL->gameObject());
  body.transform().setPosition({20, 0, 0});
  // From 6.5 s to 8.5 s, across the tick at 8 s, which would hurt a part the zone still
  // remembered.
  engine->RunSeconds(2);
  EXPECT_FALSE(zone.Contains(*body.colliderTorso));
  EXPECT_EQ(Lost(body.colliderTorso.get()), lost);
  EXPECT_TRUE(zone.hitColliders.empty());
}

TEST_F(HazardZoneTest, AMineFiresOnceAndNeverOnItsOwnBody) {
  // The body is 0.1 high, so a centre at 0.05 rests it on the ground, whose top is at height 0.
  LandMine& mine = Mine({0, 0.05f, 0});
  auto* mineHit = mine.transform().parent()->GetComponent<A_HitCollissions>();
  engine->RunSeconds(1);
  EXPECT_FALSE(mine.isTriggered) << "its own body overlaps its trigger from the start";
  EXPECT_EQ(mineHit->lifeValue, 100);

  GameObject& crate = engine->CreateObject("Crate");
  // The crate's underside is at 0.25 and the trigger reaches up to 0.55, so it enters the sphere
  // without touching the mine's body.
  crate.transform().setPosition({0, 0.4f, 0});
  crate.AddComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
  auto* crateHit = crate.AddComponent<A_HitCollissions>();
  crate.setTag("ObjectTag");
  (void)crateHit;
  engine->RunFrames(2);
  EXPECT_TRUE(mine.isTriggered);
  // Short enough to catch the mine in the air, before the blast checked 0.2 s later.
  engine->RunSeconds(0.05f);
  EXPECT_GT(mine.transform().parent()->position().y, 0.05f) << "it pops up";
  engine->RunSeconds(0.2f);
  EXPECT_EQ(mineHit->lifeValue, 0) << "its body takes the blast hit";
  int before = mineHit->lifeValue;
  // Leaving and coming back gives the trigger a second entry, which a mine that has already fired
  // must ignore.
  crate.transform().setPosition({5, 0.4f, 0});
  engine->RunFrames(2);
  crate.transform().setPosition({0, 0.4f, 0});
  engine->RunSeconds(0.5f);
  EXPECT_EQ(mineHit->lifeValue, before);
}

TEST_F(HazardZoneTest, AMineTouchedByAThrownWeaponTellsTheOwnersSideOnItsNoise) {
  LandMine& mine = Mine({0, 0.05f, 0});
  mine.soundTagExplosion = "NoiseTagDropObject";
  engine->RunFrames(2);
  GameObject& owner = engine->CreateObject("Owner");
  // The tag goes on the owner and not on the blade, so "Player" on the noise can only be found by
  // going from the blade up to its owner.
  owner.setTag("Player");
  owner.transform().setPosition({0, 0.4f, 0});
  GameObject& blade = engine->CreateObject("W_Knife_Test", &owner.transform());
  blade.transform().setLocalPosition(Vector3::zero());
  blade.AddComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.3f});
  auto* bladeHit = blade.AddComponent<A_HitCollissions>();
  // The link from the hit part to its weapon marks the touching object as a weapon and not as an
  // ordinary prop.
  bladeHit->weaponType = blade.AddComponent<WeaponType>();
  engine->RunSeconds(0.3f);
  ASSERT_TRUE(mine.isTriggered);
  auto tags = FindObjectsOfType<SoundBroadcastNotify>();
  ASSERT_FALSE(tags.empty());
  EXPECT_EQ(tags.back()->senderTag, "Player");
}

TEST_F(HazardZoneTest, ScatteringPlacesMinesOnTheGroundAndReplacesTheOnesBefore) {
  GameObject& tool = engine->CreateObject("MineField");
  // The tool hangs 2 above the ground, so a mine left at that height is easy to tell from one that
  // was placed.
  tool.transform().setPosition({0, 2, 0});
  auto* field = tool.AddComponent<LandMineRandomizer>();
  field->landminePrefab = "NoiseTagDropObject";  // any small template
  field->numOfMines = 5;
  field->placementLimitRadius = 10;
  engine->RunFrames(1);
  field->RandomizeMinePlacements();
  ASSERT_EQ(field->landmines.size(), 5u);
  for (auto& m : field->landmines) {
    ASSERT_TRUE(m);
    // The ground's top is at 0, so mines are sunk 0.2 below the point the ray hits.
    EXPECT_NEAR(m->transform().position().y, -0.2f, 1e-3f);
    EXPECT_EQ(m->transform().parent(), &tool.transform());
    EXPECT_LE(std::abs(m->transform().position().x), 10.0f);
  }
  // A copy of the references, because the next call refills the tool's own list. A reference tests
  // false once its object is destroyed.
  std::vector<Ref<GameObject>> first = field->landmines;
  field->RandomizeMinePlacements();
  // Destroyed objects are gone after the frame, so the old mines are checked after one has run.
  engine->RunFrames(1);
  for (auto& m : first) EXPECT_FALSE(m) << "template instances keep their name, yet they are removed";
  EXPECT_EQ(field->landmines.size(), 5u);
  // Beyond the ground, a mine stays at the tool's height.
  EXPECT_FLOAT_EQ(field->GetYposByRaycast(500, 500), 2);
}

}  // namespace
}  // namespace hazards_test
