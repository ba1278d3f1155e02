// Crates: the lid clip and sound, the contents that can be reached only while
// the crate stands open (its carry handle the other way round), and the close
// of a crate that starts moving.
#include "interaction/ObjectCrate.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/ZK_GameData.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

// Sets up one crate whose children each stand for a different treatment: the lid that stays
// reachable, the handle for the closed state, a magazine as contents and a shelf on another layer.
class ObjectCrateTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    AudioSystem::current().clips().Add("CrateOpen", 0.5f);
    AudioSystem::current().clips().Add("CrateClose", 0.5f);
    GameObject& go = engine.CreateObject("Crate01");
    go.setLayer(16);
    go.AddComponent<BoxCollider>();
    go.AddComponent<AudioSource>();
    for (const char* name : {"Lid", "ObjectCarry", "Mag_9MM", "Shelf"}) {
      GameObject& c = engine.CreateObject(name, &go.transform());
      // The shelf differs from the magazine in its layer as well as its name, and serves as the
      // collider that opening and closing must leave alone.
      c.setLayer(std::string(name) == "Shelf" ? 0 : 16);
      c.AddComponent<BoxCollider>();
    }
    crate = go.AddComponent<ObjectCrate>();
    crate->openSound = "CrateOpen";
    crate->closeSound = "CrateClose";
    // Runs one frame after the children and sounds are in place, so the crate has settled into its
    // closed state before a test looks at it.
    engine.Frame();
  }
  // The child must exist and have a collider; neither lookup is checked.
  bool On(const char* child) const {
    return crate->transform().Find(child)->gameObject().GetComponent<Collider>()->enabled();
  }
  // Counts openings and closings together, so one full cycle gives 2.
  int Plays() const { return static_cast<int>(AudioSystem::current().plays().size()); }
  Engine engine;
  ObjectCrate* crate = nullptr;
};

TEST_F(ObjectCrateTest, OpeningReachesTheContentsAndClosingShutsThemAgain) {
  EXPECT_FALSE(On("Mag_9MM")) << "closed at start";
  EXPECT_TRUE(On("ObjectCarry"));
  crate->OpenCrate();
  EXPECT_FALSE(crate->isClosed);
  EXPECT_TRUE(On("Mag_9MM"));
  EXPECT_FALSE(On("ObjectCarry")) << "the handle only while shut";
  EXPECT_TRUE(On("Lid")) << "the lid is never switched";
  EXPECT_TRUE(On("Shelf")) << "nor a collider on another layer";
  EXPECT_TRUE(crate->GetComponent<Collider>()->enabled()) << "nor the crate's own";
  ASSERT_EQ(Plays(), 1);
  EXPECT_EQ(AudioSystem::current().plays().back().clip, "CrateOpen");
  // Repeats the call on an open crate. The count must stay at 1, and the second close below must
  // likewise leave it at 2.
  crate->OpenCrate();
  EXPECT_EQ(Plays(), 1) << "opening an open crate does nothing";
  crate->CloseCrate();
  EXPECT_TRUE(crate->isClosed);
  EXPECT_FALSE(On("Mag_9MM"));
  EXPECT_EQ(AudioSystem::current().plays().back().clip, "CrateClose");
  crate->CloseCrate();
  EXPECT_EQ(Plays(), 2);
}

TEST_F(ObjectCrateTest, WithSoundsOffTheContentsStillSwitch) {
  // With sounds off nothing may be played, yet the colliders must change, so the switching cannot
  // depend on the clip being started.
  ZK_GameData::isSoundOn = false;
  crate->OpenCrate();
  EXPECT_TRUE(On("Mag_9MM"));
  EXPECT_EQ(Plays(), 0);
}

TEST_F(ObjectCrateTest, AnOpenCrateThatStartsMovingClosesAtTheEndOfTheFrame) {
  crate->OpenCrate();
  auto* rb = crate->gameObject().AddComponent<Rigidbody>();
  // The body is made kinematic before a frame runs, so the first frame tests only its presence.
  // Clearing the flag is then the single change before the second frame.
  rb->setIsKinematic(true);
  engine.Frame();
  EXPECT_FALSE(crate->isClosed) << "a kinematic body does not move it";
  rb->setIsKinematic(false);
  engine.Frame();
  EXPECT_TRUE(crate->isClosed);
}

}  // namespace
