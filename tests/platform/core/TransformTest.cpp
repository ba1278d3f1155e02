// Transform hierarchy math and reparenting, and finding objects by name, path and tag.
#include <gtest/gtest.h>

#include "Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Near.h"

namespace platform {
namespace {

// A parent with a turn and an uneven scale, so that mixing up the order of scale, rotation and
// translation changes the results. The members are references into the engine, which the base
// class constructs first, and parent must stay declared before child because child's initialiser
// uses it.
class TransformTest : public EngineTest {
 protected:
  // parent: at (1,2,3), turned 90 degrees about Y, scaled (2,1,0.5)
  TransformTest() : parent(engine.CreateObject("Parent")), child(engine.CreateObject("Child", &parent.transform())) {
    Transform& p = parent.transform();
    p.setLocalPosition({1, 2, 3});
    p.setLocalRotation(Quaternion::Euler(0, 90, 0));
    p.setLocalScale({2, 1, 0.5f});
  }
  GameObject& parent;
  GameObject& child;
};

// The local point (1,0,0) becomes (2,0,0) by scale, (0,0,-2) by the turn and (1,2,1) once the
// parent's position is added. The two 90 degree turns add up to 180.
TEST_F(TransformTest, ChildWorldValuesComeThroughTheParent) {
  Transform& c = child.transform();
  c.setLocalPosition({1, 0, 0});
  c.setLocalRotation(Quaternion::Euler(0, 90, 0));
  // Scaled x by 2, then a quarter turn about Y takes +X to -Z (left-handed, Y up).
  EXPECT_TRUE(VecNear(c.position(), {1, 2, 1}));
  EXPECT_TRUE(SameRotation(c.rotation(), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(VecNear(c.forward(), {0, 0, -1}));
  EXPECT_TRUE(VecNear(c.lossyScale(), {2, 1, 0.5f}));
  // A direction is only rotated, so its length stays 1. A vector is also scaled: z goes from 2 to
  // 1 by the parent's 0.5 and is then turned onto +X.
  EXPECT_TRUE(VecNear(parent.transform().TransformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(VecNear(parent.transform().TransformVector({0, 0, 2}), {1, 0, 0}));
}

// Two uneven scales with rotations between them exercise the inverse path: setPosition has to turn
// a world point into a local one through both ancestors.
TEST_F(TransformTest, WorldAndLocalRoundTripThroughAThreeLevelChain) {
  GameObject& grand = engine.CreateObject("Grand", &child.transform());
  child.transform().setLocalPosition({0, 1, -2});
  child.transform().setLocalRotation(Quaternion::Euler(30, 0, 45));
  child.transform().setLocalScale({1, 3, 1});
  Transform& g = grand.transform();
  const Vector3 worldPoints[] = {{0, 0, 0}, {5, -1, 2}, {-3, 4, 10}};
  for (Vector3 w : worldPoints) {
    g.setPosition(w);
    EXPECT_TRUE(VecNear(g.position(), w));
    // Checks the stored local position independently of the getter: taking it through the direct
    // parent must land on the same world point.
    EXPECT_TRUE(VecNear(child.transform().TransformPoint(g.localPosition()), w));
    EXPECT_TRUE(VecNear(g.InverseTransformPoint(g.TransformPoint(w)), w));
  }
  const Quaternion target = Quaternion::Euler(10, 200, -35);
  g.setRotation(target);
  EXPECT_TRUE(SameRotation(g.rotation(), target));
  EXPECT_TRUE(VecNear(g.InverseTransformDirection(g.TransformDirection({0.3f, -0.2f, 0.9f})),
                      {0.3f, -0.2f, 0.9f}));
}

// Runs the same move twice, once solving for new local values and once leaving them alone. Each
// round uses its own object and moves it back out to the root, so the second starts from the same
// hierarchy.
TEST_F(TransformTest, SetParentKeepsWorldOrLocalValuesAsAsked) {
  for (bool stays : {true, false}) {
    SCOPED_TRACE(stays ? "world position stays" : "local values kept");
    GameObject& loose = engine.CreateObject(stays ? "Stays" : "Keeps");
    Transform& t = loose.transform();
    t.setLocalPosition({4, 0, 1});
    t.setLocalRotation(Quaternion::Euler(0, 45, 0));
    t.setLocalScale({2, 2, 2});
    t.SetParent(&parent.transform(), stays);
    EXPECT_EQ(t.parent(), &parent.transform());
    // The sibling index must address the object in its parent's child list, where the fixture's
    // child already holds a place.
    EXPECT_EQ(parent.transform().GetChild(t.GetSiblingIndex()), &t);
    if (stays) {
      EXPECT_TRUE(VecNear(t.position(), {4, 0, 1}));
      EXPECT_TRUE(SameRotation(t.rotation(), Quaternion::Euler(0, 45, 0)));
      EXPECT_TRUE(VecNear(t.lossyScale(), {2, 2, 2}));
      // To keep a world scale of 2 on each axis, the local scale is divided by the parent's: 2/2,
      // 2/1 and 2/0.5 give (1,2,4).
      EXPECT_TRUE(VecNear(t.localScale(), {1, 2, 4}));
    } else {
      EXPECT_TRUE(VecNear(t.localPosition(), {4, 0, 1}));
      EXPECT_TRUE(VecNear(t.position(), parent.transform().TransformPoint({4, 0, 1})));
      // Here the local scale stays (2,2,2) and is multiplied by the parent's (2,1,0.5), so the
      // object changes size in the world.
      EXPECT_TRUE(VecNear(t.lossyScale(), {4, 2, 1}));
    }
    // And back out to the root: world values stay by default.
    Vector3 before = t.position();
    t.SetParent(nullptr);
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_TRUE(VecNear(t.position(), before));
  }
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  GameObject& grand = engine.CreateObject("Grand", &child.transform());
  // Accepting this would close a loop Parent, Child, Grand, Parent, and a walk up to the root
  // would have no end. The call logs and leaves the hierarchy as it was, which the root() check
  // confirms from the bottom.
  parent.transform().SetParent(&grand.transform());
  EXPECT_TRUE(Log::Contains("Cannot parent 'Parent' under its own child"));
  EXPECT_EQ(parent.transform().parent(), nullptr);
  EXPECT_EQ(grand.transform().root().gameObject().name(), "Parent");
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDeactivatesInHierarchy) {
  GameObject& off = engine.CreateObject("Off");
  off.SetActive(false);
  // An object's own flag stays true under an inactive parent; only the combined state changes, and
  // it must be worked out again on each move, in both directions.
  child.transform().SetParent(&off.transform());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  child.transform().SetParent(&parent.transform());
  EXPECT_TRUE(child.activeInHierarchy());
}

// GameObject::Find and tags over a small tree:
//   Robot/Arm/Hand, Robot/Leg, Crate (inactive), Other/Arm
class FindTest : public EngineTest {
 protected:
  // Creation order matters to the tests. Robot's Arm comes before Other's Arm, so a bare "Arm"
  // finds the first, and Crate comes before Other, so it takes precedence among the "Grip" objects
  // once it is active.
  FindTest() {
    GameObject& robot = engine.CreateObject("Robot");
    GameObject& arm = engine.CreateObject("Arm", &robot.transform());
    engine.CreateObject("Hand", &arm.transform()).setTag("Grip");
    engine.CreateObject("Leg", &robot.transform());
    GameObject& crate = engine.CreateObject("Crate");
    crate.setTag("Grip");
    crate.SetActive(false);
    GameObject& other = engine.CreateObject("Other");
    other.setTag("Grip");
    engine.CreateObject("Arm", &other.transform()).setTag("Grip");
  }
};

TEST_F(FindTest, FindsActiveObjectsByNameAndPath) {
  struct Case {
    const char* query;
    const char* expectPath;  // null: not found
  };
  const Case cases[] = {
      {"Robot", "Robot"},
      {"Hand", "Robot/Arm/Hand"},
      {"Arm", "Robot/Arm"},  // first in creation order
      {"Robot/Arm/Hand", "Robot/Arm/Hand"},
      {"Arm/Hand", "Robot/Arm/Hand"},
      {"Other/Arm", "Other/Arm"},
      {"/Robot/Leg", "Robot/Leg"},
      {"/Arm", nullptr},  // not a root
      {"Robot/Hand", nullptr},
      {"Crate", nullptr},  // inactive
      {"robot", nullptr},  // names are case-sensitive
      {"", nullptr},
      {"Robot/", nullptr},
  };
  // A path may start at an object below the root, as "Arm/Hand" does, but each further name must
  // be a direct child, so "Robot/Hand" fails. A leading slash ties the first name to a root
  // object.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    GameObject* found = GameObject::Find(c.query);
    if (c.expectPath) {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->transform().path(), c.expectPath);
    } else {
      // The streamed part is evaluated only when the check fails, which is when found is not null,
      // so the dereference is valid.
      EXPECT_EQ(found, nullptr) << found->transform().path();
    }
  }
  GameObject* robot = GameObject::Find("Robot");
  // Transform::Find searches below its own transform, so the path leaves out "Robot".
  EXPECT_EQ(robot->transform().Find("Arm/Hand"), &GameObject::Find("Hand")->transform());
  EXPECT_EQ(robot->transform().Find("Arm/Nope"), nullptr);
}

TEST_F(FindTest, ObjectsMarkedForDestructionAreNotFound) {
  // No frame runs here: the object is only marked, and lookups must skip it from then on. The mark
  // does not extend to Hand in tag lookups.
  Destroy(GameObject::Find("Robot"));
  EXPECT_EQ(GameObject::Find("Robot"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Grip")->name(), "Hand");  // not marked itself
}

TEST_F(FindTest, TagsFindActiveObjectsInCreationOrder) {
  std::vector<std::string> paths;
  for (GameObject* g : GameObject::FindGameObjectsWithTag("Grip")) paths.push_back(g->transform().path());
  EXPECT_EQ(paths, (std::vector<std::string>{"Robot/Arm/Hand", "Other", "Other/Arm"}));
  EXPECT_EQ(GameObject::FindWithTag("Grip")->name(), "Hand");
  EXPECT_EQ(GameObject::FindWithTag("grip"), nullptr);

  GameObject::Find("Hand")->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Grip")->name(), "Other");
  GameObject* crate = nullptr;
  // Crate is inactive, so GameObject::Find cannot return it and the engine's own object list is
  // searched instead.
  for (auto& g : engine.objects())
    if (g->name() == "Crate") crate = g.get();
  crate->SetActive(true);
  EXPECT_EQ(GameObject::FindWithTag("Grip")->name(), "Crate");
}

}  // namespace
}  // namespace platform
