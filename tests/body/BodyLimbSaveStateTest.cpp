// World body saving: the start-up hold, the origin rule, one answer per save
// broadcast, dummies turning passive, the pose entry, the destroyed guard, and
// putting saved bodies back at scene start.
#include "body/BodyLimbSaveState.h"

#include "body/BasicRagdoll.h"
#include "body/BodyTestSupport.h"
#include "body/LifeSys.h"
#include "platform/anim/Animator.h"
#include "state/GameDataScript.h"

namespace {

using namespace platform;
using namespace game;
using Model = LimbsPartManager::LimbsModelType;

// Spawns world bodies from the bundled template, runs engine frames past their start-up, and reads
// the player data store to see what was written or put back. Each body has its own uID, and its
// entries are a prefix plus that id. The restoring tests therefore write entries first and spawn a
// body with the same id afterwards, while the saving tests let the start-up hold pass before they
// ask for a save.
class BodyLimbSaveStateTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
  }
  // Type and id are set before the test runs another frame, so the timed start-up work finds them
  // in place. The default position is off the origin because a transform stored there counts as
  // never saved. Returns null when the template cannot be instantiated.
  BodyLimbSaveState* spawn(Model type, const std::string& uID, Vector3 at = {4, 0, 4}) {
    GameObject* go = InstantiateTemplate("RobotBody", at, Quaternion::identity());
    if (!go) return nullptr;
    go->setName("Body-" + uID);
    go->GetComponent<LimbsPartManager>()->modelType = type;
    auto* save = go->GetComponent<BodyLimbSaveState>();
    save->uID = uID;
    return save;
  }
  static std::string stored(const std::string& key) { return GameDataScript::playerData.GetString(key); }
  // Takes away the four entries belonging to one id, so whatever is found under them afterwards
  // must come from a new save.
  static void clearEntries(const std::string& id) {
    for (const char* k : {"TRNSFRM-", "BDLIFE-", "LIMB-", "BDPOSE-"}) GameDataScript::playerData.RemoveString(k + id);
  }
};

TEST_F(BodyLimbSaveStateTest, TheDefaultIdIsTheFirstBodyId) {
  // A bare object rather than the template body, so the id seen here is the component's own
  // default.
  GameObject& go = engine->CreateObject("Bare");
  EXPECT_EQ(go.AddComponent<BodyLimbSaveState>()->uID, "B-001");
}

TEST_F(BodyLimbSaveStateTest, NothingIsSavedDuringTheStartUpHold) {
  BodyLimbSaveState* save = spawn(Model::AI, "H1");
  // 1.9 s and then 0.2 s more put the two save calls on either side of the 2 s hold, at 1.9 s and
  // 2.1 s.
  engine->RunSeconds(1.9f);
  save->SaveBodyLifeAndPos();
  EXPECT_EQ(stored("TRNSFRM-H1"), "") << "held for 2 s of real time";
  engine->RunSeconds(0.2f);
  save->SaveBodyLifeAndPos();
  // The text is the position to three decimals, a plus sign, then the rotation as x, y, z, w. Here
  // that is the spawn point (4, 0, 4) with no turn.
  EXPECT_EQ(stored("TRNSFRM-H1"), "(4.000, 0.000, 4.000)+(0.000, 0.000, 0.000, 1.000)");
  // Lives are listed in slot order: head, torso, left arm, right arm, left leg, right leg. The
  // limb entry below follows the same order.
  EXPECT_EQ(stored("BDLIFE-H1"), "300,600,400,400,450,450");
  EXPECT_EQ(stored("LIMB-H1"),
            "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,Model_P_00-legR");
  EXPECT_EQ(stored("BDPOSE-H1"), "-1") << "a standing robot's start pose";

  BodyLimbSaveState* early = spawn(Model::AI, "H2");
  // One frame leaves this body deep inside its hold, so the entry found below can only be due to
  // ClearStartUpHold.
  engine->Frame();
  early->ClearStartUpHold();
  early->SaveBodyLifeAndPos();
  EXPECT_NE(stored("TRNSFRM-H2"), "") << "a body made and saved at once";
}

// A body saved at the world origin counts as never saved: it keeps its scene
// place, answers no broadcast, and its robot is not replaced by a wreck.
TEST_F(BodyLimbSaveStateTest, ATransformAtTheOriginCountsAsNeverSaved) {
  GameDataScript::SaveObjTransform("O1", Vector3{0, 0, 0}, Quaternion::identity());
  GameDataScript::SaveBodyStartPose("O1", 2);
  // The torso gets 500 instead of the catalogue's 600. The later check for 500 then shows that
  // saved lives are applied even though the saved transform is not.
  GameDataScript::SaveBodyLife("O1", {300, 500, 400, 400, 450, 450});
  BodyLimbSaveState* save = spawn(Model::AI, "O1", {6, 0, 6});
  // A Ref turns false once its object is destroyed, so the body can be checked after the 3 s
  // without touching a dead pointer.
  Ref<GameObject> ref = &save->gameObject();
  EXPECT_FALSE(save->HasSavedTranform());
  engine->RunSeconds(3);
  ASSERT_TRUE(ref) << "the robot itself stays, with its saved lives";
  EXPECT_EQ(save->transform().position(), (Vector3{6, 0, 6}));
  EXPECT_NE(save->gameObject().tag(), "DeadTag");
  EXPECT_EQ(save->GetComponent<HumanoidDamageSys>()->colliderTorso->lifeValue, 500);
  // The entry seeded above would hide the result. With it gone, text under this key after the
  // broadcast would mean the body had answered.
  GameDataScript::playerData.RemoveString("BDLIFE-O1");
  GameDataScript::isSaving = true;
  engine->Frame();
  GameDataScript::isSaving = false;
  EXPECT_EQ(stored("BDLIFE-O1"), "") << "no answer to the broadcast";
}

TEST_F(BodyLimbSaveStateTest, EachRiseOfTheBroadcastIsAnsweredOnce) {
  // The stored place must exist before the spawn and lie off the origin. Finding it at start is
  // what sets hasSaveEntry, and a body without that mark does not answer broadcasts.
  GameDataScript::SaveObjTransform("S1", Vector3{4, 0, 4}, Quaternion::identity());
  BodyLimbSaveState* save = spawn(Model::AI, "S1");
  engine->RunSeconds(2.5f);
  ASSERT_TRUE(save->hasSaveEntry);
  clearEntries("S1");
  GameDataScript::isSaving = true;
  engine->Frame();
  EXPECT_NE(stored("BDLIFE-S1"), "");
  clearEntries("S1");
  // The flag stays up for these five frames. The answer belongs to the rise from false to true,
  // not to the flag being true.
  engine->RunFrames(5);
  EXPECT_EQ(stored("BDLIFE-S1"), "") << "the same broadcast is not answered twice";
  GameDataScript::isSaving = false;
  // The body has to see the flag down for a frame. If it were lowered and raised between two
  // frames, the polling would notice no new rise.
  engine->Frame();
  GameDataScript::isSaving = true;
  engine->Frame();
  GameDataScript::isSaving = false;
  EXPECT_NE(stored("BDLIFE-S1"), "") << "the next broadcast is";
}

TEST_F(BodyLimbSaveStateTest, ADummyBecomesPassiveOnItsFirstSave) {
  BodyLimbSaveState* save = spawn(Model::Dummy, "D1");
  engine->RunSeconds(2.5f);
  save->SaveBodyLifeAndPos();
  // The save call itself changes the type. The three entries checked next were written by that
  // same call, so turning passive does not cut the save short.
  EXPECT_EQ(save->GetComponent<LimbsPartManager>()->modelType, Model::Passive);
  EXPECT_NE(stored("LIMB-D1"), "");
  EXPECT_NE(stored("TRNSFRM-D1"), "");
  EXPECT_NE(stored("BDLIFE-D1"), "");
}

TEST_F(BodyLimbSaveStateTest, ABodyLyingInItsRagdollLosesItsPoseEntry) {
  // A pose is stored beforehand so that its absence at the end means it was removed, not that it
  // was never written.
  GameDataScript::SaveBodyStartPose("R1", 2);
  BodyLimbSaveState* save = spawn(Model::AI, "R1");
  engine->RunSeconds(2.5f);
  save->GetComponent<HumanoidDamageSys>()->RagDollImpactHit();
  save->SaveBodyLifeAndPos();
  // The default "absent" tells a missing entry apart from one that is stored.
  EXPECT_EQ(GameDataScript::playerData.GetString("BDPOSE-R1", "absent"), "absent");
  EXPECT_NE(stored("TRNSFRM-R1"), "");
}

TEST_F(BodyLimbSaveStateTest, AfterItsEntriesAreRemovedNothingIsSaved) {
  BodyLimbSaveState* save = spawn(Model::AI, "X1");
  engine->RunSeconds(2.5f);
  save->SaveBodyLifeAndPos();
  // Besides removing the place, life and limb entries, this leaves the component refusing later
  // saves. The calls below try each route in turn: the full save, lives alone, limbs alone and a
  // broadcast.
  save->RemoveBodySaveData();
  EXPECT_EQ(stored("TRNSFRM-X1"), "");
  EXPECT_EQ(stored("BDPOSE-X1"), "-1") << "the pose entry stays";
  save->SaveBodyLifeAndPos();
  save->SaveLifeValues();
  save->SaveLimbs("Model_P_00-head,None,None,None,None,None");
  // Set by hand so that the broadcast would be answered if the destroyed guard did not hold it
  // back.
  save->hasSaveEntry = true;
  GameDataScript::isSaving = true;
  engine->Frame();
  GameDataScript::isSaving = false;
  for (const char* key : {"TRNSFRM-X1", "BDLIFE-X1", "LIMB-X1"}) EXPECT_EQ(stored(key), "") << key;
}

TEST_F(BodyLimbSaveStateTest, ABodySavedInAPoseLiesThereDead) {
  Quaternion turned = Quaternion::Euler(0, 90, 0);
  GameDataScript::SaveObjTransform("P1", Vector3{3, 0, 8}, turned);
  GameDataScript::SaveBodyStartPose("P1", 2);
  BodyLimbSaveState* save = spawn(Model::Passive, "P1");
  engine->RunSeconds(1.2f);
  // The body was spawned at (4, 0, 4), so standing at (3, 0, 8) means the stored place was
  // applied.
  EXPECT_NEAR(Vector3::Distance(save->transform().position(), {3, 0, 8}), 0, 1e-3f);
  EXPECT_EQ(save->gameObject().tag(), "DeadTag");
  EXPECT_EQ(save->GetComponent<Animator>()->GetInteger("StartPose"), 2);
  EXPECT_EQ(save->GetComponent<LimbsPartManager>()->passivePose, 2);
  // A body with a pose entry is held by the animator's StartPose and does not fall. Lacking that
  // entry, a passive saved body falls again, as in the next test.
  EXPECT_FALSE(save->GetComponent<BasicRagdoll>()->isRagdollState);
}

TEST_F(BodyLimbSaveStateTest, APassiveBodySavedAsARagdollFallsAgainFromAbove) {
  // No pose is stored with this place, which is how a body saved in its ragdoll looks. The height
  // of 1 becomes 1.25 when it is put back.
  GameDataScript::SaveObjTransform("P2", Vector3{3, 1, 8}, Quaternion::identity());
  BodyLimbSaveState* save = spawn(Model::Passive, "P2");
  auto* ragdoll = save->GetComponent<BasicRagdoll>();
  // 1.05 s falls between the two steps: the body has been raised, but the drop 0.1 s later is
  // still to come. The next 0.1 s carries it past the drop.
  engine->RunSeconds(1.05f);
  EXPECT_NEAR(save->transform().position().y, 1.25f, 1e-3f) << "raised by 0.25";
  EXPECT_TRUE(save->ragdollOnStart);
  EXPECT_FALSE(ragdoll->isRagdollState);
  engine->RunSeconds(0.1f);
  EXPECT_TRUE(ragdoll->isRagdollState) << "dropped into its ragdoll 0.1 s later";
  EXPECT_FALSE(save->GetComponent<LifeSys>()->isDead);
}

TEST_F(BodyLimbSaveStateTest, ABodyNeverSavedFallsOnStartWhenTheSceneAsks) {
  BodyLimbSaveState* save = spawn(Model::Passive, "P3");
  save->ragdollOnStart = true;
  // The control body: it has no stored place either, but its flag is left alone, so it must stay
  // up.
  BodyLimbSaveState* still = spawn(Model::Passive, "P4", {9, 0, 9});
  engine->RunSeconds(1.2f);
  EXPECT_TRUE(save->GetComponent<BasicRagdoll>()->isRagdollState);
  EXPECT_FALSE(still->GetComponent<BasicRagdoll>()->isRagdollState);
}

}  // namespace
