// Carrying: loose limbs held against the torso and put down (fitted to a carried
// body or assembled into a new one), bodies, objects and large objects picked up
// and dropped, the wall and floor probes, and the forced release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/BodyLimbSaveState.h"
#include "body/BodyTestSupport.h"
#include "interaction/LargeObjectSaveState.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/PlayerInteractions.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/RigidBodyHitEnabler.h"

namespace {

using namespace platform;
using namespace game;
using Model = LimbsPartManager::LimbsModelType;

class PlayerCarryTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    // The catalogue is loaded first because the next line writes through
    // LimbsCollection::collection. The carry component gets its animation and control links by
    // hand before the first frame runs.
    loadCatalogue();
    LimbsCollection::collection->dummyBodyPrefab = "DummyBody";
    player = &engine->CreateObject("Player");
    player->setLayer(layer::PlayerBody);
    auto* animator = player->AddComponent<Animator>();
    animator->setController("PlayerMainFull");
    controls = player->AddComponent<ZK_PlayerControls>();
    anims = player->AddComponent<A_PlayerAnimations>();
    carry = player->AddComponent<PlayerInteractions>();
    carry->anim = anims;
    carry->playerControl = controls;
    engine->Frame();
  }
  Animator& animator() { return *player->GetComponent<Animator>(); }
  // Tests fill this record themselves before calling a start handler. The type is 1 for a body, 2
  // for an object, 3 for loose limbs and 4 for a large object, and objectToCarryCache names the
  // thing to take.
  PlayerInteractions::CarryObject& record() { return carry->carryObjectCache; }

  // A loose limb from the catalogue lying at `at`, with its id and life.
  ObjectTypeScript* Limb(const std::string& partID, Vector3 at = {0, 0.2f, 2}, const std::string& id = "0",
                         int life = 0) {
    // A part the catalogue yields no object for comes back as null. The rigid body is made
    // kinematic so that the limb stays where it was put, and a life of 0 leaves the value the limb
    // came with.
    GameObject* go = LimbsCollection::collection->GetLimbWithMeshCollider(partID);
    if (!go) return nullptr;
    go->SetActive(true);
    go->transform().setPosition(at);
    go->GetComponent<Rigidbody>()->setIsKinematic(true);
    auto* type = go->GetComponent<ObjectTypeScript>();
    type->objectID = id;
    if (auto* hit = go->GetComponent<A_HitCollissions>()) {
      hit->rootBody = &go->transform();
      if (life > 0) hit->lifeValue = life;
    }
    return type;
  }
  // Limbs are taken one call at a time: the type and the object have to be in the record before
  // StartCarryMultiObject runs, and repeated calls add to the limbs already held.
  void PickUpLimb(ObjectTypeScript* limb) {
    record().type = 3;
    record().objectToCarryCache = &limb->transform();
    carry->StartCarryMultiObject();
  }
  // A lifeless body wearing `limbs` (a comma list, "None" for an empty slot).
  LimbsPartManager* DeadBody(const std::string& limbs, const std::string& uid, Vector3 at = {0, 0, 2}) {
    // The model type, limb list and uID are written before any frame runs, so the body's start-up
    // finds them; the 2.5 seconds then let it finish building. The list names slots in the order
    // head, torso, left arm, right arm, left leg, right leg.
    GameObject* go = InstantiateTemplate("DummyBody", at, Quaternion::identity());
    if (!go) return nullptr;
    auto* l = go->GetComponent<LimbsPartManager>();
    l->modelType = Model::Passive;
    l->passiveModels = limbs;
    go->GetComponent<BodyLimbSaveState>()->uID = uid;
    engine->RunSeconds(2.5f);
    return l;
  }
  void PickUpBody(LimbsPartManager* body) {
    record().type = 1;
    record().objectToCarryCache = &body->transform();
    carry->StartCarryBody();
  }
  // A static box on the default layer: a wall or a floor.
  GameObject& Box(Vector3 at, Vector3 size) {
    GameObject& go = engine->CreateObject("Box");
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>()->setSize(size);
    return go;
  }
  // A carryable object with a kinematic rigid body and, when asked, its type component.
  GameObject& Crate(bool typed, Vector3 at = {0, 0.3f, 1.5f}) {
    GameObject& go = engine->CreateObject("CarryCrate");
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
    go.AddComponent<Rigidbody>();
    if (typed) go.AddComponent<ObjectTypeScript>()->objectType = "Interaction Crate";
    return go;
  }
  GameObject& LargeObject(Vector3 at = {0, 0, 3}) {
    GameObject& go = engine->CreateObject("OBJ_Shell");
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>()->setSize({1, 1, 1});
    go.AddComponent<Rigidbody>();
    go.AddComponent<RigidBodyHitEnabler>();
    go.AddComponent<LargeObjectSaveState>()->UID = "SHELL-1";
    return go;
  }
  // The search covers the whole scene, so a test that reuses an ID must destroy the earlier body
  // first or it would be counted again.
  std::vector<BodyLimbSaveState*> BodiesSavedAs(const std::string& uid) {
    std::vector<BodyLimbSaveState*> out;
    for (auto* s : FindObjectsOfType<BodyLimbSaveState>())
      if (s->uID == uid) out.push_back(s);
    return out;
  }
  static std::string Stored(const std::string& key) { return GameDataScript::playerData.GetString(key, ""); }

  GameObject* player = nullptr;
  ZK_PlayerControls* controls = nullptr;
  A_PlayerAnimations* anims = nullptr;
  PlayerInteractions* carry = nullptr;
};

// ---- loose limbs ----

TEST_F(PlayerCarryTest, LimbsAreHeldAtTheirPlacesAndASeventhStaysOnTheGround) {
  const char* parts[] = {"Model_P_00-armL", "Model_P_00-head", "Model_P_00-legL", "Model_P_00-legR",
                         "Model_P_02-armR", "Model_P_02-head", "Model_P_02-legL"};
  std::vector<ObjectTypeScript*> limbs;
  for (const char* p : parts) limbs.push_back(Limb(p));
  for (auto* l : limbs) ASSERT_NE(l, nullptr);
  // All seven are requested with no frame between them; the 0.7 seconds that follow are enough for
  // six of them to reach their places.
  for (auto* l : limbs) PickUpLimb(l);
  engine->RunSeconds(0.7f);
  ASSERT_EQ(record().GetObjectsCount(), 6);
  EXPECT_TRUE(record().IsFull());
  struct Place {
    float x, y, z;
  } places[] = {{-0.334f, 0.102f, -0.305f}, {-0.386f, 0.116f, -0.161f}, {-0.281f, 0.114f, -0.416f},
                {-0.474f, 0.186f, -0.164f}, {-0.455f, 0.227f, -0.277f}, {-0.441f, 0.251f, -0.392f}};
  // Places go by the order of pick-up, not by the kind of limb: the places table lines up with the
  // parts list index by index.
  for (int i = 0; i < 6; ++i) {
    Transform& t = limbs[i]->transform();
    EXPECT_EQ(t.parent(), &player->transform()) << i;
    Vector3 p = t.localPosition();
    EXPECT_NEAR(p.x, places[i].x, 1e-4f) << i;
    EXPECT_NEAR(p.y, places[i].y, 1e-4f) << i;
    EXPECT_NEAR(p.z, places[i].z, 1e-4f) << i;
    EXPECT_EQ(limbs[i]->gameObject().layer(), layer::PlayerBody) << i;
  }
  // Indices 0 to 5 have places of their own; 6 is past the last and yields a fallback point.
  Vector3 other = PlayerInteractions::CarryObject::GetObjectLocalPosition(6);
  EXPECT_FLOAT_EQ(other.x, -0.4f);
  EXPECT_FLOAT_EQ(other.z, -0.25f);
  // The arm is held turned, every other limb the other way.
  Quaternion arm = Quaternion::Euler(Vector3{32.8f, 82.28f, 83.5f});
  Quaternion head = Quaternion::Euler(Vector3{9, -6, -32});
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // of 0.9999 allows about 1.6 degrees between the two.
  EXPECT_GT(std::abs(Quaternion::Dot(limbs[0]->transform().localRotation(), arm)), 0.9999f);
  EXPECT_GT(std::abs(Quaternion::Dot(limbs[1]->transform().localRotation(), head)), 0.9999f);

  ObjectTypeScript* seventh = limbs[6];
  EXPECT_EQ(seventh->transform().parent(), nullptr) << "the seventh is not taken";
  EXPECT_NE(seventh->GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(controls->isCarryObject) << "the clip still ran";
}

TEST_F(PlayerCarryTest, DroppedLimbsBuildABodyOnlyFromATorsoAndOneMorePiece) {
  struct Case {
    std::vector<const char*> parts;
    bool builds;
  } cases[] = {{{"Model_P_00-torso", "Model_P_00-armL"}, true},
               {{"Model_P_00-armL", "Model_P_00-armR", "Model_P_00-head"}, false},
               {{"Model_P_00-torso"}, false}};
  int n = 0;
  // Each round has its own ID, T-1 to T-3, given to every limb in it, so a body built from the
  // torso can be found by that ID and the rounds cannot be confused.
  for (const Case& c : cases) {
    std::string id = "T-" + std::to_string(++n);
    std::vector<Ref<GameObject>> limbs;
    for (const char* p : c.parts) {
      ObjectTypeScript* l = Limb(p, {0, 0.2f, 2}, id);
      ASSERT_NE(l, nullptr);
      limbs.emplace_back(&l->gameObject());
      PickUpLimb(l);
    }
    engine->RunSeconds(0.7f);
    carry->DropCarryLimbs();
    // The carry flag and the animator's type are cleared within the drop call itself, while
    // building the body takes longer and is covered by the 1.1 second wait.
    EXPECT_FALSE(controls->isCarryObject);
    EXPECT_EQ(animator().GetInteger("CarryObjectType"), 0);
    engine->RunSeconds(1.1f);
    EXPECT_EQ(record().GetObjectsCount(), 0);
    std::vector<BodyLimbSaveState*> built = BodiesSavedAs(id);
    ASSERT_EQ(built.size(), c.builds ? 1u : 0u) << c.parts.size();
    // A limb's Ref goes empty when its object is destroyed, which happens to the ones built in;
    // after the wait it must be empty exactly when a body was built.
    for (auto& l : limbs) EXPECT_EQ(static_cast<bool>(l), !c.builds) << "limbs go into the body or stay loose";
    if (c.builds) {
      auto* body = built[0]->GetComponent<LimbsPartManager>();
      EXPECT_EQ(body->modelType, Model::Dummy);
      EXPECT_EQ(body->GetLimbsInUse(), "None,Model_P_00-torso,Model_P_00-armL,None,None,None");
      EXPECT_EQ(Stored("LIMB-" + id), "") << "saved a second after it was built";
      // The record is empty at the first look and filled after 1.05 more seconds, so the
      // one-second delay has to run from the building and not from the drop, which is by then 1.1
      // seconds old.
      engine->RunSeconds(1.05f);
      EXPECT_EQ(Stored("LIMB-" + id), "None,Model_P_00-torso,Model_P_00-armL,None,None,None");
      Destroy(built[0]->gameObject());
    } else {
      for (auto& l : limbs) {
        EXPECT_EQ(l->transform().parent(), nullptr);
        EXPECT_NE(l->GetComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(l->layer(), l->GetComponent<ObjectTypeScript>()->objectLayer) << "its own layer back";
        Destroy(l.get());
      }
    }
    engine->Frame();
  }
}

TEST_F(PlayerCarryTest, OfTwoTorsosTheFirstPickedUpBuildsTheBody) {
  ObjectTypeScript* first = Limb("Model_P_00-torso", {0, 0.2f, 2}, "T-FIRST", 300);
  ObjectTypeScript* second = Limb("Model_P_02-torso", {0, 0.2f, 2}, "T-SECOND");
  ObjectTypeScript* leg = Limb("Model_P_02-legR");
  Ref<GameObject> keep = &second->gameObject();
  for (auto* l : {first, second, leg}) PickUpLimb(l);
  // Slots are fixed: 1 is the torso and 5 the right leg, with None for an empty one. Both torsos
  // compete for slot 1, and the one picked up earlier keeps it.
  PlayerInteractions::CarryObject::OrderedLimbs ordered = record().ReorderLimbs();
  EXPECT_EQ(ordered.limbs[1].get(), first);
  EXPECT_EQ(ordered.partIDs[1], "Model_P_00-torso");
  EXPECT_EQ(ordered.lives[1], 300);
  EXPECT_EQ(ordered.partIDs[5], "Model_P_02-legR");
  EXPECT_EQ(ordered.partIDs[0], "None");
  engine->RunSeconds(0.7f);
  carry->DropCarryLimbs();
  engine->RunSeconds(1.1f);
  ASSERT_EQ(BodiesSavedAs("T-FIRST").size(), 1u);
  EXPECT_TRUE(BodiesSavedAs("T-SECOND").empty());
  ASSERT_TRUE(keep) << "the second torso stays loose";
  EXPECT_EQ(keep->transform().parent(), nullptr);
  auto* body = BodiesSavedAs("T-FIRST")[0]->GetComponent<HumanoidDamageSys>();
  EXPECT_EQ(body->colliderTorso->lifeValue, 300) << "the torso keeps its life";
}

TEST_F(PlayerCarryTest, AttachEffectsFollowOneAnotherByATenthOfASecond) {
  ObjectTypeScript* torso = Limb("Model_P_00-torso", {0, 0.2f, 2}, "T-FX");
  ObjectTypeScript* arm = Limb("Model_P_00-armL");
  ObjectTypeScript* leg = Limb("Model_P_00-legR");
  for (auto* l : {torso, arm, leg}) PickUpLimb(l);
  engine->RunSeconds(0.7f);
  carry->DropCarryLimbs();
  // Step to the frame the body is built in.
  HumanoidDamageSys* body = nullptr;
  // The build frame is looked for one frame at a time because the effects are timed from it; a
  // fixed wait would blur steps of a tenth of a second. The cap of 200 frames ends the loop if no
  // body appears, and the ASSERT below reports it.
  for (int i = 0; i < 200 && !body; ++i) {
    engine->Frame();
    auto saved = BodiesSavedAs("T-FX");
    if (!saved.empty()) body = saved[0]->GetComponent<HumanoidDamageSys>();
  }
  ASSERT_NE(body, nullptr);
  body->attachLimbEffect = "FX_LimbBreak";
  // Counts a joint's direct children whose name contains the effect's name, which tolerates a
  // suffix on the copy; a null joint gives 0.
  auto effectsAt = [&](Transform* joint) {
    int n = 0;
    for (int i = 0; joint && i < joint->childCount(); ++i)
      n += joint->GetChild(i)->gameObject().name().find(body->attachLimbEffect) != std::string::npos;
    return n;
  };
  Transform* shoulder = body->shoulderLJoint.get();
  Transform* hip = body->legRJoint.get();
  ASSERT_TRUE(shoulder && hip);
  struct Step {
    float until;
    int arm, leg;
  } steps[] = {{0.09f, 0, 0}, {0.13f, 1, 0}, {0.19f, 1, 0}, {0.23f, 1, 1}};
  float ran = 0;
  for (const Step& s : steps) {
    // The until times count from the build, so each pass runs only the difference: 0.09, then
    // 0.04, 0.06 and 0.04 seconds. The arm's effect appears between 0.09 and 0.13, the leg's
    // between 0.19 and 0.23.
    engine->RunSeconds(s.until - ran);
    ran = s.until;
    EXPECT_EQ(effectsAt(shoulder), s.arm) << s.until;
    EXPECT_EQ(effectsAt(hip), s.leg) << s.until;
  }
}

TEST_F(PlayerCarryTest, LimbsDroppedWithACarriedBodyFillItsEmptySockets) {
  // The third entry is None, so the left arm at index 2 is the body's one open socket; the head
  // offered later finds index 0 filled.
  LimbsPartManager* body = DeadBody("Model_P_02-head,Model_P_02-torso,None,Model_P_02-armR,Model_P_02-legL,"
                                    "Model_P_02-legR",
                                    "DB-FIT");
  ASSERT_NE(body, nullptr);
  PickUpBody(body);
  engine->RunSeconds(1.5f);
  ObjectTypeScript* torso = Limb("Model_P_00-torso");
  // The torso is only asked about and never picked up, which is why it still lies in the scene and
  // is destroyed by hand at the end.
  EXPECT_FALSE(record().IsReadyToCarryMoreLimbs(torso)) << "no second torso onto a carried body";
  ObjectTypeScript* arm = Limb("Model_P_00-armL");
  ObjectTypeScript* head = Limb("Model_P_00-head");
  EXPECT_TRUE(record().IsReadyToCarryMoreLimbs(arm));
  Ref<GameObject> armRef = &arm->gameObject(), headRef = &head->gameObject();
  PickUpLimb(arm);
  PickUpLimb(head);
  engine->RunSeconds(0.7f);
  carry->DropCarryLimbs();
  EXPECT_EQ(body->transform().parent(), nullptr) << "the body is dropped too";
  engine->RunSeconds(1.1f);
  EXPECT_EQ(body->partIDs_inUse[2], "Model_P_00-armL") << "the empty socket takes the arm";
  EXPECT_EQ(body->partIDs_inUse[0], "Model_P_02-head");
  EXPECT_FALSE(armRef);
  ASSERT_TRUE(headRef) << "a limb for a filled socket stays loose";
  EXPECT_EQ(headRef->transform().parent(), nullptr);
  EXPECT_EQ(record().GetFullBodyCarry(), nullptr);
  EXPECT_EQ(body->gameObject().layer(), layer::RobotBody);
  Destroy(torso->gameObject());
}

// ---- bodies, objects and large objects ----

TEST_F(PlayerCarryTest, ABodyPickedUpAgainWithinTheRecordsHoldIsDroppedAgain) {
  LimbsPartManager* body = DeadBody("Model_P_02-head,Model_P_02-torso,None,None,Model_P_02-legL,Model_P_02-legR",
                                    "DB-AGAIN");
  ASSERT_NE(body, nullptr);
  PickUpBody(body);
  EXPECT_TRUE(controls->isCarryObject);
  EXPECT_EQ(body->gameObject().layer(), layer::IgnorePlayer);
  engine->RunSeconds(1.5f);
  EXPECT_EQ(body->transform().parent(), &player->transform());
  // The drop clears the flag at once, but the record keeps the body for a while. Picked up again
  // 0.5 seconds later, the body is checked 1.8 seconds after this drop, beyond the 1.3 seconds
  // that suffice to clear the record at the end of the test, so a late clear from the first drop
  // would show.
  carry->DropCarryBody();
  EXPECT_FALSE(controls->isCarryObject);
  engine->RunSeconds(0.5f);
  PickUpBody(body);
  engine->RunSeconds(1.3f);
  EXPECT_EQ(record().GetFullBodyCarry(), &body->transform()) << "the earlier drop keeps its hands off the record";
  carry->DropCarryBody();
  EXPECT_EQ(body->transform().parent(), nullptr);
  EXPECT_EQ(body->gameObject().layer(), layer::RobotBody);
  engine->RunSeconds(1.3f);
  EXPECT_EQ(record().GetFullBodyCarry(), nullptr);
}

TEST_F(PlayerCarryTest, AWallAheadBacksThePlayerOffAndTheBodyLandsNearer) {
  // The probe starts 0.5 behind the player: a wall face 0.9 ahead is 1 along the probe.
  struct Case {
    float wallFace;
    float back;
  } cases[] = {{0.9f, 0.5f}, {0.5f, 0.9f}, {5, 0}};
  for (const Case& c : cases) {
    player->transform().setPosition({});
    GameObject& wall = Box({0, 1, c.wallFace + 0.5f}, {4, 3, 1});
    engine->Frame();
    float d = -1;
    bool near = carry->RaycastWallTooClose(1.5f, d);
    EXPECT_EQ(near, c.back > 0) << c.wallFace;
    // The player backs off by what is missing to the 1.5 range: with the face at 0.9 the probe
    // gives 1.0 and the step is 0.5, with the face at 0.5 it gives 0.6 and the step is 0.9. At 5
    // nothing is in range and the distance is 0.
    EXPECT_NEAR(d, c.back > 0 ? 1.5f - c.back : 0, 1e-3f) << c.wallFace;

    LimbsPartManager* body = DeadBody("None,Model_P_02-torso,None,None,None,None", "DB-WALL", {3, 0, 0});
    ASSERT_NE(body, nullptr);
    PickUpBody(body);
    engine->RunSeconds(1.5f);
    carry->DropCarryBody();
    engine->RunSeconds(1.2f);
    EXPECT_NEAR(player->transform().position().z, -c.back, 1e-3f) << c.wallFace;
    // The landing point moves back with the player: 0.667 ahead in the open, 0.167 after a step of
    // 0.5 and -0.233 after a step of 0.9.
    EXPECT_NEAR(body->transform().position().z, 1 / 1.5f - c.back, 1e-3f) << c.wallFace;
    Destroy(body->gameObject());
    Destroy(wall);
    engine->RunSeconds(1.5f);
  }
}

TEST_F(PlayerCarryTest, TheDropProbeFindsTheFloorOrKeepsTheDefaultPoint) {
  Box({0, -0.25f, 1}, {2, 0.5f, 2});  // its top at 0
  engine->Frame();
  struct Case {
    Vector3 point;
    bool hit;
    float y;
  } cases[] = {{{0, 0.2f, 1}, true, 0},
               {{0, 0.45f, 1}, true, 0},
               {{0, 0.2f, 5}, false, 0.2f},
               {{0, 0.7f, 1}, false, 0.7f}};
  // The floor spans z 0 to 2. A point 0.45 above it still finds it and one 0.7 above does not, so
  // the reach ends somewhere between; a point at z 5 is beyond the edge. A miss hands the point
  // back unchanged.
  for (const Case& c : cases) {
    Vector3 out;
    EXPECT_EQ(carry->RaycastDownDropPoint(c.point, out), c.hit) << c.point.y << "," << c.point.z;
    EXPECT_NEAR(out.y, c.y, 1e-3f) << c.point.y << "," << c.point.z;
    EXPECT_NEAR(out.z, c.point.z, 1e-3f);
  }
}

TEST_F(PlayerCarryTest, EveryPutDownEndsTheCarryAndGivesTheObjectItsBodyBack) {
  // The crate without ObjectTypeScript goes through the same steps, since picking up and putting
  // down must not depend on that component; only its layer is left unchecked.
  for (bool typed : {true, false}) {
    GameObject& crate = Crate(typed);
    record().type = 2;
    record().objectToCarryCache = &crate.transform();
    carry->StartCarryObject();
    EXPECT_TRUE(crate.GetComponent<Rigidbody>()->isKinematic());
    engine->RunSeconds(1.2f);
    EXPECT_EQ(crate.transform().parent(), &player->transform());
    if (typed) {
      EXPECT_EQ(crate.layer(), layer::PlayerBody);
    }
    carry->DropCarryObject();
    EXPECT_EQ(animator().GetInteger("CarryObjectType"), 0);
    engine->RunSeconds(1);
    EXPECT_FALSE(controls->isCarryObject) << (typed ? "typed" : "plain");
    EXPECT_EQ(crate.transform().parent(), nullptr);
    ASSERT_NE(crate.GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(crate.GetComponent<Rigidbody>()->isKinematic());
    Destroy(crate);
    engine->RunSeconds(2);
  }
}

TEST_F(PlayerCarryTest, APushBackBetweenTheLargeObjectEventsReleasesIt) {
  GameObject& shell = LargeObject();
  record().type = 4;
  record().objectToCarryCache = &shell.transform();
  carry->StartCarryLargeObjectPlayerReposition();
  EXPECT_TRUE(controls->isCarryLargeObject);
  engine->RunSeconds(1.1f);
  EXPECT_EQ(shell.GetComponent<Rigidbody>(), nullptr) << "carried without a rigid body";
  // The push back is raised only around the second of the two pick-up calls, when the object has
  // already lost its rigid body. That call then has to undo the carry, not merely return, or the
  // object would be left without one.
  controls->isHitPushBack = true;
  carry->StartCarryLargeObject();
  controls->isHitPushBack = false;
  EXPECT_FALSE(controls->isCarryObject);
  EXPECT_FALSE(controls->isCarryLargeObject);
  EXPECT_FALSE(animator().GetBool("IsCarryObject"));
  EXPECT_EQ(shell.transform().parent(), nullptr);
  engine->RunSeconds(1.6f);
  ASSERT_NE(shell.GetComponent<Rigidbody>(), nullptr) << "its rigid body is back";
  EXPECT_FALSE(shell.GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(shell.layer(), layer::Default);
}

TEST_F(PlayerCarryTest, AStartHandlerDoesNothingDuringAPushBack) {
  GameObject& crate = Crate(true);
  record().type = 2;
  record().objectToCarryCache = &crate.transform();
  // A non-zero type tells the two outcomes apart: a handler that ran the release would set it to
  // 0, while one that returns at once leaves the 2.
  anims->SetCarryObjectType(2);
  controls->isHitPushBack = true;
  carry->StartCarryObject();
  carry->StartCarryLargeObjectPlayerReposition();
  carry->StartCarryMultiObject();
  carry->StartCarryBody();
  EXPECT_FALSE(controls->isCarryObject);
  EXPECT_EQ(crate.transform().parent(), nullptr);
  EXPECT_EQ(animator().GetInteger("CarryObjectType"), 2) << "the set-up's values stay";
}

// ---- the forced release ----

TEST_F(PlayerCarryTest, TheForcedReleaseLetsGoOfEachKindOfCarry) {
  // Nothing carried: nothing changes, not even the animator.
  anims->SetCarryObjectType(3);
  // With nothing carried the release must leave before it touches the animator, so the 3 stays and
  // BreakAnim is not raised.
  carry->UnparentCarryObject(true);
  EXPECT_EQ(animator().GetInteger("CarryObjectType"), 3);
  EXPECT_FALSE(animator().GetBool("BreakAnim"));

  struct Case {
    int type;
    bool withBody;
  } cases[] = {{1, false}, {2, false}, {3, false}, {3, true}, {4, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << (c.withBody ? " with a body" : ""));
    std::vector<Ref<GameObject>> things;
    LimbsPartManager* body = nullptr;
    // The body is taken first and the limbs after it, so the type 3 round with a body holds both
    // together. The counter n grows only with a body, giving T-R1 for limbs alone and T-R2 for
    // limbs with a body.
    if (c.type == 1 || c.withBody) {
      body = DeadBody("None,Model_P_02-torso,None,None,Model_P_02-legL,None", "DB-R" + std::to_string(++n));
      ASSERT_NE(body, nullptr);
      PickUpBody(body);
      things.emplace_back(&body->gameObject());
    }
    if (c.type == 2) {
      GameObject& crate = Crate(true);
      record().type = 2;
      record().objectToCarryCache = &crate.transform();
      carry->StartCarryObject();
      things.emplace_back(&crate);
    }
    std::vector<Ref<GameObject>> limbs;
    if (c.type == 3) {
      // A torso and an arm would be assembled by an ordinary drop, so finding them loose, with no
      // body under their ID, shows that the forced release skips the assembly.
      for (const char* p : {"Model_P_00-torso", "Model_P_00-armR"}) {
        ObjectTypeScript* l = Limb(p, {0, 0.2f, 2}, "T-R" + std::to_string(n));
        limbs.emplace_back(&l->gameObject());
        PickUpLimb(l);
      }
    }
    if (c.type == 4) {
      GameObject& shell = LargeObject();
      record().type = 4;
      record().objectToCarryCache = &shell.transform();
      // A large object takes two calls with time between them: the reposition, after which its
      // rigid body goes, and then the carry proper.
      carry->StartCarryLargeObjectPlayerReposition();
      engine->RunSeconds(1.1f);
      carry->StartCarryLargeObject();
      things.emplace_back(&shell);
    }
    engine->RunSeconds(1.2f);
    ASSERT_TRUE(controls->isCarryObject);
    carry->UnparentCarryObject(true);
    EXPECT_FALSE(controls->isCarryObject);
    EXPECT_FALSE(controls->isCarryLargeObject);
    EXPECT_FALSE(animator().GetBool("IsCarryObject"));
    EXPECT_EQ(animator().GetInteger("CarryObjectType"), 0);
    EXPECT_TRUE(animator().GetBool("BreakAnim"));
    // No frame runs between the release and these checks, so parents, flags and layers have to be
    // settled within the call.
    for (auto& t : things) EXPECT_EQ(t->transform().parent(), nullptr) << t->name();
    if (body) {
      EXPECT_EQ(body->gameObject().layer(), layer::RobotBody);
    }
    if (c.type == 1) {
      EXPECT_EQ(record().GetFullBodyCarry(), nullptr);
    }
    if (c.type == 2) {
      EXPECT_EQ(things[0]->layer(), layer::IgnorePlayer) << "it ignores the player a moment";
      EXPECT_FALSE(things[0]->GetComponent<Rigidbody>()->isKinematic());
    }
    if (c.type == 3) {
      EXPECT_EQ(record().GetObjectsCount(), 0);
      for (auto& l : limbs) {
        ASSERT_TRUE(l) << "scattered, not assembled";
        EXPECT_EQ(l->transform().parent(), nullptr);
        EXPECT_EQ(l->layer(), layer::IgnorePlayer);
      }
    }
    // This outlasts the 1.1 seconds that cover an assembly after an ordinary drop, and it gives
    // the large object time to regain its rigid body and layers.
    engine->RunSeconds(2.5f);
    EXPECT_EQ(record().GetFullBodyCarry(), nullptr);
    if (c.type == 3) {
      EXPECT_TRUE(BodiesSavedAs("T-R" + std::to_string(n)).empty());
    }
    if (c.type == 4) {
      ASSERT_NE(things[0]->GetComponent<Rigidbody>(), nullptr);
      EXPECT_EQ(things[0]->layer(), layer::Default) << "its layers back after the release";
    }
    for (auto& t : things)
      if (t) Destroy(t.get());
    for (auto& l : limbs)
      if (l) Destroy(l.get());
    engine->Frame();
  }
}

}  // namespace
