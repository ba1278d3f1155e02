// Letting go of a weapon: its pose and layer, the dropped-weapon lists, and
// who is told that the weapon is gone.
#include "interaction/ObjectTypeScript.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponDropsManager.h"
#include "weapons/WeaponFixture.h"
#include "weapons/WeaponStorage.h"

namespace weapons_test {

// Records the removal notices its object receives.
class RemovalRecorder : public Component {
  HC_COMPONENT(RemovalRecorder, Component)
  std::vector<Ref<WeaponType>> removed;
  // Notices are kept in order of arrival and repeated ones are kept too, so the tests can check
  // that exactly one came.
  void WeaponIsRemovedReciecer(WeaponType* w) { removed.emplace_back(w); }
  static void Register(TypeBuilder<RemovalRecorder>& t) {
    // The notice is delivered by this text, so its odd spelling must match the sender's letter for
    // letter, or nothing would be recorded.
    t.handler("WeaponIsRemovedReciecer", &RemovalRecorder::WeaponIsRemovedReciecer);
  }
};
HC_REGISTER_COMPONENT(RemovalRecorder)

namespace {

using game::WeaponDropsManager;

// Drops weapons from holders set up on different layers, then lets the clock run and checks where
// each weapon ended up. A drop acts in two steps: the weapon is loose at once, but it enters a
// list of the WeaponDropsManager only a second later. Most of the checks therefore stand on both
// sides of such a wait. SetUp creates the manager after the base fixture has prepared the engine.
class WeaponDropTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    drops = engine.CreateObject("0A_WeaponsCollection").AddComponent<WeaponDropsManager>();
  }
  // Counts the matches instead of stopping at the first, so that a weapon listed twice shows up as
  // 2. Emptied references match no weapon.
  int Listed(const std::vector<Ref<WeaponType>>& list, WeaponType& w) const {
    int n = 0;
    for (auto& r : list)
      if (r.get() == &w) ++n;
    return n;
  }
  WeaponDropsManager* drops = nullptr;
};

TEST_F(WeaponDropTest, ADroppedGunLiesRolledOnTheLooseLayerAndJoinsItsHoldersListASecondLater) {
  struct Case {
    int holderLayer;
    bool playerList;
  };
  // Both holders are made with the same arguments except for the layer, so the layer alone decides
  // between the player's list and the robots' list.
  for (Case c : {Case{game::layer::PlayerBody, true}, Case{game::layer::RobotBody, false}}) {
    SCOPED_TRACE(c.holderLayer);
    GameObject& holder = Holder("Hands", {0, 0, 0}, "Player", c.holderLayer);
    WeaponType& w = Weapon("W_Pistol_P9", holder);
    // The heading of 30 must survive the drop, while the roll is replaced by 60, which lays the
    // gun on its side.
    w.transform().setRotation(Quaternion::Euler(10, 30, 0));

    w.DropWeapon(false);
    EXPECT_EQ(w.transform().parent(), nullptr);
    EXPECT_EQ(w.GetWeaponUser(), nullptr);
    EXPECT_EQ(w.gameObject().tag(), "ObjectTag");
    EXPECT_EQ(w.gameObject().layer(), game::layer::LooseObject);
    EXPECT_NEAR(w.transform().eulerAngles().z, 60, 0.01f);
    EXPECT_NEAR(w.transform().eulerAngles().y, 30, 0.01f);
    auto* rb = w.GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->isKinematic());
    // Neither list may hold the weapon yet, since entering one waits for a second.
    EXPECT_EQ(Listed(drops->playerDrops, w) + Listed(drops->aiDrops, w), 0);

    engine.RunSeconds(1.1f);
    EXPECT_EQ(Listed(drops->playerDrops, w), c.playerList ? 1 : 0);
    EXPECT_EQ(Listed(drops->aiDrops, w), c.playerList ? 0 : 1);
    EXPECT_TRUE(Log::Contains(">>> WEAPON AddToDropList"));
  }
}

TEST_F(WeaponDropTest, ADropWithAPushLeavesUpwardAndTheIgnorePlayerDropClearsThePlayerForASecondAndAHalf) {
  GameObject& holder = Holder("Hands", {0, 0, 0}, "Player", game::layer::PlayerBody);
  WeaponType& pushed = Weapon("W_Pistol_P9", holder);
  pushed.DropWeapon(true);
  auto* rb = pushed.GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 10) << "the template has no rigid body of its own";
  // The velocity is read before a frame runs, so gravity has not yet taken anything from the push.
  EXPECT_NEAR(rb->velocity().y, 1, 1e-4f);

  WeaponType& w = Weapon("W_Rifle_AR556", holder);
  // Half speed tells real time from game time. At 60 frames a second, 84 frames are 1.4 real
  // seconds but only 0.7 game seconds, and the 12 further frames make 1.6 and 0.8. The layer
  // changes between the two checks, so the wait of 1.5 s runs in real time.
  Time::setTimeScale(0.5f);
  w.DropWeaponIgnorePlayerLayer();
  EXPECT_NEAR(w.GetComponent<Rigidbody>()->velocity().y, 0, 1e-4f) << "no push";
  EXPECT_EQ(w.gameObject().layer(), game::layer::IgnorePlayer);
  // The muzzle point is a separate object, so this shows that the layer change reaches beyond the
  // weapon's own object.
  EXPECT_EQ(w.GetMuzzlePoint()->gameObject().layer(), game::layer::IgnorePlayer);
  engine.RunFrames(84);  // 1.4 real seconds
  EXPECT_EQ(w.gameObject().layer(), game::layer::IgnorePlayer);
  engine.RunFrames(12);
  EXPECT_EQ(w.gameObject().layer(), game::layer::LooseObject);
  EXPECT_EQ(w.gameObject().tag(), "ObjectTag");
}

TEST_F(WeaponDropTest, AWeaponTakenUpWithinTheSecondNeverEntersADropList) {
  GameObject& robot = Holder("RobotHands", {0, 0, 0}, "EnemyBot", 9);
  GameObject& player = Holder("PlayerHands", {2, 0, 0}, "Player", game::layer::PlayerBody);
  WeaponType& w = Weapon("W_Rifle_AR556", robot);
  w.DropWeapon(true);
  engine.RunSeconds(0.5f);
  // Picking up means both steps: a new parent and a new user. Both are done at 0.5 s, before the
  // wait of one second ends.
  w.transform().SetParent(&player.transform(), true);
  w.SetWeaponUser(&player.transform());
  engine.RunSeconds(1.0f);

  EXPECT_EQ(Listed(drops->playerDrops, w), 0);
  EXPECT_EQ(Listed(drops->aiDrops, w), 0);
}

TEST_F(WeaponDropTest, AWeaponDroppedAgainIsListedOnceUnderItsLastHolder) {
  GameObject& robot = Holder("RobotHands", {0, 0, 0}, "EnemyBot", 9);
  GameObject& player = Holder("PlayerHands", {2, 0, 0}, "Player", game::layer::PlayerBody);
  WeaponType& w = Weapon("W_Rifle_AR556", player);
  w.DropWeapon(false);
  engine.RunSeconds(0.3f);
  w.transform().SetParent(&robot.transform(), true);
  w.SetWeaponUser(&robot.transform());
  w.DropWeapon(false);
  engine.RunSeconds(0.3f);
  w.transform().SetParent(&player.transform(), true);
  w.SetWeaponUser(&player.transform());
  w.DropWeapon(false);
  // The drops happen at 0, 0.3 and 0.6 s, so their waits end at 1.0, 1.3 and 1.6 s, each time with
  // the weapon lying loose. The run ends at 2.1 s, after all of them, and still there must be one
  // entry, under the player who dropped it last.
  engine.RunSeconds(1.5f);
  EXPECT_EQ(Listed(drops->playerDrops, w), 1);
  EXPECT_EQ(Listed(drops->aiDrops, w), 0);

  // Added again directly while loose (no holder): it moves, it is not doubled.
  w.AddToDropList();
  w.AddToDropList();
  // With no holder to go by, the weapon counts as a robot's drop, and adding it there takes it out
  // of the player's list.
  EXPECT_EQ(Listed(drops->playerDrops, w), 0);
  EXPECT_EQ(Listed(drops->aiDrops, w), 1);
}

TEST_F(WeaponDropTest, AWornOutWeaponIsNotRemembered) {
  GameObject& holder = Holder("Hands", {0, 0, 0}, "Player", game::layer::PlayerBody);
  WeaponType& w = Weapon("W_Pistol_P9", holder);
  w.weaponLife->lifeValue = 0;
  w.DropWeapon(false);
  // The wait goes past the second, so empty lists mean that the weapon was refused and not just
  // that it is still to come.
  engine.RunSeconds(1.1f);
  EXPECT_TRUE(drops->playerDrops.empty());
  EXPECT_TRUE(drops->aiDrops.empty());
}

TEST_F(WeaponDropTest, TheHoldersRootIsToldThatItsWeaponIsGone) {
  GameObject& body = engine.CreateObject("Robot");
  auto* recorder = body.AddComponent<RemovalRecorder>();
  GameObject& hands = Holder("Hands", {0, 0, 0});
  hands.transform().SetParent(&body.transform());
  WeaponType& w = Weapon("W_Pistol_P9", hands);
  w.DropWeapon(false);
  // No frame has run, so the notice is sent within DropWeapon itself. It reaches the root although
  // the weapon hung one level further down, under the hands.
  ASSERT_EQ(recorder->removed.size(), 1u);
  EXPECT_EQ(recorder->removed[0].get(), &w);
}

TEST_F(WeaponDropTest, AWeaponPulledFromABodyPartHurtsThePartAndTellsTheBody) {
  Body robot = Robot("Robot", {0, 0, 0});
  auto* recorder = robot.root->AddComponent<RemovalRecorder>();
  GameObject* knife = InstantiateTemplate("W_Knife_PlasmaEdge", &robot.armL->transform());
  ASSERT_NE(knife, nullptr);
  auto* w = knife->GetComponent<WeaponType>();

  w->DropWeapon(false);
  // The part starts with 500 life and pays the weapon's own melee damage at the moment the knife
  // is pulled out.
  EXPECT_EQ(robot.armL->lifeValue, 500 - w->meleeDamage);
  ASSERT_EQ(recorder->removed.size(), 1u);
  EXPECT_EQ(recorder->removed[0].get(), w);
}

TEST_F(WeaponDropTest, ARackRecountsHalfASecondAfterAWeaponIsTakenOut) {
  GameObject& rack = engine.CreateObject("WeaponStorage_Wall");
  // The rack stays inactive while it is built, so that its start code runs only once both slots
  // are listed and filled.
  rack.SetActive(false);
  rack.AddComponent<game::ObjectTypeScript>();
  auto* storage = rack.AddComponent<game::WeaponStorage>();
  for (int i = 0; i < 2; ++i) {
    GameObject& slot = engine.CreateObject("Slot" + std::to_string(i), &rack.transform());
    storage->positions.emplace_back(&slot.transform());
    InstantiateTemplate(i == 0 ? "W_Rifle_AR556" : "W_Pistol_P9", &slot.transform());
  }
  rack.SetActive(true);
  engine.RunFrames(1);  // the rack counts what the scene put in its slots at start
  EXPECT_EQ(rack.GetComponent<game::ObjectTypeScript>()->description, "Storage (2/2)");

  WeaponType* pistol = storage->positions[1]->GetComponentInChildren<WeaponType>();
  pistol->DropWeapon(false);
  EXPECT_TRUE(Log::Contains("Weapon Storage WeaponIsRemovedReciecer"));
  engine.RunSeconds(0.4f);
  // At 0.4 s the old count still stands; at 0.6 s, past the half second, it has dropped to 1.
  EXPECT_EQ(storage->weaponCount, 2);
  engine.RunSeconds(0.2f);
  EXPECT_EQ(storage->weaponCount, 1);
  EXPECT_EQ(storage->emptySlot.get(), storage->positions[1].get());
  EXPECT_EQ(rack.GetComponent<game::ObjectTypeScript>()->description, "Storage (1/2)");
}

TEST_F(WeaponDropTest, CleanNamesLoseTheCopySuffix) {
  // One suffix at most is removed for each call: "W_Pistol_P9 2 (Clone)" keeps its 2, while
  // "W_Pistol_P9 2" loses it. The copy mark also goes when no space stands before it.
  struct Case {
    const char* name;
    const char* clean;
  };
  for (Case c : {Case{"W_Rifle_AR556", "W_Rifle_AR556"}, Case{"W_Rifle_AR556 (Clone)", "W_Rifle_AR556"},
                 Case{"W_Pistol_P9 2 (Clone)", "W_Pistol_P9 2"}, Case{"W_Pistol_P9 2", "W_Pistol_P9"},
                 Case{"W_Knife(Clone)", "W_Knife"}}) {
    EXPECT_EQ(WeaponType::CleanName(c.name), c.clean) << c.name;
  }
}

}  // namespace
}  // namespace weapons_test
