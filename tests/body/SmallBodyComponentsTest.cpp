// The ragdoll trigger's contact rules, the breaking limb part, and the level's
// starting loose limbs.
#include "body/HitRagdollEnabler.h"

#include "body/BasicRagdoll.h"
#include "body/BodyTestSupport.h"
#include "body/InitialLimbs.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace {

using namespace platform;
using namespace game;

// Checks small body components by building objects by hand and then calling or messaging the
// component under test. The ragdoll tests pass colliders straight to OnTriggerEnter and read back
// life and rigid body flags. The limb tests either let time run to see a part destroyed or a
// placed limb freed, or call the editor actions directly. The fixtures that need robots or
// catalogue limbs load the catalogue in SetUp, before a test asks for one.
class HitRagdollEnablerTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    loadCatalogue();
    GameObject& zone = engine->CreateObject("RagdollZone");
    zone.AddComponent<BoxCollider>()->setIsTrigger(true);
    trigger = zone.AddComponent<HitRagdollEnabler>();
  }
  // A prop: root tagged `rootTag`, a collider child on `layer` and tagged `tag`.
  Collider& prop(const std::string& rootTag, int layer, const std::string& tag, bool childBody, bool rootBody) {
    GameObject& root = engine->CreateObject("Prop");
    root.setTag(rootTag);
    GameObject& part = engine->CreateObject("Part", &root.transform());
    part.setLayer(layer);
    part.setTag(tag);
    auto* c = part.AddComponent<BoxCollider>();
    part.AddComponent<A_HitCollissions>()->lifeValue = 100;
    // Bodies start kinematic and without gravity, the resting state, so a wake-up shows as a
    // change of these flags. With both switches off the prop has no rigid body at all.
    for (auto [on, go] : {std::pair{childBody, &part}, std::pair{rootBody, &root}})
      if (on) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        rb->setUseGravity(false);
      }
    return *c;
  }
  HitRagdollEnabler* trigger = nullptr;
};

TEST_F(HitRagdollEnablerTest, TouchedPartsAreHurtOrWokenByTheirLayerTagAndBodies) {
  struct Case {
    const char* what;
    std::string rootTag;
    int layer;
    std::string tag;
    bool childBody, rootBody;
    // Life starts at 100 and a touch costs 20, so 80 means hurt and 100 means left alone. In this
    // table layers 16 and 20 are hurt and do not wake; the layer 0 rows lose no life.
    int life;          // the touched part's life afterwards
    // When the touched part has a body of its own, that one wakes; the root's body wakes only in
    // the row where the child has none.
    bool childWakes, rootWakes;
  } cases[] = {
      {"a loose object is damaged", "Untagged", 16, "Untagged", true, false, 80, false, false},
      {"the walker is damaged", "Untagged", 20, "Untagged", false, false, 80, false, false},
      {"a side tag without a body: nothing", "Player", 0, "Untagged", true, false, 100, false, false},
      {"an object-tagged part without a body: nothing", "Untagged", 0, "ObjectTag", true, false, 100, false, false},
      {"a resting prop wakes", "Untagged", 0, "Untagged", true, false, 100, true, false},
      {"an ammunition supply stays", "AmmoSupply", 0, "Untagged", true, true, 100, false, false},
      {"a prop's root wakes for its child", "Untagged", 0, "Untagged", false, true, 100, false, true},
      {"a root tagged as a loose object stays", "ObjectTag", 0, "Untagged", true, true, 100, false, false},
      {"no rigid body anywhere: nothing", "Untagged", 0, "Untagged", false, false, 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Collider& col = prop(c.rootTag, c.layer, c.tag, c.childBody, c.rootBody);
    // The call is made directly and no frame runs inside the loop, so the results come from this
    // one contact and not from the physics step. Props of earlier rows can therefore stay in the
    // world.
    trigger->OnTriggerEnter(col);
    EXPECT_EQ(col.GetComponent<A_HitCollissions>()->lifeValue, c.life);
    // A part without a body skips these checks, so its childWakes value is not tested.
    if (auto* rb = col.GetComponent<Rigidbody>()) {
      EXPECT_EQ(!rb->isKinematic(), c.childWakes);
      EXPECT_EQ(rb->useGravity(), c.childWakes);
    }
    if (auto* rb = col.transform().root().GetComponent<Rigidbody>()) {
      EXPECT_EQ(!rb->isKinematic(), c.rootWakes);
    }
  }
}

TEST_F(HitRagdollEnablerTest, RobotsAliveOrDeadAreKnockedDownAndTheTouchedLimbHurt) {
  for (const char* tag : {"EnemyBot", "NeutralTag", "DeadTag"}) {
    SCOPED_TRACE(tag);
    HumanoidDamageSys* body = makeBody(std::string("Robot-") + tag, tag, {3, 0, 3});
    ASSERT_NE(body, nullptr);
    // The limb's starting life comes from the body's own setup, so it is read first and the loss
    // of 20 is measured against it.
    int before = body->colliderLegLL->lifeValue;
    trigger->OnTriggerEnter(*body->colliderLegLL->GetCollider());
    EXPECT_TRUE(body->GetComponent<BasicRagdoll>()->isRagdollState);
    EXPECT_EQ(body->colliderLegLL->lifeValue, before - 20);
    // The robot is destroyed and a frame is run before the next tag gets its own robot.
    Destroy(body->gameObject());
    engine->Frame();
  }
}

TEST_F(HitRagdollEnablerTest, ABodysSensingVolumeEnteringStrikesNothing) {
  HumanoidDamageSys* body = makeBody("Robot-Sensing", "Player", {3, 0, 3});
  ASSERT_NE(body, nullptr);
  // The sphere hangs under the robot, so its root is a body that would otherwise be knocked down;
  // being a trigger is what rules it out.
  GameObject& sphere = engine->CreateObject("MiniTimers", &body->transform());
  auto* sensing = sphere.AddComponent<SphereCollider>();
  sensing->setIsTrigger(true);
  sensing->setRadius(10);
  trigger->OnTriggerEnter(*sensing);
  EXPECT_FALSE(body->GetComponent<BasicRagdoll>()->isRagdollState) << "a trigger of the body is not the body";
  // This is the same prop as the first row of the table above, which drops to 80. Only the trigger
  // flag differs, so a life of 100 shows that the flag alone stops the damage.
  Collider& loose = prop("Untagged", 16, "Untagged", true, false);
  loose.setIsTrigger(true);
  trigger->OnTriggerEnter(loose);
  EXPECT_EQ(loose.GetComponent<A_HitCollissions>()->lifeValue, 100);
}

// The part is put together by hand, so this fixture adds nothing to its base and loads no
// catalogue.
class LimbPartLifeTest : public body_testing::BodyTest {};

TEST_F(LimbPartLifeTest, APartBreaksWithItsEffectAndSoundOnlyAtZeroLife) {
  GameObject& part = engine->CreateObject("LoosePart");
  part.AddComponent<MeshRenderer>();
  auto* hit = part.AddComponent<A_HitCollissions>();
  auto* life = part.AddComponent<LimbPartLife>();
  life->destroyedSound = "Demo_Beep";
  life->destroyedEffect = "NoiseTagDropObject";  // any template stands for the effect here
  // The part is gone by the end of the test, when the plain reference must no longer be used; the
  // Ref can still be asked whether it lives.
  Ref<GameObject> ref = &part;
  hit->lifeValue = 5;
  part.SendMessage("HitBodyPartsAnimRoutine", Value(2), SendMessageOptions::RequireReceiver);
  EXPECT_EQ(part.GetComponent<AudioSource>(), nullptr) << "a part with life left does nothing";
  hit->lifeValue = 0;
  // The effect is detected by the growing number of objects, so the count has to be taken just
  // before the message that spawns it.
  size_t before = engine->objects().size();
  part.SendMessage("HitBodyPartsAnimRoutine", Value(2), SendMessageOptions::RequireReceiver);
  EXPECT_GT(engine->objects().size(), before) << "the effect is spawned";
  ASSERT_NE(part.GetComponent<AudioSource>(), nullptr) << "an audio source of its own plays the sound";
  EXPECT_FALSE(part.GetComponent<MeshRenderer>()->enabled()) << "it disappears at once";
  // The two waits bracket the delay of 1 s: still there at 0.9 s, gone at 1.1 s.
  engine->RunSeconds(0.9f);
  EXPECT_TRUE(ref);
  engine->RunSeconds(0.2f);
  EXPECT_FALSE(ref) << "and is destroyed 1 s later";
}

class InitialPickupLimbsTest : public body_testing::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    // GetLimb is called on LimbsCollection::collection, so the catalogue has to be loaded before a
    // test runs.
    loadCatalogue();
  }
};

TEST_F(InitialPickupLimbsTest, PlacedLimbsAreFreedAndAreTheirOwnBodies) {
  GameObject& holder = engine->CreateObject("StartingLimbs");
  holder.transform().setPosition({10, 0, 0});
  // The component is added while the holder is still empty. That works because the limbs are freed
  // in the first frame, by which time they have been parented.
  holder.AddComponent<InitialPickupLimbs>();
  std::vector<GameObject*> limbs;
  for (const char* id : {"Model_P_00-armL", "Model_P_02-head", "Model_P_00-legR"}) {
    GameObject* limb = LimbsCollection::collection->GetLimb(id);
    ASSERT_NE(limb, nullptr);
    // Passing false keeps the limb's local position, so it moves along with the holder to x = 10.
    // Detaching must then keep the world position, or the check for 10 below fails.
    limb->transform().SetParent(&holder.transform(), false);
    limbs.push_back(limb);
  }
  GameObject& marker = engine->CreateObject("NotALimb", &holder.transform());
  engine->Frame();
  for (GameObject* limb : limbs) {
    EXPECT_EQ(limb->transform().parent(), nullptr) << limb->name() << " is detached";
    EXPECT_NEAR(limb->transform().position().x, 10, 1e-4f) << "where the level put it";
    // Once detached, a limb has no parent to count as its body, so it must report its own
    // transform as the root.
    EXPECT_EQ(limb->GetComponent<A_HitCollissions>()->GetRootBodyObject(), &limb->transform());
  }
  EXPECT_EQ(marker.transform().parent(), &holder.transform()) << "only limbs are freed";
}

TEST_F(InitialPickupLimbsTest, EditorActionsTakeTheCatalogueDataAndMakeTheLimbsFall) {
  GameObject& holder = engine->CreateObject("StartingLimbs");
  auto* tool = holder.AddComponent<InitialPickupLimbs>();
  GameObject* limb = LimbsCollection::collection->GetLimb("Model_P_00-armL");
  limb->transform().SetParent(&holder.transform());
  limb->GetComponent<ObjectTypeScript>()->objectName = "old name";
  auto* rb = limb->AddComponent<Rigidbody>();
  rb->setIsKinematic(true);
  // No frame has run yet, so the limb is still a child of the holder when both actions are called;
  // a frame would have freed it first.
  tool->UpdateLimbData();
  tool->SetCollidersAndRbody();
  EXPECT_EQ(limb->GetComponent<ObjectTypeScript>()->objectName, "P-00 ArmL");
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_TRUE(rb->useGravity());
  EXPECT_TRUE(limb->GetComponent<Collider>()->enabled());
  EXPECT_TRUE(Log::Contains(">>> UpdateLimbData"));
  EXPECT_TRUE(Log::Contains(">>> SetCollidersAndRbody"));
}

TEST_F(InitialPickupLimbsTest, DebugBodiesShowOnRequest) {
  GameObject& manager = engine->CreateObject("DebugBodies");
  auto* debug = manager.AddComponent<InitialLimbsManager>();
  debug->EnableDebugBodies();  // an empty list does nothing
  GameObject& body = engine->CreateObject("DebugBody");
  body.SetActive(false);
  debug->debugBodies.emplace_back(&body);
  debug->EnableDebugBodies();
  EXPECT_TRUE(body.activeSelf());
}

}  // namespace
