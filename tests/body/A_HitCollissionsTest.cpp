// Hit collider: damage arithmetic, hit reports, torso renaming, collision
// sounds and self-damage, throws.
#include "body/A_HitCollissions.h"

#include "body/BodyTestSupport.h"
#include "enemies/AI_Animations.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

// One limb collider on a robot root that counts the hit messages it gets.
class HitColliderTest : public BodyTest {
 protected:
  // The part is made as a child of the robot root, and the root gets its layer, damage system and
  // animations before the part gets its hit collider. The frame then lets the components start,
  // and the assertion stops a test early if the collider did not take itself for part of a
  // humanoid.
  void SetUp() override {
    BodyTest::SetUp();
    GameObject& root = engine->CreateObject("Robot");
    root.setLayer(9);
    root.AddComponent<HumanoidDamageSys>();
    anims = root.AddComponent<AI_Animations>();
    GameObject& part = engine->CreateObject("ColliderArmLU", &root.transform());
    hit = part.AddComponent<A_HitCollissions>();
    engine->Frame();
    ASSERT_TRUE(hit->IsHumanoid());
  }
  // Both pointers are borrowed from objects the engine holds. They are filled in SetUp and are
  // null before it.
  A_HitCollissions* hit = nullptr;
  AI_Animations* anims = nullptr;
};

// One row of the damage table. expectedMessages is both the number of hit reports and the switch
// for checking which part was reported.
struct DamageCase {
  const char* what;
  int startLife;
  int damage;
  bool isPlasma;
  bool graphennium;
  bool antiEMP;
  bool plasmaBuffer;
  int expectedLife;
  int expectedMessages;
};

// The order of the two reductions shows in the first row. Halving first gives 45 -> 22 -> 2 and
// leaves 498, while taking the 20 first would give 45 -> 25 -> 12 and leave 488. Both reductions
// stop at zero damage, so a swallowed hit never adds life.
TEST_F(HitColliderTest, BulletDamageHalvesFirstThenTheBufferTakesTwenty) {
  const DamageCase cases[] = {
      {"pierce resistance halves, truncates, then the buffer: 45 -> 22 -> 2", 500, 45, false, true, false, true, 498, 1},
      {"stun resistance halves a plasma bullet: 7 -> 3", 500, 7, true, false, true, false, 497, 1},
      {"pierce resistance ignores plasma", 500, 7, true, true, false, false, 493, 1},
      {"stun resistance ignores shells", 500, 7, false, false, true, false, 493, 1},
      {"the buffer swallows 20 yet the hit is reported", 500, 20, false, false, false, true, 500, 1},
      {"the buffer swallows 15 without healing", 500, 15, false, false, false, true, 500, 1},
      {"a hit past zero leaves exactly zero", 30, 45, false, false, false, false, 0, 1},
      {"a spent part ignores the hit", 0, 45, false, false, false, false, 0, 0},
  };
  // The same collider serves each row, so life and all three protections are written again before
  // every hit.
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    hit->lifeValue = c.startLife;
    hit->sp_graphennium = c.graphennium;
    hit->sp_antiEMP = c.antiEMP;
    hit->ult_plasmaBuffer = c.plasmaBuffer;
    // The counter adds up over hits, so without this reset each row would also count the reports
    // of the rows before it.
    anims->attackHitCounter = 0;
    hit->BulletHit(c.damage, c.isPlasma);
    EXPECT_EQ(hit->lifeValue, c.expectedLife);
    EXPECT_EQ(anims->attackHitCounter, c.expectedMessages);
    // lastHitPart keeps its value from an earlier hit, so it says nothing about a row that sends
    // no report.
    if (c.expectedMessages) {
      EXPECT_EQ(anims->lastHitPart, 3) << "left arm is hit part 3";
    }
  }
}

// Life runs on from one hit to the next with the buffer on: 500 - (50 - 20) = 470, then 470 - (25
// - 20) = 465, then 465 - (30 - 20) = 455. Two of the hits arrive by method name through
// SendMessage, so renaming those methods would break the callers without a compile error.
TEST_F(HitColliderTest, MeleeAndMessageHitsUseTheSameArithmetic) {
  hit->ult_plasmaBuffer = true;
  hit->gameObject().SendMessage("MeleeHit", 50);
  EXPECT_EQ(hit->lifeValue, 470);
  hit->UseDamage(25);
  EXPECT_EQ(hit->lifeValue, 465);
  EXPECT_EQ(anims->attackHitCounter, 1) << "wear is silent";
  hit->gameObject().SendMessage("HitPushBack", 30);
  EXPECT_EQ(hit->lifeValue, 455);
  EXPECT_EQ(anims->attackHitCounter, 2) << "the push-back reaction";
  EXPECT_EQ(anims->lastHitPart, 3);
}

// The call acts as a ceiling of 199 on the torso's life: 450 is cut to 199, while 150 is already
// below it and stays.
TEST_F(HitColliderTest, DeathWithLiveTorsoNeverRaisesALife) {
  GameObject& root = hit->transform().root().gameObject();
  GameObject& torso = engine->CreateObject("ColliderTorso", &root.transform());
  auto* t = torso.AddComponent<A_HitCollissions>();
  auto* body = root.GetComponent<HumanoidDamageSys>();
  // The torso is linked by hand, since the damage call reaches it through this field.
  body->colliderTorso = t;
  engine->Frame();
  t->lifeValue = 150;
  body->DeathWithLiveTorsoAnimCall();
  EXPECT_EQ(t->lifeValue, 150);
  t->lifeValue = 450;
  body->DeathWithLiveTorsoAnimCall();
  EXPECT_EQ(t->lifeValue, 199);
}

// The odd part hangs under the same root as the animations, so a receiver is there and the zero
// count comes from the name alone. The damage still lands: 500 - 10 = 490.
TEST_F(HitColliderTest, NamesWithoutAPartWordSendNoHitMessage) {
  GameObject& root = hit->transform().root().gameObject();
  GameObject& odd = engine->CreateObject("Shoulder", &root.transform());
  auto* h = odd.AddComponent<A_HitCollissions>();
  engine->Frame();
  h->MeleeHit(10);
  EXPECT_EQ(anims->attackHitCounter, 0);
  EXPECT_EQ(h->lifeValue, 490);
}

// The first hit takes life from 10 to zero and marks the name. The second hit and the limb removal
// then act on a part that is already spent, and the exact comparison would show a suffix added
// twice.
TEST_F(HitColliderTest, DestroyedTorsoIsMarkedDamagedOnce) {
  GameObject& root = hit->transform().root().gameObject();
  GameObject& torso = engine->CreateObject("ColliderTorso", &root.transform());
  auto* info = torso.AddComponent<ObjectTypeScript>();
  info->objectName = "P-00 Torso";
  auto* t = torso.AddComponent<A_HitCollissions>();
  engine->Frame();
  t->lifeValue = 10;
  t->MeleeHit(50);
  t->MeleeHit(50);
  t->HitTakeLimb(false);
  EXPECT_EQ(info->objectName, "P-00 Torso (Damaged)");
}

TEST_F(HitColliderTest, AWeaponAnswersItsOwnHierarchyRoot) {
  GameObject& holder = engine->CreateObject("Hand");
  GameObject& gun = engine->CreateObject("W_Pistol_01", &holder.transform());
  auto* h = gun.AddComponent<A_HitCollissions>();
  // The weapon is handed the robot's root on purpose. The answer must still be the hand it hangs
  // from, so for a weapon the hierarchy wins over the root that was set.
  h->SetRootBodyObject(&hit->transform().root());
  EXPECT_EQ(h->GetRootBodyObject(), &holder.transform());
}

// A loose prop with a collision sound, a falling rigid body and its own source.
class PropCollisionTest : public BodyTest {
 protected:
  // The source must not play by itself at the start, so that what is logged comes from collisions.
  // The sound's name is set before the first frame, when the components start.
  void SetUp() override {
    BodyTest::SetUp();
    GameObject& go = engine->CreateObject("Crate");
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>();
    auto* src = go.AddComponent<AudioSource>();
    src->playOnAwake = false;
    prop = go.AddComponent<A_HitCollissions>();
    prop->gravityCollissionSound = "Demo_Beep";
    engine->Frame();
  }
  // Counts the plays of the drop clip logged since the last clearPlays and passes over other
  // clips.
  int dropSounds() const {
    int n = 0;
    for (auto& p : AudioSystem::current().plays())
      if (p.clip == "Demo_Beep") ++n;
    return n;
  }
  // Builds a collision with a downward speed and no contacts, which is enough for the checks that
  // look at speed alone.
  static Collision at(float speed) {
    Collision c;
    c.relativeVelocity = {0, -speed, 0};
    return c;
  }
  A_HitCollissions* prop = nullptr;
};

// The rows sit close around two limits: sound begins between 1.5 and 1.6, and damage between 13
// and 14, where it costs 20 life. The first collision, at 20, is far above both, so only the
// start-up silence can explain why it neither sounds nor hurts.
TEST_F(PropCollisionTest, SpeedThresholdsAfterTheStartUpSilence) {
  prop->OnCollisionEnter(at(20));
  EXPECT_EQ(dropSounds(), 0) << "silent for the first 3 s";
  EXPECT_EQ(prop->lifeValue, 500);
  engine->RunSeconds(3.1f);

  struct Case {
    float speed;
    int sounds;
    int life;
  } cases[] = {{1.5f, 0, 500}, {1.6f, 1, 500}, {13.0f, 1, 500}, {14.0f, 1, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Life and the play log go back to their start for each row, because both would otherwise
    // carry over.
    prop->lifeValue = 500;
    AudioSystem::current().clearPlays();
    prop->OnCollisionEnter(at(c.speed));
    // The landing hit plays its own hit sound on top of the drop sound.
    EXPECT_EQ(dropSounds(), c.sounds + (c.life < 500 ? 1 : 0));
    EXPECT_EQ(prop->lifeValue, c.life);
  }
}

// Speed 5 lies between the sound limit and the damage limit, so each collision logs exactly one
// play. Volume drops from 1.0 / 3 on the first to 0.2 / 3 on the ninth, and the tenth is back at
// full.
TEST_F(PropCollisionTest, DropSoundFadesOverNineCollisionsThenStartsAgain) {
  engine->RunSeconds(3.1f);
  AudioSystem::current().clearPlays();
  for (int i = 0; i < 10; ++i) prop->OnCollisionEnter(at(5));
  auto& plays = AudioSystem::current().plays();
  ASSERT_EQ(plays.size(), 10u);
  EXPECT_NEAR(plays[0].volume, 1.0f / 3, 1e-5);
  EXPECT_NEAR(plays[8].volume, 0.2f / 3, 1e-5);
  EXPECT_NEAR(plays[9].volume, 1.0f / 3, 1e-5);
}

// A prop with 300 life deals the 25 it was armed with and loses 10 itself. One with only 80 left
// deals double, 50, and is used up.
TEST_F(PropCollisionTest, AThrowDealsItsDamageAndLogsIt) {
  engine->RunSeconds(3.1f);
  GameObject& target = engine->CreateObject("Target");
  auto* targetCol = target.AddComponent<BoxCollider>();
  auto* targetHit = target.AddComponent<A_HitCollissions>();
  struct Case {
    int ownLife;
    int dealt;
    int ownAfter;
  } cases[] = {{80, 50, 0}, {300, 25, 290}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownLife);
    prop->lifeValue = c.ownLife;
    targetHit->lifeValue = 500;
    // A hit switches the throw off again, as checked below, so every row has to arm it anew.
    prop->EnableThrowHitDamage(1, 25);
    // Speed 8 is under the landing damage limit, so the life the prop loses here comes from the
    // throw alone.
    Collision hitIt = at(8);
    hitIt.contacts.push_back({Vector3{0, 0, 0}, Vector3::up(), 0, nullptr, targetCol});
    // Clearing the log keeps the message of an earlier row from satisfying this row's check.
    Log::Clear();
    prop->OnCollisionEnter(hitIt);
    EXPECT_EQ(targetHit->lifeValue, 500 - c.dealt);
    EXPECT_EQ(prop->lifeValue, c.ownAfter);
    EXPECT_TRUE(Log::Contains("Throw Hit: Target Damage: " + std::to_string(c.dealt)));
    EXPECT_FALSE(prop->enableThrowHitDamage);
    EXPECT_EQ(prop->gameObject().layer(), 16);
  }
}

}  // namespace
