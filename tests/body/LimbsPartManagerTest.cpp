// Limbs a body wears: the start-up load by model type (player from the store,
// robots from the catalogue or their save entry), drops and re-attaching, the
// player's limb save and status lines.
#include "body/LimbsPartManager.h"

#include "body/BodyLimbSaveState.h"
#include "body/BodyTestSupport.h"
#include "body/LifeSys.h"
#include "enemies/AI_Weapons.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/OutlineFillColor.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "support/TestScene.h"
#include "terminal/PlayGameTerminal.h"
#include "weapons/WeaponDropsManager.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;
using Model = LimbsPartManager::LimbsModelType;

// Fixture for bodies that load their limbs while the engine runs. A test puts saved strings in the
// store, spawns a body, runs the engine past the load and then reads slots, colliders and the
// store again.
class LimbsPartManagerTest : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
  }
  // A body from the template with its model type and save id set before it loads.
  LimbsPartManager* spawn(Model type, const std::string& uID = "0", Vector3 at = {}) {
    GameObject* go = InstantiateTemplate("RobotBody", at, Quaternion::identity());
    // A missing template gives null here instead of a crash on the name below.
    if (!go) return nullptr;
    go->setName("Body-" + uID);
    auto* limbs = go->GetComponent<LimbsPartManager>();
    // The load waits for a start delay, so the type and the save id set here are in place before
    // it reads them. Tests use the same gap to fill the store or change fields after spawning.
    limbs->modelType = type;
    go->GetComponent<BodyLimbSaveState>()->uID = uID;
    // The player's limbs are stored under PlayerLimbs and PlayerLife, not under a body id, so its
    // per-body save component is taken off.
    if (type == Model::Player) Destroy(go->GetComponent<BodyLimbSaveState>());
    return limbs;
  }
  HumanoidDamageSys* bodyOf(LimbsPartManager* l) { return l->GetComponent<HumanoidDamageSys>(); }
  // The title console, where the player's status lines go.
  void makeTitleConsole() {
    // The label and the terminal sit on one object, and the terminal's consoleText is wired to
    // that label by its scene path. Status lines can then be read back from the label's text.
    LoadResult r = testsupport::LoadObjects(
        {testsupport::SceneObject("Title").With("TextLabel").With("PlayGameTerminal",
                                                                   {{"consoleText", "Title#TextLabel"}})},
        "title");
    ASSERT_TRUE(r.ok) << r.error;
  }
  static void store(const std::string& key, const std::string& value) {
    GameDataScript::playerData.SaveString(key, value);
  }
  static std::string stored(const std::string& key) { return GameDataScript::playerData.GetString(key); }
};

TEST_F(LimbsPartManagerTest, LoadsOnlyAfterItsStartDelay) {
  LimbsPartManager* limbs = spawn(Model::AI);
  // At 1.2 s the body is still inside its delay and at 1.4 s the parts are on. The initialised
  // flag follows later and is set by 2.45 s, which is why other tests here run 2.5 s before they
  // look at a loaded body.
  engine->RunSeconds(1.2f);
  EXPECT_EQ(limbs->partIDs_inUse[1], kNoLimb);
  engine->RunSeconds(0.2f);
  EXPECT_EQ(limbs->partIDs_inUse[1], "Model_P_00-torso");
  EXPECT_FALSE(limbs->isInitialized);
  engine->RunSeconds(1.05f);
  EXPECT_TRUE(limbs->isInitialized);
}

TEST_F(LimbsPartManagerTest, PlayerLoadsDefaultLimbsFromAnEmptyStoreAndSavesThemBack) {
  ASSERT_NO_FATAL_FAILURE(makeTitleConsole());
  LimbsPartManager* limbs = spawn(Model::Player);
  engine->RunSeconds(2.5f);
  HumanoidDamageSys* body = bodyOf(limbs);
  // With nothing stored the player starts without a right arm and a left leg. Slots 3 and 4 read
  // None, and the same two positions in the life list are 0.
  EXPECT_EQ(limbs->GetLimbsInUse(), "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,None,None,Model_P_00-legR");
  EXPECT_EQ(LifeListText(body->GetLimbLifeValues()), "210,400,210,0,0,210");
  EXPECT_TRUE(body->isArmRDetached);
  EXPECT_TRUE(body->isLegLDetached);
  EXPECT_TRUE(body->isImmobilized) << "a leg at 0 leaves the player prone";
  const std::string& title = PlayGameTerminal::Instance()->consoleText->text;
  EXPECT_NE(title.find("[SYS] <?> Missing Right Arm"), std::string::npos) << title;
  EXPECT_NE(title.find("[SYS] <?> Missing Left Leg"), std::string::npos);
  EXPECT_EQ(title.find("Head Damage"), std::string::npos) << "a head above 100 writes nothing";

  // The head goes from 210 to 190, so the saved life list must show the present value and not the
  // one it was loaded with.
  body->colliderHead->BulletHit(20, false);
  limbs->SavePlayerLimbsData();
  EXPECT_EQ(stored("PlayerLimbs"), "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,None,None,Model_P_00-legR");
  EXPECT_EQ(stored("PlayerLife"), "190,400,210,0,0,210");
  EXPECT_TRUE(Log::Contains("Player Body Saved"));
}

TEST_F(LimbsPartManagerTest, ThePlayersLimbStatusSaysMissingAtZeroAndCriticalAtLowLife) {
  ASSERT_NO_FATAL_FAILURE(makeTitleConsole());
  // The status call is made directly with a slot and a life, so the engine is not run and this
  // body's own limb values play no part.
  LimbsPartManager* limbs = spawn(Model::Dummy);
  struct Case {
    int slot, life;
    // A life of 0 reads as missing for the head, arm and leg slots, while the torso in slot 1
    // reads as critical even at 0. The upper edge of critical is 100, and 101 writes nothing.
    const char* line;
  } cases[] = {{0, 0, "<?> Missing Head"},        {0, 100, "<!> Head Damage Critical"},
               {1, 0, "<!> Body Damage Critical"}, {1, 50, "<!> Body Damage Critical"},
               {3, 0, "<?> Missing Right Arm"},    {5, 1, "<!> Right Leg Damage Critical"}};
  // This is a reference to the console's own text, so clearing it empties the console. Without
  // that, a line left by an earlier case could satisfy the search.
  std::string& title = PlayGameTerminal::Instance()->consoleText->text;
  for (const Case& c : cases) {
    title.clear();
    limbs->ShowPlayerStatusMsg(c.slot, c.life);
    EXPECT_NE(title.find(std::string("[SYS] ") + c.line), std::string::npos) << c.slot << " " << c.life;
  }
  title.clear();
  limbs->ShowPlayerStatusMsg(2, 101);
  EXPECT_EQ(title, "");
}

TEST_F(LimbsPartManagerTest, ASavedPlayerTorsoAtZeroComesBackAtHalfItsCatalogueLife) {
  // The torso, second in the list, is saved at 0. The catalogue gives Model_P_00-torso 600, so it
  // comes back at 300 and the player lives. A robot with the same zero is replaced by a lifeless
  // body instead.
  store("PlayerLife", "300,0,400,400,450,450");
  store("PlayerLimbs", "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,Model_P_00-legR");
  LimbsPartManager* limbs = spawn(Model::Player);
  engine->RunSeconds(2.5f);
  EXPECT_EQ(bodyOf(limbs)->colliderTorso->lifeValue, 300);
  EXPECT_FALSE(bodyOf(limbs)->lifeSystem->isDead);
}

TEST_F(LimbsPartManagerTest, RobotWithoutSaveWearsCatalogueLimbsAndStandsUp) {
  LimbsPartManager* limbs = spawn(Model::AI, "R1");
  engine->RunSeconds(2.5f);
  // No entry is stored for R1, so these are the catalogue's lives for the Model_P_00 set.
  EXPECT_EQ(LifeListText(bodyOf(limbs)->GetLimbLifeValues()), "300,600,400,400,450,450");
  EXPECT_EQ(limbs->GetComponent<Animator>()->GetInteger("StartPose"), -1);
}

// The saved lives, not the catalogue's, come back on a robot saved without its pose.
TEST_F(LimbsPartManagerTest, RobotRestoresItsSavedLives) {
  // The list follows slot order, so 0 belongs to the left arm, 390 to the right arm and 40 to the
  // right leg. Only lives are stored for R2, with no place.
  store("BDLIFE-R2", "120,500,0,390,450,40");
  LimbsPartManager* limbs = spawn(Model::AI, "R2");
  engine->RunSeconds(2.5f);
  HumanoidDamageSys* body = bodyOf(limbs);
  EXPECT_EQ(body->colliderHead->lifeValue, 120);
  EXPECT_EQ(body->colliderTorso->lifeValue, 500);
  EXPECT_EQ(body->colliderArmRU->lifeValue, 390);
  EXPECT_EQ(body->colliderLegRL->lifeValue, 40);
  EXPECT_EQ(body->colliderHead->maxLifeValue, 300) << "maxima stay the catalogue's";
  EXPECT_TRUE(body->isArmLDetached) << "a saved 0 is detached by the polling";
  EXPECT_FALSE(body->lifeSystem->isDead);
}

// A robot saved dead gives way to a lifeless body, at its saved place when it
// has one and at its own place otherwise; it never stands there dead.
TEST_F(LimbsPartManagerTest, ADeadRobotIsReplacedByALifelessBodyWhetherOrNotItsPlaceWasSaved) {
  // Both robots spawn at (5, 0, 5). R3 has no saved place, so its body lies there; R4 has one at
  // (2, 0, 7), which wins over the spawn point. In both cases the body is set 0.25 higher.
  struct Case {
    const char* uID;
    bool placeSaved;
    Vector3 expected;
  } cases[] = {{"R3", false, {5, 0.25f, 5}}, {"R4", true, {2, 0.25f, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uID);
    store(std::string("BDLIFE-") + c.uID, "300,0,400,400,450,450");
    if (c.placeSaved) GameDataScript::SaveObjTransform(c.uID, Vector3{2, 0, 7}, Quaternion::identity());
    LimbsPartManager* robot = spawn(Model::AI, c.uID, {5, 0, 5});
    // The Ref turns false once its object is destroyed, whereas the raw robot pointer must not be
    // used after the run below.
    Ref<GameObject> robotRef = &robot->gameObject();
    engine->RunSeconds(1.4f);
    EXPECT_FALSE(robotRef) << "the robot gives way to a lifeless body";
    // The replacement goes by the robot's name, so this lookup finds it once the robot itself is
    // gone. The model type checked next tells the two apart.
    GameObject* dummy = GameObject::Find(std::string("Body-") + c.uID);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->GetComponent<LimbsPartManager>()->modelType, Model::Passive);
    EXPECT_EQ(dummy->GetComponent<BodyLimbSaveState>()->uID, c.uID);
    EXPECT_NEAR(Vector3::Distance(dummy->transform().position(), c.expected), 0, 1e-4f);
    EXPECT_FALSE(dummy->GetComponent<LimbsPartManager>()->GetComponent<Animator>()->GetBool("PickUpBody"));
    // The lifeless body was only just made and goes through a load of its own, so its tag and
    // torso life are read after another full wait.
    engine->RunSeconds(2.5f);
    EXPECT_EQ(dummy->tag(), "DeadTag");
    EXPECT_EQ(bodyOf(dummy->GetComponent<LimbsPartManager>())->colliderTorso->lifeValue, 0);
  }
}

// A robot saved with nothing but its torso had been swapped for that loose
// torso: no body is built for it and it does not stand up again.
TEST_F(LimbsPartManagerTest, ARobotSavedAsALooseTorsoDoesNotComeBack) {
  for (bool placeSaved : {true, false}) {
    SCOPED_TRACE(placeSaved ? "place saved" : "no place saved");
    // The torso keeps 420 while every other slot is 0. That differs from a torso at 0, which
    // brings a lifeless body: here nothing at all takes the robot's place.
    store("BDLIFE-R8", "0,420,0,0,0,0");
    // Both rounds share the id R8, so the second must remove the place stored by the first or it
    // would test the same case again.
    if (placeSaved) GameDataScript::SaveObjTransform("R8", Vector3{2, 0, 7}, Quaternion::identity());
    else GameDataScript::playerData.RemoveString("TRNSFRM-R8");
    LimbsPartManager* robot = spawn(Model::AI, "R8");
    Ref<GameObject> robotRef = &robot->gameObject();
    engine->RunSeconds(2.5f);
    EXPECT_FALSE(robotRef);
    EXPECT_EQ(GameObject::Find("Body-R8"), nullptr);
    int looseTorsos = 0;
    // A limb's type is "Limb " followed by its part ID. The missing parent is what marks a torso
    // as loose rather than worn.
    for (ObjectTypeScript* o : FindObjectsOfType<ObjectTypeScript>())
      if (o->objectType == "Limb Model_P_00-torso" && !o->transform().parent()) ++looseTorsos;
    EXPECT_EQ(looseTorsos, 0) << "no second loose torso is made";
  }
}

// A robot saved without a hand had dropped what it held then; the weapon is
// destroyed at load, not dropped (and saved as a drop) once more.
TEST_F(LimbsPartManagerTest, WeaponsOfHandsLostBeforeTheSaveAreDestroyedNotDroppedAgain) {
  // The gun goes with the right arm (slot 3, W1) and the knife with the left arm (slot 2, W2). In
  // W3 the torso is at 0, so the robot is replaced and both weapons go.
  struct Case {
    const char* uID;
    const char* lives;
    bool gunGoes, knifeGoes;
  } cases[] = {{"W1", "300,600,400,0,450,450", true, false},
               {"W2", "300,600,0,400,450,450", false, true},
               {"W3", "300,0,400,400,450,450", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uID);
    GameObject& dropsObject = engine->CreateObject("Drops");
    // Each round gets its own drops manager, so an empty list afterwards speaks for this robot
    // alone.
    auto* drops = dropsObject.AddComponent<WeaponDropsManager>();
    store(std::string("BDLIFE-") + c.uID, c.lives);
    LimbsPartManager* robot = spawn(Model::AI, c.uID);
    auto* weapons = robot->GetComponent<AI_Weapons>();
    // The weapons are parented to the hands before the engine runs, so the robot already holds
    // them when its load finds an arm missing.
    GameObject* gun = InstantiateTemplate("W_Pistol_P9", {}, Quaternion::identity(), weapons->gunHandPos.get());
    GameObject* blade =
        InstantiateTemplate("W_Knife_PlasmaEdge", {}, Quaternion::identity(), weapons->knifeHandPos.get());
    ASSERT_TRUE(gun && blade);
    weapons->pistol = &gun->transform();
    weapons->knife = &blade->transform();
    weapons->currentWeapon = game::WeaponKind::Pistol;
    Ref<GameObject> gunRef = gun, bladeRef = blade;
    Ref<AI_Weapons> weaponsRef = weapons;
    engine->RunSeconds(2.5f);
    // An empty Ref means the weapon was destroyed, so its negation is compared with the expected
    // loss. In W1 and W2 the other hand's weapon must survive.
    EXPECT_EQ(!gunRef, c.gunGoes);
    EXPECT_EQ(!bladeRef, c.knifeGoes);
    EXPECT_TRUE(drops->aiDrops.empty()) << "nothing is dropped";
    // A weapon that was dropped rather than destroyed would show up here without a parent.
    for (WeaponType* w : FindObjectsOfType<WeaponType>())
      EXPECT_NE(w->transform().parent(), nullptr) << w->gameObject().name() << " lies loose";
    // In W3 the component went with the robot, so the Ref is tested first. In W2 the pistol is
    // still held, so there is no change to Unarmed to expect.
    if (weaponsRef && c.gunGoes) {
      EXPECT_EQ(weaponsRef->currentWeapon, game::WeaponKind::Unarmed);
    }
    // The round's objects are removed so they cannot count in the next one. For W3 the name now
    // finds the lifeless replacement, and the null check covers a body that is not there.
    for (GameObject* o : {&dropsObject, GameObject::Find(std::string("Body-") + c.uID)})
      if (o) Destroy(*o);
    engine->Frame();
  }
}

TEST_F(LimbsPartManagerTest, ARobotSavedWithEveryLimbSpentIsDestroyed) {
  // With every slot at 0 the robot itself is gone by 1.5 s, soon after the start delay ends.
  store("BDLIFE-R5", "0,0,0,0,0,0");
  LimbsPartManager* limbs = spawn(Model::AI, "R5");
  Ref<GameObject> ref = &limbs->gameObject();
  engine->RunSeconds(1.5f);
  EXPECT_FALSE(ref);
}

TEST_F(LimbsPartManagerTest, PassiveBodyWearsItsListAndLiesDead) {
  LimbsPartManager* limbs = spawn(Model::Passive, "P1");
  // The list is set after spawning but before the engine runs, so the load reads it. Its entries
  // follow slot order, and None leaves a slot bare, which detaches both arms here.
  limbs->passiveModels = "Model_P_02-head,Model_P_02-torso,None,None,Model_P_02-legL,Model_P_02-legR";
  LimbsPartManager* own = spawn(Model::Passive, "P2");
  own->passiveModels = "";
  engine->RunSeconds(2.5f);
  EXPECT_EQ(own->partIDs_inUse[1], "Model_P_00-torso") << "the empty list is the body's own first set";
  EXPECT_EQ(limbs->GetLimbsInUse(), "Model_P_02-head,Model_P_02-torso,None,None,Model_P_02-legL,Model_P_02-legR");
  EXPECT_EQ(limbs->gameObject().tag(), "DeadTag");
  EXPECT_TRUE(bodyOf(limbs)->isArmLDetached);
}

TEST_F(LimbsPartManagerTest, ADroppedLimbIsLooseAndAttachingItBackRestoresItsAbilities) {
  LimbsPartManager* limbs = spawn(Model::AI, "R6");
  engine->RunSeconds(2.5f);
  HumanoidDamageSys* body = bodyOf(limbs);
  // This combined ability is the marker for the left arm: on with the whole set, off once the arm
  // drops, on again when it is back.
  ASSERT_TRUE(limbs->abilityManager.comboAbilities.sp_RecoilAbsorb);
  // The arm goes from 400 to 300 before it drops. That 300 must travel with the loose limb and
  // come back on re-attaching, to the upper and the lower arm collider alike.
  body->colliderArmLL->BulletHit(100, false);
  body->DropLimbIndex(2, false);
  engine->Frame();
  EXPECT_EQ(limbs->partIDs_inUse[2], kNoLimb);
  EXPECT_TRUE(body->isArmLDetached);
  EXPECT_FALSE(limbs->abilityManager.comboAbilities.sp_RecoilAbsorb);

  ObjectTypeScript* loose = nullptr;
  // The type text alone does not single out the dropped arm, since other objects can carry the
  // same one. The Rigidbody is what marks the loose copy.
  for (ObjectTypeScript* o : FindObjectsOfType<ObjectTypeScript>())
    if (o->objectType == "Limb Model_P_00-armL" && o->GetComponent<Rigidbody>()) loose = o;
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetComponent<A_HitCollissions>()->lifeValue, 300);
  EXPECT_FALSE(loose->GetComponent<Rigidbody>()->isKinematic()) << "it falls as a loose object";
  // The drop itself updates the robot's saved lives: slot 2 becomes 0, although the loose arm
  // still has 300.
  EXPECT_EQ(stored("BDLIFE-R6"), "300,600,0,400,450,450");

  // A successful attach destroys the loose object, so a Ref is taken first and the raw pointer is
  // not used again after the frame.
  Ref<GameObject> looseRef = &loose->gameObject();
  ASSERT_TRUE(limbs->AttachSoloLimb(loose));
  engine->Frame();
  EXPECT_FALSE(looseRef);
  EXPECT_EQ(limbs->partIDs_inUse[2], "Model_P_00-armL");
  EXPECT_FALSE(body->isArmLDetached);
  EXPECT_EQ(body->colliderArmLU->lifeValue, 300);
  EXPECT_EQ(body->colliderArmLL->lifeValue, 300);
  EXPECT_TRUE(body->colliderArmLU->GetCollider()->enabled());
  EXPECT_TRUE(limbs->abilityManager.comboAbilities.sp_RecoilAbsorb);
  // Part IDs are stored under LIMB- and lives under BDLIFE-, both followed by the body's id.
  // Attaching writes the full list again, left arm included.
  EXPECT_EQ(stored("LIMB-R6"),
            "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,Model_P_00-legR");
  EXPECT_FALSE(limbs->AttachSoloLimb(nullptr));
}

TEST_F(LimbsPartManagerTest, AttachingToAWornSlotIsRefused) {
  LimbsPartManager* limbs = spawn(Model::AI, "R7");
  engine->RunSeconds(2.5f);
  GameObject& other = engine->CreateObject("Loose");
  auto* info = other.AddComponent<ObjectTypeScript>();
  // The part ID ends in head, which is slot 0, and the robot already wears one there. It comes
  // from another model set, so a swap would show in the slot's ID.
  info->objectType = "Limb Model_P_02-head";
  EXPECT_FALSE(limbs->AttachSoloLimb(info));
  EXPECT_EQ(limbs->partIDs_inUse[0], "Model_P_00-head");
  // A worn torso refuses a loose one the same way.
  info->objectType = "Limb Model_P_02-torso";
  EXPECT_FALSE(limbs->AttachSoloLimb(info));
  EXPECT_EQ(limbs->partIDs_inUse[1], "Model_P_00-torso");
}

}  // namespace

namespace {

using namespace platform;
using namespace game;
using Model = LimbsPartManager::LimbsModelType;

// Fixture for two bodies that share one catalogue part, where an outline could land on the wrong
// object.
class LooseLimbOutlineTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
  }
};

// The catalogue part remembers the last body that wore it; a loose copy of it
// must take its red outline itself, not put it on that other body's arm.
TEST_F(LooseLimbOutlineTest, AHitLooseArmOutlinesItselfAndNoWornArm) {
  // The order matters: the wearer is made second, so it is the last body to put on Model_P_00-armL
  // and the one the catalogue part remembers when the dropper's arm is hit.
  HumanoidDamageSys* dropper = makeBody("Dropper", "EnemyBot", {0, 0, 0});
  HumanoidDamageSys* wearer = makeBody("Wearer", "EnemyBot", {6, 0, 0});
  ASSERT_TRUE(dropper && wearer);
  dropper->DropLimbIndex(2, false);
  engine->Frame();
  ObjectTypeScript* loose = nullptr;
  for (ObjectTypeScript* o : FindObjectsOfType<ObjectTypeScript>())
    if (o->objectType == "Limb Model_P_00-armL" && o->GetComponent<Rigidbody>()) loose = o;
  ASSERT_NE(loose, nullptr);
  loose->GetComponent<A_HitCollissions>()->MeleeHit(250);
  GameObject* worn = wearer->GetPartsManager()->GetLimbInUse(2);
  ASSERT_NE(worn, nullptr);
  // This has to be read before the wearer's own arm is hit below, because that hit adds the same
  // component to it.
  EXPECT_EQ(worn->GetComponent<OutlineFillColor>(), nullptr) << "the other robot's arm is untouched";
  EXPECT_NE(loose->GetComponent<OutlineFillColor>(), nullptr) << "the loose arm shows its damage";
  // The wearer's own hits still outline its own arm.
  wearer->colliderArmLU->MeleeHit(250);
  EXPECT_NE(worn->GetComponent<OutlineFillColor>(), nullptr);
}

}  // namespace
