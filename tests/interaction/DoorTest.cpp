// Sliding doors: the lock with its lamps and panel, the volumes that open them
// for bodies, the trap door's timeline and the saved record of lock states.
#include "interaction/DoorAnimatedSlide.h"

#include <gtest/gtest.h>

#include "body/A_HitCollissions.h"
#include "body/LifeSys.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "support/GameTest.h"

namespace {

using namespace platform;
using namespace game;

// Builds doors by hand and drives their volumes by calling the trigger handlers directly. The
// volumes have no colliders of their own, so no physics contact opens or locks a door behind a
// test's back.
class DoorTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    // The clips carry the names that Door() assigns as sounds, and each lasts half a second.
    AudioSystem::current().clips().Add("Locked", 0.5f);
    AudioSystem::current().clips().Add("Open", 0.5f);
  }
  // A door with its panel, both lamps and its two volumes.
  DoorAnimatedSlide& Door(bool locked, const char* name = "SlideDoor") {
    GameObject& go = engine.CreateObject(name);
    go.AddComponent<AudioSource>();
    GameObject& panel = engine.CreateObject("Panel", &go.transform());
    auto* panelType = panel.AddComponent<ObjectTypeScript>();
    panelType->objectType = "SlideDoor Interaction";
    // The lamp pointers are members and follow the door built last, so a test with several doors
    // can check only the newest one's lamps through them.
    red = &engine.CreateObject("RedIN", &go.transform());
    green = &engine.CreateObject("GreenIN", &go.transform());
    engine.CreateObject("Auto", &go.transform()).AddComponent<DoorAutoTrigger>();
    engine.CreateObject("Inside", &go.transform()).AddComponent<DoorInsideTrigger>();
    auto* door = go.AddComponent<DoorAnimatedSlide>();
    door->controlPanel = panelType;
    door->redIndicatorIN = red;
    door->greenIndicatorIN = green;
    door->lockedSound = "Locked";
    door->openSound = "Open";
    // The second argument sets the lock without an animation, so a new door starts with
    // isAnimating untouched by its setup.
    door->LockDoor(locked, true);
    return *door;
  }
  // A body's torso collider; the body on `layer`.
  Collider& Torso(int bodyLayer) {
    // Body and torso share the layer, and rootBody leads from the collider back to the body. Each
    // call makes a new body, so a test that needs the same one to enter and leave must keep the
    // reference.
    GameObject& body = engine.CreateObject("Body");
    body.setLayer(bodyLayer);
    GameObject& torso = engine.CreateObject("ColliderTorso", &body.transform());
    torso.setLayer(bodyLayer);
    auto* c = torso.AddComponent<BoxCollider>();
    torso.AddComponent<A_HitCollissions>()->rootBody = &body.transform();
    return *c;
  }
  static DoorAutoTrigger& Auto(DoorAnimatedSlide& d) {
    // Finds the volume by its child name and does not check the result, so it works only for doors
    // made by Door().
    return *d.transform().Find("Auto")->gameObject().GetComponent<DoorAutoTrigger>();
  }
  static DoorInsideTrigger& Inside(DoorAnimatedSlide& d) {
    return *d.transform().Find("Inside")->gameObject().GetComponent<DoorInsideTrigger>();
  }
  int Plays(const std::string& clip) const {
    int n = 0;
    // Adds 1 for each matching record and 0 for the others, over the plays of all sources and not
    // just one door's.
    for (const PlayRecord& p : AudioSystem::current().plays()) n += p.clip == clip;
    return n;
  }
  Engine engine;
  GameObject* red = nullptr;
  GameObject* green = nullptr;
};

// Walks one door from unlocked to locked, so each lamp and the panel text are seen in both states.
TEST_F(DoorTest, TheLockShowsOnTheLampsAndThePanel) {
  DoorAnimatedSlide& door = Door(false);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_TRUE(green->activeSelf());
  EXPECT_EQ(door.controlPanel->description, "UNLOCKED");
  door.LockDoor(true, true);
  EXPECT_TRUE(red->activeSelf());
  EXPECT_FALSE(green->activeSelf());
  EXPECT_EQ(door.controlPanel->description, "LOCKED");
  EXPECT_FALSE(door.isAnimating) << "no animation asked";
}

TEST_F(DoorTest, ThePlayerIsRefusedByALockWhileARobotWalksThrough) {
  DoorAnimatedSlide& door = Door(true);
  // Both bodies enter the same volume of the same locked door and differ only in layer. The player
  // goes first, because the robot's entry leaves the door animating and would hide a refusal.
  Auto(door).OnTriggerEnter(Torso(layer::PlayerBody));
  EXPECT_EQ(Plays("Locked"), 1);
  EXPECT_FALSE(door.isAnimating);
  Auto(door).OnTriggerEnter(Torso(layer::RobotBody));
  EXPECT_TRUE(door.isAnimating) << "the robot opens the locked door";
  EXPECT_EQ(Plays("Open"), 1);
}

TEST_F(DoorTest, LeavingTheVolumeClosesAnUnlockedDoorHalfASecondLater) {
  DoorAnimatedSlide& door = Door(false);
  Collider& torso = Torso(layer::PlayerBody);
  Auto(door).OnTriggerEnter(torso);
  // Ends the opening by hand instead of waiting for a clip. The animating flag seen later can then
  // only come from the close.
  door.AnimSetAsOpen();
  Auto(door).OnTriggerExit(torso);
  // The checks at 0.4 s and 0.6 s bracket the half-second delay.
  engine.RunSeconds(0.4f);
  EXPECT_FALSE(door.isAnimating);
  engine.RunSeconds(0.2f);
  EXPECT_TRUE(door.isAnimating) << "the delayed close has started its clip";
}

// Each case spoils one condition of the trap: a dead robot, a destroyed one, or a door opened
// before the time is up. Only the first case, with none of them, ends locked.
TEST_F(DoorTest, ATrapDoorLocksSixRealSecondsAfterStartWhileItsRobotLives) {
  struct Case {
    bool robotDead, robotDestroyed, openedEarly, locks;
  } cases[] = {{false, false, false, true}, {true, false, false, false}, {false, true, false, false},
               {false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.robotDead << c.robotDestroyed << c.openedEarly);
    DoorAnimatedSlide& door = Door(false);
    GameObject& robot = engine.CreateObject("Robot");
    auto* life = robot.AddComponent<LifeSys>();
    life->isDead = c.robotDead;
    door.doorUnlockCondition.aiLives = {Ref<LifeSys>(life)};
    // The list still holds its reference to the destroyed robot, so a listed robot that no longer
    // exists must count like a dead one.
    if (c.robotDestroyed) Destroy(&robot);
    // At half speed a scaled clock would show only about 3 s after six real ones, so a lock that
    // followed scaled time would come too late for the last check.
    Time::setTimeScale(0.5f);
    engine.RunSeconds(1);
    if (c.openedEarly) door.OpenDoor(true);
    // Together with the first second this makes 5.9 s, just short of the limit. The next 0.2 s
    // pass it.
    engine.RunSeconds(4.9f);
    EXPECT_FALSE(door.isLocked);
    engine.RunSeconds(0.2f);
    EXPECT_EQ(door.isLocked, c.locks);
    // The time scale is static and would carry over to the next pass. The checks above do not
    // abort the test, so this line is reached even when one of them fails.
    Time::setTimeScale(1);
  }
}

TEST_F(DoorTest, ThePlayersTorsoInsideTrapsItUntilTheRobotsAreDeadThenFreesIt) {
  DoorAnimatedSlide& door = Door(false);
  auto* life = engine.CreateObject("Robot").AddComponent<LifeSys>();
  door.doorUnlockCondition.aiLives = {Ref<LifeSys>(life)};
  Collider& robotTorso = Torso(layer::RobotBody);
  // The robot's torso goes in first, while the door is still free, so a lock after the player's
  // entry can only be due to the player.
  Inside(door).OnTriggerEnter(robotTorso);
  EXPECT_FALSE(door.isLocked) << "only the player's torso counts";
  Collider& playerTorso = Torso(layer::PlayerBody);
  Inside(door).OnTriggerEnter(playerTorso);
  EXPECT_TRUE(door.isLocked);
  EXPECT_TRUE(door.isAnimating) << "forced shut";
  engine.RunSeconds(0.6f);
  EXPECT_EQ(Plays("Locked"), 1);
  // Finishes the forced close by hand, so that the animating flag checked at the end belongs to
  // the opening.
  door.AnimSetAsClose();
  life->isDead = true;
  // Sends the torso in a second time, because the condition is looked at again on entry. With the
  // only listed robot dead, the same call that trapped the door now frees it.
  Inside(door).OnTriggerEnter(playerTorso);
  EXPECT_FALSE(door.isLocked);
  EXPECT_TRUE(door.isAnimating) << "unlocking opens it";
}

TEST_F(DoorTest, ADoorWithoutListedRobotsIsNeverTrapped) {
  DoorAnimatedSlide& door = Door(false);
  // An empty list does not count as "all robots dead"; the condition stays unmet.
  EXPECT_FALSE(door.doorUnlockCondition.IsConditionMet());
  Inside(door).OnTriggerEnter(Torso(layer::PlayerBody));
  // Runs past the six-second mark, so the timed trap is ruled out along with the one set off by
  // the player's torso.
  engine.RunSeconds(6.5f);
  EXPECT_FALSE(door.isLocked);
}

class DoorsStateSaveTest : public DoorTest {
 protected:
  DoorsStateSave& Save(std::initializer_list<bool> locks) {
    auto* save = engine.CreateObject("Doors").AddComponent<DoorsStateSave>();
    // The order of the arguments becomes the order of the doors, and so the position of each value
    // in the saved record.
    for (bool locked : locks) save->slideDoors.emplace_back(&Door(locked));
    return *save;
  }
  static std::vector<bool> Locks(const DoorsStateSave& s) {
    std::vector<bool> l;
    // An empty position counts as unlocked instead of being left out, so the result always has as
    // many entries as the door list.
    for (auto& d : s.slideDoors) l.push_back(d && d->isLocked);
    return l;
  }
};

TEST_F(DoorsStateSaveTest, TheRecordListsEachDoorInOrderWithoutATrailingComma) {
  DoorsStateSave& save = Save({true, false, true});
  EXPECT_EQ(DoorsStateSave::instance.get(), &save);
  save.SaveStates();
  std::string record;
  ASSERT_TRUE(GameDataScript::GetSlideDoorsState(record));
  EXPECT_EQ(record, "True,False,True");
  // Empties the middle position. Leaving it out would give two values and shift the third door's
  // state onto the second.
  save.slideDoors[1] = nullptr;
  EXPECT_EQ(save.BuildRecord(), "True,False,True") << "a missing door keeps its position";
}

// The authored states are unlocked, unlocked, locked, so an ignored record can be told from one
// that cleared every lock. In "True,maybe,False" the first door locks, the second keeps its state
// and the third unlocks. The last record shows that spaces and letter case do not matter.
TEST_F(DoorsStateSaveTest, LoadingAppliesAMatchingRecordAndIgnoresTheRest) {
  struct Case {
    const char* record;
    std::vector<bool> after;
  } cases[] = {
      {"True,True,False", {true, true, false}},
      {"True,True,False,True", {false, false, true}},  // a record for four doors changes nothing
      {"", {false, false, true}},
      {"True,maybe,False", {true, false, false}},  // the unreadable value leaves its door as authored
      {" true , FALSE ,true", {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Each pass builds a new set of doors, so the states applied by one record cannot leak into
    // the next.
    DoorsStateSave& save = Save({false, false, true});
    GameDataScript::SaveSlideDoorsState(c.record);
    // Loads directly instead of waiting for the delayed load at the start, which the next test
    // covers.
    save.LoadStates();
    EXPECT_EQ(Locks(save), c.after);
  }
}

TEST_F(DoorsStateSaveTest, PositionsWithoutADoorAreSkippedAndTheStartLoadWaitsTwoSeconds) {
  DoorsStateSave& save = Save({false, false, false});
  // Taken before the middle position is emptied, to show that the doors behind a gap still get
  // their own value.
  DoorAnimatedSlide* third = save.slideDoors[2].get();
  save.slideDoors[1] = nullptr;
  // Three values match the three positions, although only two of them still hold a door.
  GameDataScript::SaveSlideDoorsState("True,True,True");
  // The checks at 1.9 s and 2.1 s bracket the two-second wait. No call to LoadStates() is made, so
  // the change must come from the component itself.
  engine.RunSeconds(1.9f);
  EXPECT_FALSE(third->isLocked);
  engine.RunSeconds(0.2f);
  EXPECT_TRUE(save.slideDoors[0]->isLocked);
  EXPECT_TRUE(third->isLocked);
}

}  // namespace
