// Trigger overlaps: enter, stay and exit; triggers enabled, grown or moved over
// colliders already there; disabling ends overlaps silently; the layer matrix.
#include "PhysicsFixture.h"

namespace platform::testing {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A box body "Car" at (0, 5, 0), no gravity, with a trigger sphere "Sensor" on a child.
  struct Rider {
    GameObject& car;
    Rigidbody* body;
    GameObject& sensor;
  };
  Rider CarWithSensor() {
    GameObject& car = Object("Car", {0, 5, 0});
    car.AddComponent<BoxCollider>();
    Rigidbody* rb = car.AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    GameObject& sensor = engine.CreateObject("Sensor", &car.transform());
    auto* s = sensor.AddComponent<SphereCollider>();
    s->setIsTrigger(true);
    s->setRadius(1.5f);
    return {car, rb, sensor};
  }
};

TEST_F(TriggerTest, TriggerEnabledOverAStaticColliderReportsEnterToBothObjects) {
  BoxCollider& wall = Box("Wall", {0, 0, 0}, {2, 2, 2});
  EventRecorder& wallRec = Record(wall.gameObject());
  GameObject& zone = Object("Zone", {0.5f, 0, 0});
  EventRecorder& zoneRec = Record(zone);
  auto* s = zone.AddComponent<SphereCollider>();
  s->setIsTrigger(true);
  s->setEnabled(false);
  engine.RunFrames(5);
  EXPECT_EQ(zoneRec.count("TriggerEnter"), 0);
  s->setEnabled(true);
  engine.Frame();
  EXPECT_EQ(zoneRec.count("TriggerEnter", "Wall"), 1);
  EXPECT_EQ(wallRec.count("TriggerEnter", "Zone"), 1);
  engine.RunFrames(10);  // 10 frames at 1/60 s: about 8 fixed steps of 0.02 s
  EXPECT_EQ(zoneRec.count("TriggerEnter"), 1);
  EXPECT_GE(zoneRec.count("TriggerStay", "Wall"), 7);
  zone.transform().setPosition({10, 0, 0});
  engine.RunFrames(3);
  EXPECT_EQ(zoneRec.count("TriggerExit", "Wall"), 1);
  EXPECT_EQ(wallRec.count("TriggerExit", "Zone"), 1);
}

TEST_F(TriggerTest, DisablingOrDestroyingEndsOverlapsWithoutExit) {
  BoxCollider& a = Box("A", {0, 0, 0}, {1, 1, 1});
  BoxCollider& b = Box("B", {0.2f, 0, 0}, {1, 1, 1});
  b.setIsTrigger(true);
  EventRecorder& rec = Record(a.gameObject());
  engine.RunFrames(3);
  ASSERT_EQ(rec.count("TriggerEnter", "B"), 1);
  b.setEnabled(false);
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerExit"), 0);
  b.setEnabled(true);  // overlapping again: a fresh enter
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerEnter", "B"), 2);
  b.setEnabled(false);  // off and on again before any step: still a fresh enter
  b.setEnabled(true);
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerEnter", "B"), 3);
  EXPECT_EQ(rec.count("TriggerExit"), 0);
  Destroy(b.gameObject());
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerExit"), 0);
}

// Removing most of the world's colliders at once (as an unload does) leaves the
// others reporting as before.
TEST_F(TriggerTest, CollidersLeftAfterMassRemovalKeepReporting) {
  GameObject& zone = Object("Zone", {0, 0, 0});
  auto* s = zone.AddComponent<SphereCollider>();
  s->setIsTrigger(true);
  s->setRadius(3);
  EventRecorder& rec = Record(zone);
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 10; ++i) boxes.push_back(&Box("Box" + std::to_string(i), {i * 0.2f - 1, 0, 0}, {0.5f, 0.5f, 0.5f}));
  engine.RunFrames(3);
  ASSERT_EQ(rec.count("TriggerEnter"), 10);
  for (int i = 0; i < 7; ++i) Destroy(boxes[i]->gameObject());
  engine.RunFrames(3);
  const int stays = rec.count("TriggerStay", "Box8");
  engine.RunFrames(3);
  EXPECT_GT(rec.count("TriggerStay", "Box8"), stays);
  zone.transform().setPosition({50, 0, 0});
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerExit"), 3);
  for (int i = 7; i < 10; ++i) EXPECT_EQ(rec.count("TriggerExit", "Box" + std::to_string(i)), 1);
}

TEST_F(TriggerTest, GrowingSphereReportsEachColliderItNewlyCovers) {
  Box("Near", {2, 0, 0}, {1, 1, 1});
  Box("Far", {5, 0, 0}, {1, 1, 1});
  GameObject& blast = Object("Blast", {0, 0, 0});
  EventRecorder& rec = Record(blast);
  auto* s = blast.AddComponent<SphereCollider>();
  s->setIsTrigger(true);
  s->setRadius(0.1f);
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerEnter"), 0);
  s->setRadius(2.0f);
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerEnter", "Near"), 1);
  EXPECT_EQ(rec.count("TriggerEnter", "Far"), 0);
  s->setRadius(5.0f);
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerEnter", "Near"), 1);  // still inside: no second enter
  EXPECT_EQ(rec.count("TriggerEnter", "Far"), 1);
}

TEST_F(TriggerTest, LayerMatrixFiltersTriggers) {
  ProjectSettings::current().setLayersCollide(10, 11, false);
  BoxCollider& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 10);
  zone.setIsTrigger(true);
  EventRecorder& rec = Record(zone.gameObject());
  Box("Ignored", {0, 0, 0}, {1, 1, 1}, 11);
  Box("Seen", {1, 0, 0}, {1, 1, 1}, 12);
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerEnter", "Ignored"), 0);
  EXPECT_EQ(rec.count("TriggerEnter", "Seen"), 1);
}

TEST_F(TriggerTest, TriggerOnAChildOfABodyCallsTheBodyObjectToo) {
  BoxCollider& target = Box("Target", {0, 0, 0}, {1, 1, 1});
  Rider r = CarWithSensor();
  EventRecorder& carRec = Record(r.car);
  EventRecorder& sensorRec = Record(r.sensor);
  engine.RunFrames(3);
  EXPECT_EQ(carRec.count("TriggerEnter"), 0);
  r.body->MovePosition({0, 1.2f, 0});  // the sensor rides along and reaches the target
  engine.RunFrames(3);
  EXPECT_EQ(sensorRec.count("TriggerEnter", "Target"), 1);
  EXPECT_EQ(carRec.count("TriggerEnter", "Target"), 1);
  EXPECT_EQ(target.gameObject().GetComponent<EventRecorder>(), nullptr);
}

// A trigger riding on a body follows its object once the body is removed, and
// rides on the next body added above it.
TEST_F(TriggerTest, TriggerOnABodyKeepsFollowingWhenTheBodyGoesAndAnotherComes) {
  Box("Target", {0, 0, 0}, {1, 1, 1});
  Rider r = CarWithSensor();
  EventRecorder& rec = Record(r.sensor);
  engine.RunFrames(3);
  engine.Destroy(r.body);
  engine.RunFrames(2);
  r.car.transform().setPosition({0, 1.2f, 0});  // no body now: the sensor follows the transform
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerEnter", "Target"), 1);
  Rigidbody* again = r.car.AddComponent<Rigidbody>();
  again->setIsKinematic(true);
  engine.RunFrames(2);
  again->MovePosition({0, 8, 0});
  engine.RunFrames(3);
  EXPECT_EQ(rec.count("TriggerExit", "Target"), 1);
  EXPECT_NEAR(r.sensor.transform().position().y, 8, 1e-3f);
}

// Re-collecting a trigger's contents: shrinking it to nothing ends every overlap,
// even of a collider enclosing its centre, and the authored size brings them back.
TEST_F(TriggerTest, ShrunkToNothingEverythingInsideExitsAndReentersOnRegrow) {
  struct Case {
    const char* name;
    bool sphere;
    Vector3 at;  // cases sit apart in one scene
  };
  for (Case c : {Case{"box", false, {0, 0, 0}}, Case{"sphere", true, {100, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    GameObject& zone = Object(std::string("Zone-") + c.name, c.at);
    EventRecorder& rec = Record(zone);
    BoxCollider* box = nullptr;
    SphereCollider* ball = nullptr;
    if (c.sphere) {
      ball = zone.AddComponent<SphereCollider>();
      ball->setRadius(2);
      ball->setIsTrigger(true);
    } else {
      box = zone.AddComponent<BoxCollider>();
      box->setSize({4, 4, 4});
      box->setIsTrigger(true);
    }
    Box(std::string("Enclosing-") + c.name, c.at, {1, 1, 1});  // contains the trigger's centre
    std::string enclosing = std::string("Enclosing-") + c.name, crate = std::string("Crate-") + c.name;
    Body(Sphere(crate, c.at + Vector3{1, 0, 0}, 0.3f)).setUseGravity(false);
    engine.RunFrames(3);
    ASSERT_EQ(rec.count("TriggerEnter", enclosing), 1);
    ASSERT_EQ(rec.count("TriggerEnter", crate), 1);

    if (ball) ball->setRadius(0);
    else box->setSize(Vector3::zero());
    engine.RunFrames(3);
    EXPECT_EQ(rec.count("TriggerExit", enclosing), 1);
    EXPECT_EQ(rec.count("TriggerExit", crate), 1);
    rec.events.clear();
    engine.RunFrames(3);
    EXPECT_EQ(rec.count("TriggerStay"), 0);  // nothing stays in an empty trigger

    if (ball) ball->setRadius(2);
    else box->setSize({4, 4, 4});
    engine.RunFrames(3);
    EXPECT_EQ(rec.count("TriggerEnter", enclosing), 1);
    EXPECT_EQ(rec.count("TriggerEnter", crate), 1);
  }
}

// Inherits every hook of the recorder without overriding one itself.
class InheritedRecorder : public EventRecorder {
  HC_COMPONENT(InheritedRecorder, EventRecorder)
};
HC_REGISTER_COMPONENT(InheritedRecorder)

// Only objects and components that can hear a call are visited: a listener
// added to an object with none yet, or one that only inherits the hooks, must
// still be called.
TEST_F(TriggerTest, ListenersAddedDuringAnOverlapOrInheritingTheHooksAreCalled) {
  BoxCollider& a = Box("A", {0, 0, 0}, {1, 1, 1});
  BoxCollider& b = Box("B", {0.2f, 0, 0}, {1, 1, 1});
  b.setIsTrigger(true);
  engine.RunFrames(3);  // overlapping, and nobody on A listens
  EventRecorder& late = Record(a.gameObject());
  auto& inherited = *a.gameObject().AddComponent<InheritedRecorder>();
  engine.RunFrames(3);
  EXPECT_GE(late.count("TriggerStay", "B"), 1);
  EXPECT_GE(inherited.count("TriggerStay", "B"), 1);
  b.transform().setPosition({10, 0, 0});
  engine.RunFrames(3);
  EXPECT_EQ(late.count("TriggerExit", "B"), 1);
  EXPECT_EQ(inherited.count("TriggerExit", "B"), 1);
}

TEST_F(TriggerTest, EmptyTriggerIsNotFoundByQueriesThatSeeTriggers) {
  BoxCollider& zone = Box("Zone", {0, 0, 0}, Vector3::zero());
  zone.setIsTrigger(true);
  engine.RunFrames(1);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1, Physics::AllLayers, QueryTriggerInteraction::Collide).empty());
}

}  // namespace
}  // namespace platform::testing
