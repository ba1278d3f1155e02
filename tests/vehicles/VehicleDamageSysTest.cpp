// The part damage model: destruction after the frame, the part life list,
// effects outside the first seconds, repair steps and the plain hit receiver.
#include <gtest/gtest.h>

#include "interaction/ObjectTypeScript.h"
#include "interaction/OutlineFillColor.h"
#include "platform/core/Log.h"
#include "vehicles/A_VehicleHitCol.h"
#include "vehicles/VehicleFixture.h"

namespace vehicles_test {

HC_REGISTER_COMPONENT(PartMessageRecorder)

namespace {

// The parts are added in a fixed order that the tests rely on: 0 is the glass with two colliders
// of 500 each, 1 the front lights with 300, 2 the cabin with 1000. Life lists use the same order.
class VehicleDamageSysTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    car = &Vehicle("VEH_DL-01_Truck");
    recorder = car->AddComponent<PartMessageRecorder>();
    glassA = &HitCollider(*car, "GlassA", {0, 1, 1});
    glassB = &HitCollider(*car, "GlassB", {0, 1, 1.5f});
    lights = &HitCollider(*car, "Lights", {0, 0.5f, 2}, 300, 300);
    cabin = &HitCollider(*car, "Cabin", {0, 1.2f, 0}, 1000, 1000);
    Part(*car, {glassA, glassB}).isGlass = true;
    Part(*car, {lights}).isFrontLights = true;
    DestructibleBodyPart& c = Part(*car, {cabin});
    c.isCabin = true;
    c.callBackFunction = "DestroyedPodGlass";
    Model(*car).glassDestroyEffect = "FX_VehicleGlassBreak";
    Model(*car).destroyedEffect = "FX_VehiclePartDestroyed";
  }
  // Looks the part up on each call, so tests hold no reference to it while another part is being
  // added.
  DestructibleBodyPart& part(size_t i) { return Model(*car).destructibleParts[i]; }

  GameObject* car = nullptr;
  PartMessageRecorder* recorder = nullptr;
  A_HitCollissions *glassA = nullptr, *glassB = nullptr, *lights = nullptr, *cabin = nullptr;
};

TEST_F(VehicleDamageSysTest, APartWithOneColliderAtZeroIsDestroyedAfterTheFrame) {
  glassA->lifeValue = 40;
  glassB->lifeValue = 0;
  // A part's life is that of its weakest collider: 40 and 0 read as 0, not as a sum or an average.
  // The value is there at once, but the part only dies when a frame has run.
  EXPECT_EQ(part(0).GetLifeValue(), 0);
  engine.Frame();
  EXPECT_TRUE(part(0).IsDead());
  EXPECT_TRUE(glassA->isDead);
  EXPECT_FALSE(glassA->GetCollider()->enabled());
  EXPECT_FALSE(part(0).displayMeshes[0]->activeSelf());
  EXPECT_EQ(Model(*car).GetLifeValuesString(), "0,300,1000");
  EXPECT_FALSE(part(1).IsDead());
}

TEST_F(VehicleDamageSysTest, DyingPartsSendTheirCallbackThenTheirCabinAndLightMessagesOnce) {
  cabin->lifeValue = 0;
  lights->lifeValue = 0;
  engine.RunFrames(3);
  // The order follows the part list and not the order of the damage: the lights (part 1) report
  // before the cabin (part 2), though the cabin was emptied first. Within the cabin, its own
  // callback goes before SetCabinOpen.
  EXPECT_EQ(recorder->received, (std::vector<std::string>{"SetFrontLightsNG", "DestroyedPodGlass", "SetCabinOpen"}));
  Model(*car).ReCheckSendDestroyMessages();
  // The recheck sends all three messages again for parts that are already dead, so the count goes
  // from 3 to 6.
  EXPECT_EQ(recorder->received.size(), 6u);
}

// The glass dies in the first frame and stays dead, so the later checks also show that its effect
// is not made up for once the three seconds are over.
TEST_F(VehicleDamageSysTest, EffectsSpawnOnlyAfterTheFirstThreeSecondsAndGlassHasItsOwn) {
  glassA->lifeValue = 0;
  engine.Frame();
  EXPECT_EQ(CountNamed("FX_VehicleGlassBreak"), 0) << "a part lost while the model starts comes back silently";
  engine.RunSeconds(3.1f);
  lights->lifeValue = 0;
  cabin->lifeValue = 0;
  engine.Frame();
  EXPECT_EQ(CountNamed("FX_VehiclePartDestroyed"), 2);
  EXPECT_EQ(CountNamed("FX_VehicleGlassBreak"), 0);
}

// The large fixed value keeps an empty part from reading as 0 and dying in the first frame. It
// also fills the part's place in the life list, so later fields stay aligned.
TEST_F(VehicleDamageSysTest, APartWithoutCollidersReads99999AndNeverDies) {
  Part(*car, {});
  engine.RunFrames(2);
  EXPECT_EQ(part(3).GetLifeValue(), DestructibleBodyPart::kNoColliderLife);
  EXPECT_FALSE(part(3).IsDead());
  EXPECT_EQ(Model(*car).GetLifeValuesString(), "500,300,1000,99999");
}

TEST_F(VehicleDamageSysTest, ThePartLifeListReadsBackAndIgnoresExtraFields) {
  // The three parts take the first three fields, and 7 and 8 are dropped. A part's one value goes
  // to each of its colliders, so both panes get 120.
  Model(*car).SetLifeValues("120,0,640,7,8");
  EXPECT_EQ(glassA->lifeValue, 120);
  EXPECT_EQ(glassB->lifeValue, 120);
  EXPECT_EQ(lights->lifeValue, 0);
  EXPECT_EQ(Model(*car).GetLifeValuesString(), "120,0,640");
  // Loading a 0 does not destroy the part by itself; the next frame does, as with ordinary damage.
  engine.Frame();
  EXPECT_TRUE(part(1).IsDead());
}

// Lists from an old or damaged save: the fields that do not read as a whole
// number leave their parts as they are, and nothing throws.
TEST_F(VehicleDamageSysTest, MalformedLifeListsLeaveTheirPartsAlone) {
  // An unreadable field is skipped but still uses up its place: ",200," changes only the second
  // part, and "99999999999,5,5" leaves the first at 500 and sets the others to 5. Trailing
  // characters spoil a field, so "12x", "1.5" and "2e3" are not read as 12, 1 and 2.
  struct Case {
    const char* list;
    const char* after;
  } cases[] = {
      {"", "500,300,1000"},          {"100", "100,300,1000"},       {"100,", "100,300,1000"},
      {",200,", "500,200,1000"},     {"abc,12x,9", "500,300,9"},   {"1.5,2e3,-", "500,300,1000"},
      {"99999999999,5,5", "500,5,5"}, {",,,,", "500,300,1000"},
  };
  for (const Case& c : cases) {
    // The rows share one vehicle, so the lives are reset before each list.
    glassA->lifeValue = glassB->lifeValue = 500;
    lights->lifeValue = 300;
    cabin->lifeValue = 1000;
    EXPECT_NO_THROW(Model(*car).SetLifeValues(c.list));
    EXPECT_EQ(Model(*car).GetLifeValuesString(), c.after) << "list \"" << c.list << "\"";
  }
}

TEST_F(VehicleDamageSysTest, DamageIsStickyEvenAfterAFullRepair) {
  EXPECT_FALSE(Model(*car).HasDamage());
  lights->lifeValue = 299;
  EXPECT_TRUE(Model(*car).HasDamage());
  // The repair adds up to 2000 but stops at the collider's maximum of 300. The damage mark is a
  // record of having been hit, so it outlives the repair.
  EXPECT_TRUE(Model(*car).RepairAllParts(2000, ""));
  EXPECT_EQ(lights->lifeValue, 300);
  EXPECT_TRUE(Model(*car).HasDamage());
  EXPECT_TRUE(part(1).hasDamage);
}

TEST_F(VehicleDamageSysTest, ADestroyedPartComesBackOnlyWhenAllItsCollidersAreFull) {
  glassA->lifeValue = 0;
  engine.Frame();
  ASSERT_TRUE(part(0).IsDead());
  part(0).displayMeshes[0]->AddComponent<game::OutlineFillColor>();
  glassB->lifeValue = 100;
  // Each collider gains 300: the first goes from 0 to 300, the second from 100 to 400. Both are
  // short of 500, so the part stays destroyed and the call returns false.
  EXPECT_FALSE(Model(*car).RepairAllParts(300, "FX_VehicleRepairSparks"));
  EXPECT_TRUE(part(0).IsDead());
  EXPECT_EQ(glassA->lifeValue, 300);
  EXPECT_EQ(glassB->lifeValue, 400);
  EXPECT_FALSE(part(0).displayMeshes[0]->activeSelf());
  EXPECT_EQ(CountNamed("FX_VehicleRepairSparks"), 1) << "one spark where a collider is still short";

  // Another 300 each would give 600 and 700, which are capped at 500. With both full, the part,
  // its collider and its mesh come back.
  EXPECT_TRUE(Model(*car).RepairAllParts(300, "FX_VehicleRepairSparks"));
  EXPECT_FALSE(part(0).IsDead());
  EXPECT_FALSE(glassA->isDead);
  EXPECT_TRUE(glassA->GetCollider()->enabled());
  EXPECT_TRUE(part(0).displayMeshes[0]->activeSelf());
  engine.Frame();
  // The outline was put on the mesh while it was destroyed, and coming back has to remove it; the
  // frame before this check lets the removal take effect.
  EXPECT_EQ(part(0).displayMeshes[0]->GetComponent<game::OutlineFillColor>(), nullptr);

  // Whole again, it takes damage and can be destroyed a second time.
  glassB->MeleeHit(600);
  engine.Frame();
  EXPECT_TRUE(part(0).IsDead());
}

TEST_F(VehicleDamageSysTest, LifePercentageIsTheSumOfLivesOverTheSumOfMaxima) {
  EXPECT_FLOAT_EQ(Model(*car).GetLifePercentage(), 1.0f);
  glassA->lifeValue = 0;
  cabin->lifeValue = 500;
  // Colliders are counted singly here, not by the weakest of each part: 0 + 500 + 300 + 500 over
  // 500 + 500 + 300 + 1000.
  EXPECT_FLOAT_EQ(Model(*car).GetLifePercentage(), 1300.0f / 2300.0f);
}

// Losing a leg releases the root body from its kinematic state, so physics takes over and it
// drops.
TEST_F(VehicleDamageSysTest, ALegPartMakesTheBodyFall) {
  A_HitCollissions& leg = HitCollider(*car, "Leg", {1, 0, 0});
  Part(*car, {&leg}).isLeg = true;
  leg.lifeValue = 0;
  engine.Frame();
  EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
}

class VehicleHitColTest : public VehicleTest {};

TEST_F(VehicleHitColTest, HitsStopAtZeroAndTheTorsoIsMarkedDamagedOnce) {
  GameObject& go = engine.CreateObject("ColliderTorso");
  go.AddComponent<BoxCollider>();
  auto* info = go.AddComponent<game::ObjectTypeScript>();
  info->objectName = "Crawler";
  auto* hit = go.AddComponent<game::A_VehicleHitCol>();
  go.SendMessage("MeleeHit", 60);
  // The receiver starts at 100, so 60 leaves 40, and the hit of 70 after it stops at 0 instead of
  // going to -30.
  EXPECT_FLOAT_EQ(hit->lifeValue, 40);
  hit->BulletHit(70);
  EXPECT_FLOAT_EQ(hit->lifeValue, 0);
  EXPECT_EQ(info->objectName, "Crawler (Damaged)");
  // Raising the life lets the receiver be spent a second time, which shows that the suffix is not
  // added to the name twice.
  hit->lifeValue = 10;
  go.SendMessage("HitPushBack", 30);
  EXPECT_EQ(info->objectName, "Crawler (Damaged)");
  hit->MeleeHit(5);
  EXPECT_FLOAT_EQ(hit->lifeValue, 0) << "a spent receiver ignores further hits";
}

}  // namespace
}  // namespace vehicles_test
