// The multi-enemy detector: one report per second of arrivals, naming the
// nearest; bodies leave when their last collider does; the dead, the
// camouflaged and the wrong side are dropped; a reset reports anew.
#include "enemies/machines/MachinesFixture.h"

namespace machines_test {
namespace {

// Builds a detector of radius 10 on a bare parent, without calling Mount(). The log and detector
// of the base fixture are therefore set, while rack, mount and control stay null and PlaceGuns()
// cannot be used here.
class MultiEnemyDetectorTest : public MachinesTest {
 protected:
  void SetUp() override {
    MachinesTest::SetUp();
    parent = &engine->CreateObject("Mount");
    log = parent->AddComponent<TargetLog>();
    detector = &Detector(*parent, 10);
  }
  // Null stands for no report yet as well as for a newest report with a null target, so tests that
  // need to tell them apart look at the reports themselves.
  Transform* Last() const { return log->reports.empty() ? nullptr : log->reports.back().target.get(); }

  GameObject* parent = nullptr;
};

TEST_F(MultiEnemyDetectorTest, ArrivalsWithinASecondGetOneReportNamingTheNearest) {
  // Both bodies start at z = 30, well outside the radius of 10, so the test alone decides when
  // each one arrives.
  HumanoidDamageSys& far = Robot("Far", {0, 0, 30}, tag::Player);
  HumanoidDamageSys& near = Robot("Near", {0, 0, 30}, tag::Player);
  log->reports.clear();
  MoveTo(far, {0, 0, 8});
  float firstIn = Time::unscaledTime();
  engine->RunSeconds(0.5f);
  MoveTo(near, {0, 0, 4});
  // About 1.4 s have now passed since Far came in but only 0.9 s since Near did. A wait counted
  // from the first arrival would already have reported.
  engine->RunSeconds(0.9f);
  EXPECT_TRUE(log->reports.empty()) << "the second arrival restarted the wait";
  engine->RunSeconds(0.3f);
  ASSERT_EQ(log->reports.size(), 1u);
  EXPECT_EQ(Last(), &near.transform());
  // The bound is the 0.5 s between the arrivals plus the full second that the second arrival
  // started again.
  EXPECT_GE(log->reports[0].realTime - firstIn, 1.5f);
  // Colliders of a body already inside add no report.
  engine->RunSeconds(2);
  EXPECT_EQ(log->reports.size(), 1u);
  EXPECT_EQ(detector->Targets().size(), 2u);
}

TEST_F(MultiEnemyDetectorTest, ABodyThatLeftIsNotChosenAgain) {
  HumanoidDamageSys& a = Robot("A", {0, 0, 3}, tag::Player);
  HumanoidDamageSys& b = Robot("B", {0, 0, 8}, tag::Player);
  // Waiting 1.2 s outlasts the one-second gathering of arrivals, so the report is in before it is
  // checked.
  engine->RunSeconds(1.2f);
  ASSERT_EQ(Last(), &a.transform());
  // A walks out: only once all ten of its colliders are out does it leave.
  MoveTo(a, {0, 0, 60});
  engine->RunSeconds(1.2f);
  EXPECT_FALSE(detector->Contains(&a.transform()));
  EXPECT_EQ(Last(), &b.transform()) << "the one still inside";
  // Asks for a choice directly as well, so the answer does not rest only on the report that the
  // exit caused.
  EXPECT_EQ(detector->GetNewTarget(), &b.transform());
  // The last one leaving: the mount hears its own transform and the set is empty.
  MoveTo(b, {0, 0, -60});
  engine->RunSeconds(1.2f);
  EXPECT_EQ(Last(), &parent->transform());
  EXPECT_TRUE(detector->Targets().empty());
}

TEST_F(MultiEnemyDetectorTest, PartOfABodyLeavingKeepsItInside) {
  HumanoidDamageSys& a = Robot("A", {0, 0, 3}, tag::Player);
  engine->RunSeconds(1.2f);
  ASSERT_EQ(Last(), &a.transform());
  // Its head alone crosses the edge.
  a.colliderHead->transform().setPosition({0, 1.5f, 40});
  // Only the head has moved to z = 40. The other colliders are still around z = 3, so the body
  // must stay in the set and no second report may follow.
  engine->RunSeconds(1.2f);
  EXPECT_TRUE(detector->Contains(&a.transform()));
  EXPECT_EQ(log->reports.size(), 1u);
}

// Foe stands nearest at 1 m, so a first report naming Headless at 2 m already shows that the tag
// is weighed before the distance. Headless and Hidden are then spoiled while inside, which leaves
// Live, the farthest, as the only valid choice.
TEST_F(MultiEnemyDetectorTest, TheDeadTheCamouflagedAndTheWrongSideAreDropped) {
  HumanoidDamageSys& headless = Robot("Headless", {0, 0, 2}, tag::Player);
  HumanoidDamageSys& hidden = Robot("Hidden", {0, 0, 3}, tag::Player);
  HumanoidDamageSys& live = Robot("Live", {0, 0, 7}, tag::Player);
  HumanoidDamageSys& foe = Robot("Foe", {0, 0, 1}, tag::EnemyBot);
  engine->RunSeconds(1.2f);
  ASSERT_EQ(Last(), &headless.transform());
  EXPECT_FALSE(detector->Contains(&foe.transform())) << "not the hunted side";
  // Killed by losing its head: the torso keeps its life.
  headless.noHeadDeath = true;
  headless.colliderHead->MeleeHit(10000);
  engine->RunSeconds(1);
  // Guards the premise: if the torso had died too, the drop below would not prove that losing the
  // head is enough.
  ASSERT_GT(headless.colliderTorso->lifeValue, 0);
  // Only the tag changes. The body never crosses the edge, so the detector has to notice the new
  // side when it chooses.
  hidden.gameObject().setTag(tag::NeutralTag);
  // With no current target left, the next call has to make a fresh choice.
  detector->currentTarget = nullptr;
  EXPECT_EQ(detector->GetNewTarget(), &live.transform());
  EXPECT_FALSE(detector->Contains(&headless.transform()));
  EXPECT_FALSE(detector->Contains(&hidden.transform()));
}

TEST_F(MultiEnemyDetectorTest, ABodyEnteringWithADeadColliderIsNotAdded) {
  HumanoidDamageSys& a = Robot("A", {0, 0, 30}, tag::Player);
  // The life is taken while the body is still outside, so the colliders are already dead on entry.
  // Empty entries in the list are skipped.
  for (auto& c : a.collidersList)
    if (c) c->lifeValue = 0;
  log->reports.clear();
  MoveTo(a, {0, 0, 3});
  engine->RunSeconds(1.5f);
  EXPECT_FALSE(detector->Contains(&a.transform()));
  EXPECT_TRUE(log->reports.empty());
}

TEST_F(MultiEnemyDetectorTest, ResetReportsTheMountAtOnceAndTheBodiesInsideASecondLater) {
  HumanoidDamageSys& a = Robot("A", {0, 0, 3}, tag::Player);
  engine->RunSeconds(1.2f);
  ASSERT_EQ(Last(), &a.transform());
  detector->ResetDetections();
  EXPECT_EQ(Last(), &parent->transform());
  EXPECT_TRUE(detector->Targets().empty());
  // At 0.9 s the mount is still the last report. By 2.2 s the body must be back, although it never
  // moved out and in again.
  engine->RunSeconds(0.9f);
  EXPECT_EQ(Last(), &parent->transform());
  engine->RunSeconds(1.3f);
  EXPECT_EQ(Last(), &a.transform());
}

// The driver itself is untagged and only the vehicle carries the hunted tag, so the body can be
// found through its vehicle alone.
TEST_F(MultiEnemyDetectorTest, ADriverSeatedInAVehicleOfTheHuntedSideCountsOnlyWithTheFlag) {
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag ? "inside vehicles" : "bodies only");
    GameObject& vehicle = engine->CreateObject("Vehicle");
    vehicle.setTag(tag::Player);
    vehicle.transform().setPosition({0, 0, 40});
    HumanoidDamageSys& driver = Robot("Driver", {0, 0, 40}, GameObject::kUntagged);
    // Keeps the driver's world position at z = 40, the same as the vehicle's, so moving the
    // vehicle to z = 3 brings the driver inside the radius.
    driver.transform().SetParent(&vehicle.transform(), true);
    detector->detectInsideVehicles = flag;
    log->reports.clear();
    vehicle.transform().setPosition({0, 0, 3});
    engine->RunSeconds(1.5f);
    EXPECT_EQ(detector->Contains(&driver.transform()), flag);
    EXPECT_EQ(!log->reports.empty() && Last() == &driver.transform(), flag);
    // Clears the scene for the second pass. The 1.2 s after the reset let a delayed report arrive
    // now, before the next pass empties the log and starts counting.
    Destroy(vehicle);
    engine->RunSeconds(0.1f);
    detector->ResetDetections();
    engine->RunSeconds(1.2f);
  }
}

}  // namespace
}  // namespace machines_test
