// The player's limb replacement and core transfer on the bundled player: the
// hand table, the clip-called steps in order and out of order, the limb left
// in the hand, and the transfer into a loose torso or a whole body.
#include <gtest/gtest.h>

#include "body/BodyLimbSaveState.h"
#include "body/LimbAbilities.h"
#include "body/LimbDropsManager.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerRig.h"
#include "player/weapons/PlayerWeapons.h"

namespace {

using namespace platform;
using namespace game;

// Checks LimbHandPlacementFor as a plain function, with no player or scene. Its input is the held
// limb's type and which limbs the holder still has; its result is a table row, a hand and a local
// position and rotation.
TEST(LimbHandTableTest, HeldLimbsGoToTheirRowByTypeAndTheHoldersOwnLimbs) {
  // The four flags say which limbs the holder has. A left leg takes row 4 on a whole body, 6
  // without the left arm, 8 without the left leg, 9 without that leg and the right arm, and 10
  // without that leg and the left arm. Row 0 means there is no placement.
  struct Case {
    const char* type;
    bool armL, armR, legL, legR;
    int row;
    bool knife;
  } cases[] = {
      {"Limb Model_P_00-head", true, true, true, true, 1, false},
      {"Limb Model_P_00-armL", false, false, false, false, 2, false},
      {"Limb Model_P_00-armR", true, true, true, true, 3, true},
      {"Limb Model_P_00-legL", true, true, true, true, 4, true},
      {"Limb Model_P_00-legR", true, true, true, true, 5, false},
      {"Limb Model_P_00-legL", false, true, true, true, 6, false},
      {"Limb Model_P_00-legR", true, false, true, true, 7, true},
      {"Limb Model_P_00-legL", true, true, false, true, 8, false},
      {"Limb Model_P_00-legL", true, false, false, true, 9, true},
      {"Limb Model_P_00-legL", false, false, false, true, 9, true},
      {"Limb Model_P_00-legL", false, true, false, true, 10, false},
      {"Limb Model_P_00-legR", true, true, true, false, 11, false},
      {"Limb Model_P_00-legR", true, false, true, false, 12, true},
      {"Limb Model_P_00-legR", false, true, true, false, 13, false},
      {"Limb Model_P_00-torso", true, true, true, true, 0, false},
      {"Weapon", true, true, true, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " arms " << c.armL << c.armR << " legs " << c.legL << c.legR);
    LimbHandPlacement p = LimbHandPlacementFor(c.type, c.armL, c.armR, c.legL, c.legR);
    EXPECT_EQ(p.row, c.row);
    // With row 0 nothing is placed in a hand, so the knife flag is compared just for real rows.
    if (c.row) {
      EXPECT_EQ(p.knifeHand, c.knife);
    }
  }
  // The ending of the type is enough to pick the row, so these calls leave out the "Limb Model"
  // part.
  LimbHandPlacement four = LimbHandPlacementFor("-legL", true, true, true, true);
  EXPECT_FLOAT_EQ(four.localPos.y, -0.231f);
  EXPECT_FLOAT_EQ(four.eulLocalRot.y, -180);
  LimbHandPlacement seven = LimbHandPlacementFor("-legR", true, false, true, true);
  EXPECT_FLOAT_EQ(seven.localPos.x, -0.117f);
  EXPECT_FLOAT_EQ(seven.eulLocalRot.z, 187);
  // A type without a row leaves position and rotation at zero.
  LimbHandPlacement none = LimbHandPlacementFor("-torso", true, true, true, true);
  EXPECT_EQ(none.localPos, Vector3{});
  EXPECT_EQ(none.eulLocalRot, Vector3{});
}

// Fixture on the bundled player. The replacement steps are called by hand in the order a clip
// would: cache the limb, pick it up, remove the own one, attach the held one. Leaving out or
// mixing up steps shows how a broken sequence ends.
class LimbReplacementTest : public player_testing::PlayerRig {
 protected:
  void SetUp() override {
    PlayerRig::SetUp();
    limbs = player->GetComponent<LimbsPartManager>();
    weapons = player->GetComponent<PlayerWeapons>();
    ASSERT_TRUE(limbs && weapons && weapons->knifeHandPos && weapons->gunHandPos);
  }
  // A catalogue limb lying in front of the player with its own life and save id.
  ObjectTypeScript* looseLimb(const std::string& partID, int life, const std::string& id,
                              Vector3 at = {0, 0.2f, 1}) {
    // This is a fresh copy, so changing its life, id or type leaves the catalogue part alone. An
    // unknown part ID gives null.
    GameObject* go = LimbsCollection::collection->GetLimbWithMeshCollider(partID);
    if (!go) return nullptr;
    go->transform().setPosition(at);
    auto* info = go->GetComponent<ObjectTypeScript>();
    info->objectID = id;
    // Only the current life is set; the maximum stays as the copy brought it.
    go->GetComponent<A_HitCollissions>()->lifeValue = life;
    return info;
  }
  // A failed step shows in this animator flag. It resets after a short while, so a test that
  // checks several failures must call settle() between them.
  bool broke() const { return animator->GetBool("BreakAnim"); }
  void settle() { engine->RunSeconds(0.4f); }  // past the break's reset
  static bool inDrops(GameObject* go) {
    // The drops manager sits on the same object as the catalogue. The match is by object identity,
    // so another limb with the same part ID does not count.
    auto* drops = LimbsCollection::collection->GetComponent<LimbDropsManager>();
    auto* info = go ? go->GetComponent<ObjectTypeScript>() : nullptr;
    for (auto& d : drops->limbDrops)
      if (info && d.get() == info) return true;
    return false;
  }
  // Released means off the hand and free to fall: no parent, and a Rigidbody that is not
  // kinematic.
  static bool released(GameObject* go) {
    auto* rb = go ? go->GetComponent<Rigidbody>() : nullptr;
    return go && !go->transform().parent() && rb && !rb->isKinematic();
  }

  LimbsPartManager* limbs = nullptr;
  PlayerWeapons* weapons = nullptr;
};

TEST_F(LimbReplacementTest, ALooseArmReplacesTheOwnArmWhichFallsFromTheHandLater) {
  ObjectTypeScript* loose = looseLimb("Model_P_02-armR", 300, "LIMB-7");
  ASSERT_NE(loose, nullptr);
  // The source is destroyed during the test, so it is watched through a Ref.
  Ref<GameObject> source(&loose->gameObject());
  limbs->limbPickUp = loose;
  limbs->CacheLimbPickUp();
  EXPECT_EQ(limbs->GetPickupCache(), loose);
  limbs->PickUpLimb();
  // The held limb is a separate object from the loose one. The life moves over to it, and the
  // source is set to 0 until it is destroyed.
  GameObject* held = limbs->limbToAttach.get();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->transform().parent(), weapons->knifeHandPos.get()) << "a right arm sits in the knife hand";
  EXPECT_NEAR(held->transform().localPosition().y, -0.076f, 1e-4f);
  EXPECT_EQ(loose->GetComponent<A_HitCollissions>()->lifeValue, 0) << "the loose limb is emptied";

  // Slot 3 matches the held right arm. The own arm comes off the body and goes into the same hand,
  // so for a moment the hand carries both.
  limbs->RemoveLimb(3);
  Ref<GameObject> own(limbs->limbOnHand.get());
  ASSERT_TRUE(own);
  EXPECT_EQ(own->GetComponent<ObjectTypeScript>()->objectType, "Limb Model_P_00-armR");
  EXPECT_EQ(own->transform().parent(), weapons->knifeHandPos.get());
  EXPECT_EQ(limbs->partIDs_inUse[3], kNoLimb);
  EXPECT_TRUE(inDrops(own.get())) << "the own arm is kept with the drops";

  // Attaching after the source is gone shows that the held limb and the cached values are enough
  // for it.
  engine->RunSeconds(1.1f);
  EXPECT_FALSE(source) << "the loose source goes a second after the pick-up";
  limbs->AttachLimb();
  EXPECT_EQ(limbs->partIDs_inUse[3], "Model_P_02-armR");
  EXPECT_EQ(body->GetLimbLifeValues()[3], 300);
  EXPECT_FALSE(body->isArmRDetached);
  LimbAbilities* catalogueArm = LimbsCollection::collection->GetLimbData("Model_P_02-armR").limbAbilities;
  // The slot refers to the catalogue's own ability record, not to a copy, so the pointers are
  // equal.
  EXPECT_EQ(limbs->GetAbilityManager().GetLimbAbilityRef(3), catalogueArm);
  // A finished attach clears the held limb, the pick-up and its cache, so a later step cannot use
  // them again.
  EXPECT_FALSE(limbs->limbToAttach);
  EXPECT_FALSE(limbs->limbPickUp);
  EXPECT_FALSE(limbs->limbPickUpCache);
  EXPECT_FALSE(broke());

  ASSERT_TRUE(own);
  EXPECT_FALSE(released(own.get())) << "still in the hand before 2.3 s";
  // Together with the 1.1 s above this makes 2.4 s since the own arm was taken off, just past the
  // 2.3 s at which it falls.
  engine->RunSeconds(1.3f);
  EXPECT_TRUE(released(own.get())) << "the replaced arm drops from the hand";
  EXPECT_FALSE(body->isImmobilized);
}

TEST_F(LimbReplacementTest, TheAttachTakesTheSourcesMaximumAndFlagsEvenOnceItIsGone) {
  ObjectTypeScript* loose = looseLimb("Model_P_02-armR", 500, "LIMB-8");
  auto* hit = loose->GetComponent<A_HitCollissions>();
  // These values are set by hand to differ from the catalogue. Its Model_P_02-armR has
  // sp_graphennium on, so finding it off after the attach proves that the flags came from this
  // limb.
  hit->maxLifeValue = 900;
  hit->sp_antiEMP = true;
  hit->ult_nanoBots = true;
  hit->sp_graphennium = false;
  limbs->limbPickUp = loose;
  limbs->CacheLimbPickUp();
  limbs->PickUpLimb();
  limbs->RemoveLimb(3);
  // The source is removed earlier than the normal second after the pick-up, so the attach has to
  // work from what was taken over before.
  Destroy(loose->gameObject());
  engine->RunFrames(2);
  limbs->AttachLimb();
  ASSERT_EQ(limbs->partIDs_inUse[3], "Model_P_02-armR");
  EXPECT_EQ(body->colliderArmRL->maxLifeValue, 900);
  EXPECT_EQ(body->colliderArmRL->lifeValue, 500);
  EXPECT_TRUE(body->colliderArmRL->sp_antiEMP);
  EXPECT_TRUE(body->colliderArmRL->ult_nanoBots);
  EXPECT_FALSE(body->colliderArmRL->sp_graphennium);
}

TEST_F(LimbReplacementTest, AnUnknownPartBreaksThePickUpAndLeavesTheLimbAsItWas) {
  ObjectTypeScript* loose = looseLimb("Model_P_02-armR", 320, "LIMB-9");
  // The type is changed after the copy is made, because looseLimb would return null for an ID the
  // catalogue does not know.
  loose->objectType = "Limb Model_X_99-armR";
  Ref<GameObject> source(&loose->gameObject());
  limbs->limbPickUp = loose;
  limbs->CacheLimbPickUp();
  limbs->PickUpLimb();
  EXPECT_TRUE(broke());
  EXPECT_FALSE(limbs->limbToAttach);
  // This runs past the second after which a picked-up source would be destroyed. The limb still
  // being there with 320 shows that a failed pick-up neither empties nor removes it.
  engine->RunSeconds(1.5f);
  ASSERT_TRUE(source) << "not destroyed";
  EXPECT_EQ(loose->GetComponent<A_HitCollissions>()->lifeValue, 320);
}

TEST_F(LimbReplacementTest, StepsWithoutACachedLimbBreakTheAnimation) {
  struct Step {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers and each step can be
    // run and checked in the same loop.
    void (*run)(LimbsPartManager&);
  } steps[] = {
      {"PickUpLimb", [](LimbsPartManager& l) { l.PickUpLimb(); }},
      {"RemoveLimb", [](LimbsPartManager& l) { l.RemoveLimb(3); }},
      {"RemoveLimbJustDrop", [](LimbsPartManager& l) { l.RemoveLimbJustDrop(); }},
      {"AttachLimb", [](LimbsPartManager& l) { l.AttachLimb(); }},
      {"SwitchPlayerTorso", [](LimbsPartManager& l) { l.SwitchPlayerTorso(0); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Nothing was cached beforehand, so each step must stop at once. The settle at the end of the
    // round clears the flag; otherwise one failure would make the next step pass.
    s.run(*limbs);
    EXPECT_TRUE(broke());
    settle();
  }
  // Five broken steps later the player still wears the full set, including slot 3, which
  // RemoveLimb was asked to take off.
  EXPECT_EQ(limbs->GetLimbsInUse(),
            "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,Model_P_00-legR");
}

TEST_F(LimbReplacementTest, AnAttachIntoAFilledSlotKeepsTheHeldLimbWithItsLifeAndId) {
  ObjectTypeScript* loose = looseLimb("Model_P_02-armR", 280, "LIMB-10");
  limbs->limbPickUp = loose;
  limbs->CacheLimbPickUp();
  limbs->PickUpLimb();
  // The manager lets go of the held limb when the attach fails, so the test needs its own Ref to
  // follow the object.
  Ref<GameObject> held(limbs->limbToAttach.get());
  ASSERT_TRUE(held);
  limbs->AttachLimb();  // the own right arm was never taken off
  EXPECT_TRUE(broke());
  EXPECT_EQ(limbs->partIDs_inUse[3], "Model_P_00-armR");
  EXPECT_FALSE(limbs->limbToAttach);
  ASSERT_TRUE(held);
  EXPECT_TRUE(released(held.get()));
  EXPECT_EQ(held->GetComponent<A_HitCollissions>()->lifeValue, 280) << "no healing on the way";
  // The save id moved from the source to the held copy at the pick-up, so the limb is kept under
  // the id it had on the ground.
  EXPECT_EQ(held->GetComponent<ObjectTypeScript>()->objectID, "LIMB-10");
  EXPECT_TRUE(inDrops(held.get())) << "saved as a loose limb";
}

TEST_F(LimbReplacementTest, RemovingAnotherSlotThanTheHeldLimbsDropsBothHeldLimbs) {
  ObjectTypeScript* loose = looseLimb("Model_P_02-armL", 300, "LIMB-11");
  limbs->limbPickUp = loose;
  limbs->CacheLimbPickUp();
  limbs->PickUpLimb();
  Ref<GameObject> held(limbs->limbToAttach.get());
  EXPECT_EQ(held->transform().parent(), weapons->gunHandPos.get()) << "a left arm sits in the gun hand";
  // The held limb is a left arm, slot 2, while the call asks for slot 3. The mismatch is found
  // before the own arm is touched.
  limbs->RemoveLimb(3);
  EXPECT_TRUE(broke());
  EXPECT_TRUE(released(held.get()));
  EXPECT_EQ(limbs->partIDs_inUse[3], "Model_P_00-armR") << "the own arm stays on";
}

TEST_F(LimbReplacementTest, ALimbNeverAttachedFallsFromTheHandAfterTwoPointThreeSeconds) {
  ObjectTypeScript* loose = looseLimb("Model_P_02-legL", 400, "LIMB-12");
  limbs->limbPickUp = loose;
  limbs->CacheLimbPickUp();
  limbs->PickUpLimb();
  Ref<GameObject> held(limbs->limbToAttach.get());
  ASSERT_TRUE(held);
  EXPECT_EQ(held->transform().parent(), weapons->knifeHandPos.get()) << "row 4 with the whole body";
  // Slot 4 fits the held left leg, so this step succeeds and both legs are in the hand. The attach
  // is then left out on purpose.
  limbs->RemoveLimb(4);
  Ref<GameObject> own(limbs->limbOnHand.get());
  ASSERT_TRUE(own);
  // 2.2 s is just short of the 2.3 s limit and the next 0.2 s passes it, so the two checks close
  // in on the moment both legs fall.
  engine->RunSeconds(2.2f);
  EXPECT_FALSE(released(held.get()));
  EXPECT_FALSE(released(own.get()));
  engine->RunSeconds(0.2f);
  EXPECT_TRUE(released(held.get()));
  EXPECT_TRUE(released(own.get()));
  EXPECT_TRUE(inDrops(held.get())) << "kept like any loose limb";
  EXPECT_FALSE(limbs->limbToAttach);
  EXPECT_TRUE(body->isLegLDetached);
  EXPECT_TRUE(body->isImmobilized) << "without its left leg the player falls back prone";
}

// Fixture for moving the player's core into another torso. A dummy body is preloaded first, then
// the switch dresses it in the player's old limbs and gives the player the limbs of the target.
class CoreTransferTest : public LimbReplacementTest {
 protected:
  static constexpr const char* kOwnLimbs =
      "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,Model_P_00-legR";
  static std::string savedLimbs(const std::string& id) {
    std::vector<std::string> l;
    // A missing entry reads as "(none)", which cannot be mistaken for a list of part IDs.
    // Otherwise the parts are joined with commas, as GetLimbsInUse does, so the two can be
    // compared directly.
    if (!GameDataScript::GetBodyLimbs(id, l)) return "(none)";
    std::string out;
    for (auto& s : l) out += (out.empty() ? "" : ",") + s;
    return out;
  }
};

TEST_F(CoreTransferTest, IntoALooseTorsoLeavesADummySavedUnderTheTorsosId) {
  ObjectTypeScript* torso = looseLimb("Model_P_02-torso", 500, "TORSO-9", {2, 0.3f, 3});
  Ref<GameObject> torsoRef(&torso->gameObject());
  // The cache is filled directly, since the transfer reads the cached torso and needs no limb in
  // the hand.
  limbs->limbPickUpCache = torso;
  // The dummy has to exist before the switch, which moves the player's old limbs onto it. Until
  // then its six slots are empty.
  limbs->PreLoadDummyBody(0);
  Ref<GameObject> dummy(limbs->dummyBodyPreload.get());
  ASSERT_TRUE(dummy);
  EXPECT_EQ(dummy->tag(), "DeadTag");
  EXPECT_EQ(dummy->GetComponent<LimbsPartManager>()->GetLimbsInUse(), "None,None,None,None,None,None");
  // The player moves to the torso's x and z but keeps its own height, so the torso's 0.3 is not
  // taken over.
  float height = player->transform().position().y;
  limbs->SwitchPlayerTorso(0);
  EXPECT_TRUE(Log::Contains("Solo Torso Transfer"));
  // A loose torso brings nothing but itself, so the player ends up without head, arms and legs.
  EXPECT_EQ(limbs->GetLimbsInUse(), "None,Model_P_02-torso,None,None,None,None");
  EXPECT_EQ(body->GetLimbLifeValues()[1], 500);
  EXPECT_FLOAT_EQ(player->transform().position().x, 2);
  EXPECT_FLOAT_EQ(player->transform().position().z, 3);
  EXPECT_FLOAT_EQ(player->transform().position().y, height);
  EXPECT_FALSE(limbs->limbPickUpCache);
  ASSERT_TRUE(dummy);
  EXPECT_EQ(dummy->GetComponent<LimbsPartManager>()->GetLimbsInUse(), kOwnLimbs);
  engine->RunFrames(1);
  EXPECT_FALSE(torsoRef) << "the torso object is gone";
  // The dummy's save waits about a second after the switch, so there is no entry yet after one
  // frame.
  EXPECT_EQ(savedLimbs("TORSO-9"), "(none)") << "saved a second later";
  engine->RunSeconds(1.1f);
  EXPECT_EQ(dummy->GetComponent<BodyLimbSaveState>()->uID, "TORSO-9");
  EXPECT_EQ(savedLimbs("TORSO-9"), kOwnLimbs);
  std::vector<int> lives;
  ASSERT_TRUE(GameDataScript::GetBodyLife("TORSO-9", lives));
  // These are the lives the player had before the transfer, in slot order. The torso's 500 went to
  // the player and is not among them.
  EXPECT_EQ(lives, (std::vector<int>{210, 400, 210, 210, 210, 210}));
}

TEST_F(CoreTransferTest, IntoAWholeBodyTakesItsLimbsAndPlace) {
  GameObject* lab = InstantiateTemplate("Area_LimbLab", {30, 0, 0}, Quaternion::identity());
  ASSERT_NE(lab, nullptr);
  // The bodies in the lab load their limbs after a start delay too, so the host is not read before
  // that is over.
  engine->RunSeconds(2.5f);
  GameObject* hostGo = GameObject::Find("LabHost");  // a body of its own: a scene root
  ASSERT_NE(hostGo, nullptr);
  Transform* hostT = &hostGo->transform();
  Ref<GameObject> host(&hostT->gameObject());
  Transform* torsoT = hostT->Find("Spine_02/ColliderTorso");
  ASSERT_NE(torsoT, nullptr);
  auto* hostLimbs = host->GetComponent<LimbsPartManager>();
  // The host's list and position are copied now, because the host is destroyed after the transfer
  // and could not be asked later.
  std::string hostWears = hostLimbs->GetLimbsInUse();
  EXPECT_EQ(hostWears,
            "Model_P_02-head,Model_P_02-torso,Model_P_02-armL,Model_P_02-armR,Model_P_02-legL,Model_P_02-legR");
  Vector3 hostAt = hostT->position();

  // The cached object is a torso still worn by a body. That makes the switch a full transfer with
  // all of the host's limbs, where a loose torso gives just one.
  limbs->limbPickUpCache = torsoT->gameObject().GetComponent<ObjectTypeScript>();
  ASSERT_TRUE(limbs->limbPickUpCache);
  EXPECT_EQ(limbs->limbPickUpCache->objectType, "Limb Model_P_02-torso");
  limbs->PreLoadDummyBody(0);
  Ref<GameObject> dummy(limbs->dummyBodyPreload.get());
  limbs->SwitchPlayerTorso(0);
  EXPECT_TRUE(Log::Contains("Full Torso Transfer from Pose, Type:0"));
  EXPECT_EQ(limbs->GetLimbsInUse(), hostWears);
  EXPECT_FLOAT_EQ(player->transform().position().x, hostAt.x);
  EXPECT_FLOAT_EQ(player->transform().position().z, hostAt.z);
  EXPECT_FALSE(body->isImmobilized) << "both legs came along";
  engine->RunFrames(1);
  EXPECT_FALSE(host) << "the host body is gone";
  engine->RunSeconds(1.1f);
  ASSERT_TRUE(dummy);
  // The dummy takes over the host's save id, so the host's entry now describes the player's old
  // body.
  EXPECT_EQ(dummy->GetComponent<BodyLimbSaveState>()->uID, "LabHost01");
  EXPECT_EQ(savedLimbs("LabHost01"), kOwnLimbs);
}

TEST_F(CoreTransferTest, AnAbortedTransferTakesItsPreloadedDummyAway) {
  ObjectTypeScript* arm = looseLimb("Model_P_02-armR", 300, "LIMB-13");
  // The two aborts are a limb that is no torso and an empty cache. The cast is needed because a
  // bare nullptr has another type than arm, and the list's element type could not be deduced.
  for (ObjectTypeScript* cached : {arm, static_cast<ObjectTypeScript*>(nullptr)}) {
    SCOPED_TRACE(cached ? "an arm" : "nothing cached");
    limbs->limbPickUpCache = cached;
    limbs->PreLoadDummyBody(0);
    // The switch gives up the dummy when it aborts, so the Ref is taken before it to see the
    // object go.
    Ref<GameObject> dummy(limbs->dummyBodyPreload.get());
    ASSERT_TRUE(dummy);
    limbs->SwitchPlayerTorso(0);
    EXPECT_TRUE(broke());
    engine->RunFrames(1);
    EXPECT_FALSE(dummy) << "no dummy left lying about";
    EXPECT_EQ(limbs->GetLimbsInUse(), kOwnLimbs);
    // The flag must reset before the second round, or that round would pass on the first one's
    // failure.
    settle();
  }
}

TEST_F(CoreTransferTest, TheSpineTakeDestroysTheCachedTorso) {
  ObjectTypeScript* torso = looseLimb("Model_P_02-torso", 700, "TORSO-10", {2, 0.3f, 3});
  // The loose torso exists but is not cached, so the call must leave its life at 700. Being near
  // the player is not enough.
  limbs->KillTorsoSpineTake();  // nothing cached: nothing happens
  EXPECT_EQ(torso->GetComponent<A_HitCollissions>()->lifeValue, 700);
  limbs->limbPickUpCache = torso;
  limbs->KillTorsoSpineTake();
  EXPECT_EQ(torso->GetComponent<A_HitCollissions>()->lifeValue, 0);
}

}  // namespace
