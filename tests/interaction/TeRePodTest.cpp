// Repair pods: the repair tick and its readiness, the status text, the cover
// tweens, assignment to a pod user with the saved pod list, and the detector
// rebuilding a body around a loose torso.
#include "interaction/TeRePodObject.h"

#include <gtest/gtest.h>

#include "body/BodyLimbSaveState.h"
#include "body/BodyTestSupport.h"
#include "interaction/LargeObjectSaveState.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/TeRePodUser.h"
#include "interaction/TerePodLimbDetector.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"

namespace {

using namespace platform;
using namespace game;
using Model = LimbsPartManager::LimbsModelType;

// Assembles pods, lifeless bodies and pod users in code and checks how they act on each other.
// Pod, DeadBody and User build the pieces; tests join them with SetBody and AssignPod, or let the
// detector find a loose part. Some tests call RepairTick or set pod fields by hand to examine one
// state without time passing, others run the engine clock for tweens, loading and repair. The limb
// and pod collections, the saved player data and the audio play log are shared through static
// access, so setup and teardown matter.
class TeRePodTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
    LimbsCollection::collection->dummyBodyPrefab = "DummyBody";
    // Every clip name begins with "Pod", which is the prefix PodPlays counts by.
    for (const char* clip : {"PodBody", "PodLimb", "PodOpen", "PodClose", "PodRelease", "PodRepair", "PodAssign"})
      AudioSystem::current().clips().Add(clip, 0.2f);
  }
  void TearDown() override {
    // The pointer is static and would otherwise carry over into the next test.
    TerePodCollection::collection = nullptr;
    BodyTest::TearDown();
  }

  // A pod at `at` with its detector (trigger on a kinematic body), cover and bars.
  TeRePodObject& Pod(const std::string& uid = "POD-A", Vector3 at = {}) {
    GameObject& go = engine->CreateObject("Pod-" + uid);
    go.transform().setPosition(at);
    go.AddComponent<AudioSource>();
    // This is the id that appears in the saved pod list, so pods used together need different
    // ones.
    go.AddComponent<LargeObjectSaveState>()->UID = uid;
    GameObject& cover = engine->CreateObject("Glass", &go.transform());
    GameObject& blue = engine->CreateObject("BlueBar", &go.transform());
    GameObject& det = engine->CreateObject("Detector", &go.transform());
    auto* box = det.AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    // Kinematic, so gravity and contacts cannot carry the detector away from its pod.
    det.AddComponent<Rigidbody>()->setIsKinematic(true);
    auto* detector = det.AddComponent<TerePodLimbDetector>();
    GameObject& place = engine->CreateObject("BodyPos", &go.transform());
    // Body and torso share one place, which has no offset of its own and so sits at the pod's
    // origin.
    detector->bodyPosition = &place.transform();
    detector->torsoPos = &place.transform();
    auto* pod = go.AddComponent<TeRePodObject>();
    pod->limbDetector = detector;
    pod->glassCover = &cover.transform();
    pod->topIndicatorBlue = &blue.transform();
    pod->bodyMoveSound = "PodBody";
    pod->limbMoveSound = "PodLimb";
    pod->openSound = "PodOpen";
    pod->closeSound = "PodClose";
    pod->pressureReleaseSound = "PodRelease";
    pod->repairingSound = "PodRepair";
    pod->assignSound = "PodAssign";
    // Called by hand once the references and sound names are set, so a test can use the pod before
    // the engine has run a frame.
    pod->Awake();
    return *pod;
  }
  // A lifeless body wearing `limbs` (a comma list, "None" for an empty slot).
  LimbsPartManager* DeadBody(const std::string& limbs, const std::string& uid = "DB-1") {
    // Thirty units from a pod at the origin, so the body gets into a pod through SetBody and not
    // by touching the detector.
    GameObject* go = InstantiateTemplate("DummyBody", {30, 0, 0}, Quaternion::identity());
    // A failed instantiation comes back as null; callers assert on it before using the body.
    if (!go) return nullptr;
    auto* l = go->GetComponent<LimbsPartManager>();
    // Model type and limb list are written before the clock runs, and the 2.5 s below give the
    // body time to build itself from them. Pods created earlier age by the same 2.5 s.
    l->modelType = Model::Passive;
    l->passiveModels = limbs;
    go->GetComponent<BodyLimbSaveState>()->uID = uid;
    engine->RunSeconds(2.5f);
    return l;
  }
  // A player-side pod user at `at`.
  TeRePodUser& User(Vector3 at = {}) {
    GameObject& go = engine->CreateObject("PlayerBody");
    go.setTag(tag::Player);
    go.setLayer(layer::PlayerBody);
    go.transform().setPosition(at);
    auto* user = go.AddComponent<TeRePodUser>();
    user->Awake();
    return *user;
  }
  int PodPlays() const {
    int n = 0;
    // rfind with start position 0 can match only at the front, so this is a prefix test; its bool
    // result adds 0 or 1.
    for (const PlayRecord& p : AudioSystem::current().plays()) n += p.clip.rfind("Pod", 0) == 0;
    return n;
  }
  static std::string stored(const std::string& key) { return GameDataScript::playerData.GetString(key); }
};

TEST_F(TeRePodTest, StatusTextFollowsBodyCoverAndAssignment) {
  TeRePodObject& pod = Pod();
  // A new pod counts as closed, which is why it reads "Empty" until the flag is cleared below.
  EXPECT_EQ(pod.GetTerepadStatus(true), "Empty");
  pod.isClosed = false;
  EXPECT_EQ(pod.GetTerepadStatus(true), "Waiting for a body...");
  EXPECT_EQ(pod.GetTorsoModel(), "-NO DATA-");

  // The slots run head, torso, left arm, right arm, left leg, right leg. "None" in the first and
  // third slots therefore gives "MISSING: Head, ArmL" in every text below.
  LimbsPartManager* body = DeadBody("None,Model_P_02-torso,None,Model_P_02-armR,Model_P_02-legL,Model_P_02-legR");
  ASSERT_NE(body, nullptr);
  HumanoidDamageSys* d = body->GetComponent<HumanoidDamageSys>();
  pod.SetBody(body);

  struct Case {
    const char* name;
    bool closed, repairing;
    float percent, distance;
    const char* podID;
    bool forPod;
    const char* expected;
  };
  // Each row sets the fields the text is derived from. Closed, not repairing and below full gives
  // an empty first line; full life then reads as unassigned, assigned or out of range. In the last
  // row 95.3 exceeds the limit of 90, and the range text replaces the assigned one although the
  // pod has a user.
  const Case cases[] = {
      {"open shows the life", false, false, 1, 0, "NONE", true,
       "Body life: 100%\nMISSING: Head, ArmL\nPod is OPEN"},
      {"repairing shows the percentage on the marker", true, true, 0.4f, 0, "NONE", true,
       "Repairing Body: 40.0%\nMISSING: Head, ArmL"},
      {"repairing in the menu has no percentage", true, true, 0.4f, 0, "NONE", false,
       "Repairing Body\nMISSING: Head, ArmL"},
      {"closed before the first tick", true, false, 0.4f, 0, "NONE", true, "\nMISSING: Head, ArmL"},
      {"full and unassigned", true, false, 1, 0, "NONE", true, "Not Assigned\nMISSING: Head, ArmL"},
      {"assigned second slot", true, false, 1, 10, "Player_POD2", true,
       "Ready for transport\nASSINGED: user.willow [POD2]\nMISSING: Head, ArmL"},
      {"out of range", true, false, 1, 95.3f, "Player_POD1", false,
       "OUT OF RANGE:\n[ Dist: 95.3 / Limit: 90 ]\nMISSING: Head, ArmL"},
  };
  for (const Case& c : cases) {
    // No frame runs between these writes and the read, so a repair tick cannot overwrite the
    // values under test.
    pod.isClosed = c.closed;
    pod.isRepairing = c.repairing;
    pod.repairPercentage = c.percent;
    pod.userDistance = c.distance;
    pod.assignedPodID = c.podID;
    pod.userName = "user.willow";
    EXPECT_EQ(pod.GetTerepadStatus(c.forPod), c.expected) << c.name;
  }

  // Head and torso both gone: every missing name on one line, then the torso line.
  d->colliderTorso->lifeValue = 0;
  // Resets what the last table row left behind. Its assignment "Player_POD1" stays in place, so
  // the dead torso has to win over a pod that is otherwise full, assigned and in range.
  pod.isClosed = true;
  pod.isRepairing = false;
  pod.repairPercentage = 1;
  pod.userDistance = 0;
  EXPECT_EQ(pod.GetTerepadStatus(false),
            "Unable to transport\nMISSING: Head, ArmL\nDAMAGE: Torso unable to repair");
  // Pod damage adds a line at the end and leaves the body's lines as they were.
  pod.isDamaged = true;
  EXPECT_EQ(pod.GetTerepadStatus(false),
            "Unable to transport\nMISSING: Head, ArmL\nDAMAGE: Torso unable to repair\nPod is DAMAGED");
}

TEST_F(TeRePodTest, ABodyWithNothingLeftToRepairReadsComplete) {
  TeRePodObject& pod = Pod();
  LimbsPartManager* body = DeadBody("None,Model_P_02-torso,None,None,None,None");
  ASSERT_NE(body, nullptr);
  // The torso is the only part worn, so at 0 life the body has nothing repairable to take a share
  // of. A bare 0 / 0 would be NaN; the expected result is 1, shown as "100", and the last check
  // keeps NaN out of the text.
  body->GetComponent<HumanoidDamageSys>()->colliderTorso->lifeValue = 0;
  pod.SetBody(body);
  EXPECT_FLOAT_EQ(pod.GetBodyLifePercentage(), 1);
  EXPECT_EQ(pod.GetBodyLifePercentageString("00.0"), "100");
  pod.RepairTick();
  EXPECT_FALSE(pod.isRepairing);
  // Complete does not mean ready: with its torso destroyed the body cannot be transported.
  EXPECT_FALSE(pod.isReadyForTransport);
  EXPECT_EQ(pod.GetTerepadStatus(true).find("NaN"), std::string::npos);
}

TEST_F(TeRePodTest, ReadinessCountsTheRadiusAsInRange) {
  TeRePodObject& pod = Pod();
  // The pod stands at the origin, so x is the distance: exactly 90 still counts as in range, and
  // 90.5 below does not.
  TeRePodUser& user = User({90, 0, 0});
  LimbsPartManager* body = DeadBody("Model_P_02-head,Model_P_02-torso,Model_P_02-armL,Model_P_02-armR,"
                                    "Model_P_02-legL,Model_P_02-legR");
  ASSERT_NE(body, nullptr);
  pod.SetBody(body);
  pod.AssignPod(&user);
  EXPECT_EQ(pod.assignedPodID, "Player_POD1");
  EXPECT_EQ(pod.GetAssignedPodName(), "POD1");
  // One call refreshes the distance and both flags, so each step moves the user or the cover and
  // then ticks once, without running the clock.
  pod.RepairTick();
  EXPECT_FLOAT_EQ(pod.userDistance, 90);
  EXPECT_FALSE(pod.isOutOfRange);
  EXPECT_TRUE(pod.isReadyForTransport);

  user.transform().setPosition({90.5f, 0, 0});
  pod.RepairTick();
  EXPECT_TRUE(pod.isOutOfRange);
  EXPECT_FALSE(pod.isReadyForTransport);

  // Back at distance 0, so the open cover is the only thing left that can prevent readiness.
  user.transform().setPosition({0, 0, 0});
  pod.isClosed = false;
  pod.RepairTick();
  EXPECT_FALSE(pod.isReadyForTransport) << "an open pod is never ready";
}

TEST_F(TeRePodTest, AFifthAssignmentIsRefusedAndTheListIsSaved) {
  TeRePodUser& user = User();
  std::vector<TeRePodObject*> pods;
  for (const char* uid : {"POD-A", "POD-B", "POD-C", "POD-D", "POD-E"}) pods.push_back(&Pod(uid));
  // A user has four slots, numbered from 1 in the assigned id: pods[3] gets POD4 and pods[4] finds
  // none left.
  for (TeRePodObject* p : pods) p->AssignPod(&user);
  EXPECT_EQ(pods[3]->assignedPodID, "Player_POD4");
  EXPECT_EQ(pods[4]->assignedPodID, "NONE");
  EXPECT_TRUE(Log::Contains("User Pods Full..."));
  EXPECT_EQ(stored("PlayerTerePods"), "POD-A,POD-B,POD-C,POD-D");

  pods[1]->RemoveAssignment(&user);
  EXPECT_EQ(pods[1]->assignedPodID, "NONE");
  // A freed slot is saved as "None" in its place, so the pods after it keep their numbers.
  EXPECT_EQ(stored("PlayerTerePods"), "POD-A,None,POD-C,POD-D");
  pods[4]->AssignPod(&user);
  EXPECT_EQ(pods[4]->assignedPodID, "Player_POD2") << "the freed slot is taken first";
}

TEST_F(TeRePodTest, SavedPodsCloseUpOnLoadAndUnknownIdsAreSkipped) {
  // Written before the user exists, because the user reads the list after it wakes. Of the four
  // entries only the first "POD-B" yields a slot: "None" is blank, "GONE" is not in the catalogue
  // and the last one is a repeat.
  GameDataScript::SavePlayerTerePods("None,POD-B,GONE,POD-B");
  TeRePodObject& a = Pod("POD-A");
  TeRePodObject& b = Pod("POD-B");
  GameObject& catalogue = engine->CreateObject("PlayerTerePods");
  auto* collection = catalogue.AddComponent<TerePodCollection>();
  // The catalogue is filled and awake before the user is created, so saved ids can be matched to
  // pods when the list loads.
  collection->terePods = {&a, &b};
  collection->Awake();
  TeRePodUser& user = User();
  engine->RunSeconds(1.2f);
  EXPECT_EQ(user.PodAt(0), &b);
  EXPECT_EQ(user.PodAt(1), nullptr) << "a pod listed twice takes one slot";
  EXPECT_EQ(b.assignedPodID, "Player_POD1");
  EXPECT_EQ(a.assignedPodID, "NONE");
  // The closed-up list is written back, so the gap and the unknown id are gone from the saved data
  // too.
  EXPECT_EQ(stored("PlayerTerePods"), "POD-B,None,None,None");
}

TEST_F(TeRePodTest, ACloseDuringTheOpeningEndsClosedAtTheClosedSize) {
  TeRePodObject& pod = Pod();
  pod.OpenPod();
  // The flag changes as the opening starts, not when the cover has finished moving.
  EXPECT_FALSE(pod.isClosed);
  // Half a second stops partway through the opening. The sizes checked afterwards must be the
  // closing's end values, with nothing left over from the interrupted tween.
  engine->RunSeconds(0.5f);
  pod.ClosePod();
  engine->RunSeconds(2.5f);
  EXPECT_TRUE(pod.isClosed);
  EXPECT_FLOAT_EQ(pod.glassCover->localScale().y, 1);
  Transform& det = pod.limbDetector->transform();
  EXPECT_FLOAT_EQ(det.localScale().x, 0.8f);
  EXPECT_FLOAT_EQ(det.localPosition().z, 0);

  pod.OpenPod();
  engine->RunSeconds(2);
  // Opening shrinks the cover from 1 to 0.1 while the detector grows, here to 5.6 along z.
  EXPECT_FLOAT_EQ(pod.glassCover->localScale().y, 0.1f);
  EXPECT_FLOAT_EQ(det.localScale().z, 5.6f);
  pod.DestroyedPodGlass();
  pod.ClosePod();
  engine->RunSeconds(1.5f);
  EXPECT_FALSE(pod.isClosed) << "a broken glass stays open";
}

TEST_F(TeRePodTest, ALooseTorsoIsRebuiltIntoABodyAndRepairedSilentlyAtFirst) {
  TeRePodObject& pod = Pod();
  pod.isClosed = false;
  EXPECT_EQ(pod.GetTerepadStatus(true), "Waiting for a body...");
  GameObject* torso = LimbsCollection::collection->GetLimbWithMeshCollider("Model_P_00-torso");
  ASSERT_NE(torso, nullptr);
  torso->SetActive(true);
  torso->transform().setPosition({0, -0.28f, 0});
  // Kinematic, so the torso does not fall out of the detector before it is noticed.
  torso->GetComponent<Rigidbody>()->setIsKinematic(true);
  auto* info = torso->GetComponent<ObjectTypeScript>();
  auto* hit = torso->GetComponent<A_HitCollissions>();
  ASSERT_TRUE(info && hit);
  // A loose part is its own root, since it hangs on no body.
  hit->rootBody = &torso->transform();
  // The rebuilt body takes this id over as its save id, checked below.
  info->objectID = "T-77";
  // Multiplying first matters, as 2 / 5 alone is 0 in integers. A maximum of 100 gives 40, the
  // "40.0%" in the status text below.
  hit->lifeValue = hit->maxLifeValue * 2 / 5;
  // The Ref shows whether the torso still exists once the detector has taken it; a raw pointer
  // could not tell.
  Ref<GameObject> torsoRef = torso;

  engine->RunSeconds(2.5f);
  ASSERT_TRUE(pod.hasBody) << "the re-armed trigger finds the torso inside";
  LimbsPartManager* body = pod.GetPodBody();
  EXPECT_EQ(body->gameObject().tag(), "DeadTag");
  EXPECT_EQ(body->GetComponent<BodyLimbSaveState>()->uID, "T-77");
  EXPECT_EQ(body->partIDs_inUse[1], "Model_P_00-torso");
  ASSERT_TRUE(torsoRef);
  EXPECT_FALSE(torsoRef->activeSelf()) << "the loose torso waits hidden under the pod";

  pod.isClosed = true;
  // Restarts the tick interval so the first repair tick falls inside the next 1.05 s. Up to the
  // silence check 2.5 + 1.05 = 3.55 s have passed, under 4 s; one more second makes 4.55 s, when
  // sounds are allowed, and adds 20 life.
  pod.updateTimer = 0;
  engine->RunSeconds(1.05f);
  EXPECT_TRUE(pod.isRepairing);
  EXPECT_EQ(pod.GetTerepadStatus(true), "Repairing Body: 40.0%\nMISSING: Head, ArmL, ArmR, LegL, LegR");
  EXPECT_EQ(PodPlays(), 0) << "no pod sound in the first 4 s";
  int before = body->GetComponent<HumanoidDamageSys>()->colliderTorso->lifeValue;
  engine->RunSeconds(1);
  EXPECT_EQ(body->GetComponent<HumanoidDamageSys>()->colliderTorso->lifeValue, before + 20);
  EXPECT_GT(PodPlays(), 0) << "the repair sweep sounds once the silence is over";
}


TEST_F(TeRePodTest, ALimbRefusedAtTheEndOfItsMoveFallsFreeAndTheTorsoIsKept) {
  TeRePodObject& pod = Pod();
  LimbsPartManager* body = DeadBody("Model_P_02-head,Model_P_02-torso,None,Model_P_02-armR,Model_P_02-legL,"
                                    "Model_P_02-legR");
  ASSERT_NE(body, nullptr);
  TerePodLimbDetector& det = *pod.limbDetector;
  // The detector and the pod each hold their own reference to the body, so both are set.
  det.currentBody = body;
  pod.SetBody(body);
  GameObject& cache = engine->CreateObject("CachedTorso");
  det.soloTorsoCache = &cache;
  // A slot place away from the trigger, so only these calls draw the arms in.
  GameObject& slot = engine->CreateObject("ArmLPos", &pod.transform());
  slot.transform().setPosition({10, 0, 0});
  Transform* place = &slot.transform();

  // Two left arms for the one free slot, drawn in together.
  std::vector<Ref<GameObject>> arms;
  for (int i = 0; i < 2; ++i) {
    GameObject* arm = LimbsCollection::collection->GetLimbWithMeshCollider("Model_P_00-armL");
    ASSERT_NE(arm, nullptr);
    arm->SetActive(true);
    arm->transform().setPosition(place->position());
    arm->GetComponent<Rigidbody>()->setIsKinematic(true);
    arms.emplace_back(arm);
  }
  // Both moves start before either ends, so the slot is still free for both. The fit is decided on
  // arrival: the first arm takes the slot and the second is refused.
  det.MoveLimbToPosition(arms[0]->GetComponent<ObjectTypeScript>(), place);
  det.MoveLimbToPosition(arms[1]->GetComponent<ObjectTypeScript>(), place);
  EXPECT_FALSE(arms[1]->GetComponent<Rigidbody>()->useGravity()) << "held while it moves";
  engine->RunSeconds(1.2f);
  // A Ref turns false once its object is destroyed, so this means the loose arm is gone and lives
  // on only as the body's part at index 2.
  EXPECT_FALSE(arms[0]) << "the first arm is worn";
  EXPECT_EQ(body->partIDs_inUse[2], "Model_P_00-armL");
  ASSERT_TRUE(arms[1]) << "the second stays in the world";
  auto* rb = arms[1]->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->useGravity()) << "and falls free again";

  // Refused with nothing attached first: the hidden torso is kept.
  GameObject& cache2 = engine->CreateObject("CachedTorso2");
  // A fresh cache object, so the result does not depend on what the first arm's attachment did to
  // the old one. The left arm slot is now taken, so this move can only be refused.
  det.soloTorsoCache = &cache2;
  Ref<GameObject> cacheRef = &cache2;
  det.MoveLimbToPosition(arms[1]->GetComponent<ObjectTypeScript>(), place);
  engine->RunSeconds(1.2f);
  EXPECT_TRUE(cacheRef);
  EXPECT_TRUE(arms[1]);
}

}  // namespace
