// Special bullet effects on bundled robot bodies: the shell blast's damage
// levels and throws, the cut, the electric stun, the black hole and the
// anti-gravity field.
#include <algorithm>

#include "HazardFixture.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_Weapons.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameDataScript.h"
#include "weapons/SpBulletCharge.h"
#include "weapons/WeaponType.h"
#include "weapons/SpBulletDismember.h"
#include "weapons/SpBulletElectroStun.h"
#include "weapons/SpBulletPlasmaAntiGravity.h"
#include "weapons/SpBulletPlasmaBlackHole.h"
#include "weapons/SpBulletShellExplosion.h"

namespace hazards_test {
namespace {

// Runs each effect for a few frames or seconds beside freshly built bodies and then reads what
// changed: lost life, detached limbs, stuns, thrown rigid bodies. Tests create an effect with
// Effect, finish setting its fields before the first frame runs, and let the engine drive it.
// Objects that may vanish on the way are held through Ref, which tests false once its object is
// destroyed. The immunity switch is static, so TearDown puts it back for the next test.
class SpBulletEffectTest : public HazardTest {
 protected:
  void TearDown() override {
    // Two tests turn this switch on. Left on, it would let a cut or a stun through in a later test
    // that expects a refusal.
    GameDataScript::disableSPbulletImmunities = false;
    HazardTest::TearDown();
  }
  std::vector<A_HitCollissions*> Parts(HumanoidDamageSys& body) {
    std::vector<A_HitCollissions*> parts;
    // Empty entries are skipped so that callers can use each pointer unchecked. The pointers are
    // borrowed and hold only while the body's parts exist.
    for (auto& c : body.collidersList)
      if (c) parts.push_back(c.get());
    return parts;
  }
};

// ---- shell explosion ----

TEST(ShellExplosionLevels, DamageByDistanceLevel) {
  Engine engine;
  GameObject& go = engine.CreateObject("Blast");
  auto* blast = go.AddComponent<SpBulletShellExplosion>();
  blast->radiusLevels = {2, 5};
  blast->damageLevels = {300, 150, 50};
  struct Case {
    float distance;
    // A radius level is an inclusive upper bound: 2 still takes the first damage, 2.01 takes the
    // second, and 8, beyond the last bound of 5, takes the third. That is why there is one damage
    // level more than there are radius levels.
    int damage;
  } cases[] = {{0, 300}, {1, 300}, {2, 300}, {2.01f, 150}, {4, 150}, {5, 150}, {8, 50}, {9.5f, 50}};
  for (const Case& c : cases) EXPECT_EQ(blast->DamageAtDistance(c.distance), c.damage) << c.distance;
  // Fewer damage levels than distance levels: the last damage level goes on.
  blast->damageLevels = {300, 150};
  EXPECT_EQ(blast->DamageAtDistance(8), 150);
  // No damage levels at all: no damage, rather than reading past the list.
  blast->damageLevels.clear();
  EXPECT_EQ(blast->DamageAtDistance(1), 0);
}

TEST(ShellExplosionThrows, ImpulseByDistanceAndScale) {
  Engine engine;
  GameObject& go = engine.CreateObject("Blast");
  auto* blast = go.AddComponent<SpBulletShellExplosion>();
  struct Case {
    float distance;
    float scale;
    float k;  // expected share after halving beyond 0.8 of the radius
  } cases[] = {{0, 30, 30 * 1.0f}, {1, 30, 30 * 0.9f}, {5, 7, 7 * 0.5f}, {9, 7, 3.5f * 0.4f}, {9.9f, 5, 2.5f * 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    GameObject& box = engine.CreateObject("Box");
    box.transform().setPosition({c.distance, 0, 0});
    auto* rb = box.AddComponent<Rigidbody>();
    // A mass other than 1 shows that the impulse is multiplied by the mass. Without that factor
    // the velocity would come out at half of the expected value.
    rb->setMass(2);
    // The box starts kinematic and without gravity so that the two checks after the throw show
    // that ThrowBody itself released it.
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    blast->ThrowBody(*rb, c.scale);  // no frame runs: the blast would end without its sound
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(rb->useGravity());
    // An impulse of k × scale × mass along (away + up) changes the velocity by k × scale × (away + up).
    Vector3 away = c.distance > 0 ? Vector3::right() : Vector3::zero();
    // At distance 0 there is no direction away from the blast, so only the upward part remains and
    // the first case expects (0, 30, 0). At distance 1 the expected velocity is (27, 27, 0).
    Vector3 want = (away + Vector3::up()) * c.k;
    EXPECT_LT(Vector3::Distance(rb->velocity(), want), 1e-3f) << rb->velocity().x << "," << rb->velocity().y;
    box.transform().setPosition({c.distance, 0, 100});  // out of the next case's way
  }
}

// The four bodies stand on different sides at 1, 4, 8 and 9 units, which covers all three damage
// levels. It also places the limit for knocking a body down somewhere between 4 and 8.
TEST_F(SpBulletEffectTest, AShellBlastHurtsEachPartByItsLevelAndFellsOnlyNearBodies) {
  HumanoidDamageSys& at1 = Robot("Robot1m", {1, 0, 0});
  HumanoidDamageSys& at4 = Robot("Robot4m", {-4, 0, 0});
  HumanoidDamageSys& at8 = Robot("Robot8m", {0, 0, -8});
  HumanoidDamageSys& at9 = Robot("Robot9m", {0, 0, 9});
  auto& blast = Effect<SpBulletShellExplosion>({0, 1.2f, 0}, 0);
  // It lasts as long as its sound.
  auto* sound = blast.gameObject().AddComponent<AudioSource>();
  sound->playOnAwake = false;
  sound->setClip("Demo_Loop");
  // The source must be assigned before the first frame, because a blast without a sound ends at
  // once and the checks below still read its fields.
  blast.audioSource = sound;
  blast.radiusLevels = {2, 5};
  blast.damageLevels = {300, 150, 50};
  engine->RunFrames(90);

  struct Case {
    HumanoidDamageSys* body;
    int damage;
    bool knocked;
  } cases[] = {{&at1, 300, true}, {&at4, 150, true}, {&at8, 50, false}, {&at9, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body->gameObject().name());
    // A part cannot lose more life than it has, so the expected loss is capped: a part with a
    // maximum of 200 that takes 300 would show a loss of 200.
    for (A_HitCollissions* part : Parts(*c.body))
      EXPECT_EQ(Lost(part), std::min(c.damage, part->maxLifeValue)) << part->gameObject().name();
    EXPECT_EQ(Knocked(*c.body), c.knocked);
  }
  EXPECT_FALSE(blast.hitTrigger->enabled()) << "the sphere stops short of its full radius";
}

// ---- dismember ----

TEST(DismemberNames, PartWordsInTheirTestingOrder) {
  using T = SpBulletDismember::Target;
  // The letter straight after Arm or Leg gives the side, and the letter after that has no say:
  // ColliderArmRL is the right arm although it ends in L. A name that merely contains Collider,
  // such as PickBodyCollider, has no target.
  struct Case {
    const char* name;
    std::optional<T> target;
  } cases[] = {
      {"ColliderHead", T::Head},   {"ColliderTorso", T::Torso}, {"ColliderArmLU", T::ArmL},
      {"ColliderArmLL", T::ArmL},  {"ColliderArmRU", T::ArmR},  {"ColliderArmRL", T::ArmR},
      {"ColliderLegLU", T::LegL},  {"ColliderLegLL", T::LegL},  {"ColliderLegRU", T::LegR},
      {"ColliderLegRL", T::LegR},  {"W_Rifle_AR556", T::Weapon}, {"PickBodyCollider", std::nullopt},
      {"Crate", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SpBulletDismember::TargetOfName(c.name), c.target) << c.name;
}

TEST_F(SpBulletEffectTest, ATorsoCutDropsEveryOtherLimbAndTheRobotsWeaponsOnce) {
  HumanoidDamageSys& body = Robot("Robot", {0, 0, 0});
  auto* weapons = body.GetComponent<AI_Weapons>();
  // The gun is built under the robot's gun hand and then entered as its user's weapon, as the
  // pistol and as the current weapon, so that the robot's own records agree with the scene before
  // the cut.
  GameObject* pistol = InstantiateTemplate("W_Pistol_P9", weapons->gunHandPos.get());
  ASSERT_NE(pistol, nullptr);
  pistol->GetComponent<WeaponType>()->SetWeaponUser(&body.transform());
  weapons->pistol = &pistol->transform();
  weapons->currentWeaponType = pistol->GetComponent<WeaponType>();

  // Both are held by Ref because frames run before they are read again, and a raw pointer could
  // not tell whether the object still exists.
  Ref<GameObject> pistolRef = pistol;
  Ref<SpBulletDismember> cut = &Effect<SpBulletDismember>(body.colliderTorso->transform().position() + Vector3(0, 0, 0.15f), 0.05f);
  engine->RunFrames(3);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->isTriggered);
  // The trigger is checked first, then two more frames pass before the log is read, which leaves
  // time for the other limbs to come off after the torso was hit.
  engine->RunFrames(2);
  for (const char* limb : {"head", "left arm", "right arm", "left leg", "right leg"})
    EXPECT_TRUE(Log::Contains("Robot lost " + std::string(limb))) << limb;
  // The torso is the part that was hit, yet it is not reported as lost itself; only the head, arms
  // and legs are.
  EXPECT_FALSE(Log::Contains("Robot lost torso"));
  ASSERT_TRUE(pistolRef);
  EXPECT_EQ(pistolRef->transform().parent(), nullptr) << "the gun fell";
}

TEST_F(SpBulletEffectTest, AHeadCutLogsAndEachEffectCutsOnceWithoutBlockingAnother) {
  HumanoidDamageSys& a = Robot("RobotA", {0, 0, 0});
  HumanoidDamageSys& b = Robot("RobotB", {6, 0, 0});
  // A cut that first meets a wall stays armed.
  GameObject& wall = engine->CreateObject("Wall");
  // The wall is 0.05 thick, so its near face lies at z 0.475, just past the cut at z 0.4 and at
  // the same height.
  wall.transform().setPosition({0, 1.7f, 0.5f});
  wall.AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.05f});
  auto& first = Effect<SpBulletDismember>({0, 1.7f, 0.4f}, 0.12f);
  engine->RunFrames(2);
  EXPECT_FALSE(first.isTriggered);
  // Two live cuts: the one reaching A's head does not stop the one reaching B's leg.
  auto& second = Effect<SpBulletDismember>(b.colliderLegLU->transform().position(), 0.05f);
  // The first cut is moved only after the second exists, so both are live during the same frames.
  // If a hit were remembered for all cuts together, one of the two would stay untriggered.
  first.transform().setPosition(a.colliderHead->transform().position());
  engine->RunFrames(3);
  EXPECT_TRUE(first.isTriggered);
  EXPECT_TRUE(second.isTriggered);
  // Limb 0 is the head and limb 4 the left leg, matching the colliders that the two cuts were
  // placed on. The check that A keeps limb 4 shows that the second cut acted on B alone.
  EXPECT_TRUE(a.IsLimbDetached(0));
  EXPECT_TRUE(b.IsLimbDetached(4));
  EXPECT_FALSE(a.IsLimbDetached(4));
  bool logged = false;
  for (const LogLine& l : Log::Lines()) logged = logged || l.text == "Dismember Head";
  EXPECT_TRUE(logged);
}

TEST_F(SpBulletEffectTest, APlasmaBufferedPartRefusesTheCutUntilImmunitiesAreOff) {
  HumanoidDamageSys& body = Robot("Robot", {0, 0, 0});
  body.colliderHead->ult_plasmaBuffer = true;
  auto& cut = Effect<SpBulletDismember>(body.colliderHead->transform().position() + Vector3(0, 0.1f, 0), 0.05f);
  engine->RunFrames(3);
  EXPECT_FALSE(body.IsLimbDetached(0));
  // A refusal does not use the cut up: it is still there after three frames and has not been
  // triggered.
  EXPECT_FALSE(cut.isTriggered);
  // The switch goes on before the second cut is created. The head keeps its plasma buffer, so only
  // the switch can explain the different result.
  GameDataScript::disableSPbulletImmunities = true;
  Effect<SpBulletDismember>(body.colliderHead->transform().position() + Vector3(0, 0.1f, 0), 0.05f);
  engine->RunFrames(3);
  EXPECT_TRUE(body.IsLimbDetached(0));
}

// ---- electric stun ----

TEST_F(SpBulletEffectTest, AnAntiEmpPartRefusesTheStunUntilImmunitiesAreOffThenTheBodyWakes) {
  HumanoidDamageSys& body = Robot("Robot", {0, 0, 0});
  auto* life = body.GetComponent<LifeSys>();
  body.colliderTorso->sp_antiEMP = true;
  Vector3 atTorso = body.colliderTorso->transform().position() + Vector3(0, 0, 0.15f);
  Ref<SpBulletElectroStun> refused = &Effect<SpBulletElectroStun>(atTorso, 0.05f);
  // Half a second is past the 0.3 s after which a stun without a hit is removed, so the refused
  // effect must be gone by now.
  engine->RunSeconds(0.5f);
  EXPECT_FALSE(life->isStunned);
  EXPECT_FALSE(refused) << "removed after 0.3 s without a hit";

  GameDataScript::disableSPbulletImmunities = true;
  Ref<SpBulletElectroStun> stun = &Effect<SpBulletElectroStun>(atTorso, 0.05f);
  engine->RunSeconds(1);
  ASSERT_TRUE(stun);
  EXPECT_TRUE(life->isStunned);
  // Once it hits, the stun hangs on the part it struck and so moves with the body.
  EXPECT_EQ(stun->transform().parent(), &body.colliderTorso->transform());
  EXPECT_EQ(stun->gameObject().tag(), "EffectStun");
  // The test leaves the duration as it is: with 1 s already run, 19 s left means about 20 s in
  // all. The tolerance takes up the frames around the hit.
  EXPECT_NEAR(stun->GetRemainingTime(), 19, 0.1f);
  engine->RunSeconds(19.2f);
  EXPECT_FALSE(stun) << "the countdown ended";
  // The end of the countdown does not wake the body in the same moment; waking is given up to 6 s
  // more.
  engine->RunSeconds(6);
  EXPECT_FALSE(life->isStunned) << "the body woke";
}

TEST_F(SpBulletEffectTest, ALongerNewStunReplacesTheOldAndAShorterOneOnlyKnocks) {
  struct Case {
    // The new stun brings about 20 s. An old one with 5 s left gives way to it, while one with 25
    // s left stays and the new one is removed.
    float oldLeft;
    bool newStays;
  } cases[] = {{5, true}, {25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oldLeft);
    HumanoidDamageSys& body = Robot("Robot", {0, 0, 0});
    Vector3 atTorso = body.colliderTorso->transform().position() + Vector3(0, 0, 0.15f);
    Ref<SpBulletElectroStun> old = &Effect<SpBulletElectroStun>(atTorso, 0.05f);
    old->durationSec = 40;
    engine->RunFrames(3);
    ASSERT_TRUE(old->isTriggered);
    old->ReadyToStop(c.oldLeft);
    engine->RunFrames(1);
    Ref<SpBulletElectroStun> fresh = &Effect<SpBulletElectroStun>(atTorso, 0.05f);
    engine->RunFrames(3);
    // Exactly one of the two stuns survives in either case, so the two checks are mirror images.
    EXPECT_EQ(static_cast<bool>(fresh), c.newStays);
    EXPECT_EQ(static_cast<bool>(old), !c.newStays);
    // Each case builds its robot at the same place, so the old one must be gone before the next
    // cut-in. The two frames let the destruction finish.
    Destroy(body.gameObject());
    engine->RunFrames(2);
  }
}

// ---- black hole ----

TEST_F(SpBulletEffectTest, ABlackHoleSwallowsRobotsAndPropsButNeverTheEnvironmentOrThePlayer) {
  // The rock lies as close to the hole as the can does and also has a collider; the root it hangs
  // under is what sets it apart.
  GameObject& env = engine->CreateObject("Environment_Rocks");
  GameObject& rock = engine->CreateObject("Rock", &env.transform());
  rock.transform().setPosition({0.5f, 0, 0});
  rock.AddComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
  GameObject& player = engine->CreateObject("MainPlayer");
  player.setLayer(8);
  player.transform().setPosition({-0.5f, 0, 0});
  player.AddComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
  GameObject& props = engine->CreateObject("Props_Yard");
  GameObject& can = engine->CreateObject("Can", &props.transform());
  can.transform().setPosition({0, 0, 0.5f});
  can.AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
  GameObject& other = engine->CreateObject("Bin", &props.transform());
  other.transform().setPosition({0, 0, -0.5f});
  other.AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
  GameObject& robot = engine->CreateObject("Drone");
  robot.transform().setPosition({0, 0.5f, 0});
  robot.AddComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
  auto* animator = robot.AddComponent<Animator>();
  // These are taken before the hole opens, since the plain references to the can and the robot
  // dangle once those objects are swallowed.
  Ref<GameObject> rockRef = &rock, playerRef = &player, canRef = &can, otherRef = &other, robotRef = &robot;

  auto& hole = Effect<SpBulletPlasmaBlackHole>({0, 0, 0}, 0);
  engine->RunFrames(2);
  // The animator has to be read this early: it belongs to the drone, which no longer exists after
  // the next 1.5 s.
  EXPECT_FALSE(animator->enabled());
  engine->RunSeconds(1.5f);
  EXPECT_TRUE(rockRef);
  EXPECT_TRUE(playerRef);
  EXPECT_FALSE(canRef) << "the prop itself is taken";
  EXPECT_FALSE(robotRef);
  EXPECT_TRUE(otherRef) << "a second prop under the same root is passed over";
  EXPECT_LT(hole.hitTrigger->radius(), 2.5f);
}

// ---- anti-gravity ----

TEST_F(SpBulletEffectTest, AnAntiGravityFieldLiftsAndStunsAndTheBodiesWakeWhenItEnds) {
  HumanoidDamageSys& body = Robot("Robot", {0, 0, 0});
  auto* life = body.GetComponent<LifeSys>();
  GameObject& crate = engine->CreateObject("Crate");
  // The field is centred at x 1.5, halfway between the robot at 0 and the crate at 3, so one field
  // has to reach both.
  crate.transform().setPosition({3, 0.5f, 0});
  crate.AddComponent<BoxCollider>();
  auto* rb = crate.AddComponent<Rigidbody>();
  rb->setIsKinematic(true);
  auto* crateAnimator = crate.AddComponent<Animator>();

  Ref<SpBulletPlasmaAntiGravity> field = &Effect<SpBulletPlasmaAntiGravity>({1.5f, 1, 0}, 3);
  field->durationSec = 2;
  engine->RunSeconds(1);
  EXPECT_TRUE(life->isStunned);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(crateAnimator->enabled());
  // In all 3.2 s have now run, just past the 2 s duration plus the 1 s that the field stays on
  // afterwards.
  engine->RunSeconds(2.2f);
  EXPECT_FALSE(field) << "gone 1 s after its duration";
  EXPECT_TRUE(crateAnimator->enabled()) << "switched back on";
  engine->RunSeconds(8);
  EXPECT_FALSE(life->isStunned) << "the stunned body wakes";
}

// ---- slow charges ----

TEST_F(SpBulletEffectTest, ACombustChargeGrowsAndEndsWithItsTemplateAndGoesWithADeadBody) {
  Ref<SpBulletCombust> charge = &Effect<SpBulletCombust>({0, 1, 0}, 0.1f);
  charge->explosionDelay = 1;
  charge->spBullet_Explosion = "FX_LimbBreak";
  engine->RunFrames(1);
  EXPECT_NEAR(charge->transform().forward().y, 1, 1e-4f);
  engine->RunSeconds(0.5f);
  EXPECT_GT(charge->transform().localScale().x, 0.3f);
  // Half of the 1 s delay has passed. The tolerance of 0.05 covers the single frame that ran
  // before the half second.
  EXPECT_NEAR(charge->GetRemainingTime(), 0.5f, 0.05f);
  // This brings the total to about 1.1 s, just past the delay: the template has been created, but
  // the charge itself is still there to be read. It goes during the following 1.1 s.
  engine->RunSeconds(0.6f);
  EXPECT_TRUE(charge->isExpoding);
  EXPECT_NE(GameObject::Find("FX_LimbBreak"), nullptr);
  engine->RunSeconds(1.1f);
  EXPECT_FALSE(charge);

  HumanoidDamageSys& body = Robot("Robot", {4, 0, 0});
  Ref<SpBulletFreeze> frost = &Effect<SpBulletFreeze>({4, 1, 0}, 0.1f);
  // The charge hangs on the torso and keeps its world position, which ties it to this body before
  // the deadly hit.
  frost->transform().SetParent(&body.colliderTorso->transform(), true);
  engine->RunFrames(2);
  body.colliderTorso->MeleeHit(9999);
  engine->RunFrames(5);
  EXPECT_FALSE(frost);
}

}  // namespace
}  // namespace hazards_test
