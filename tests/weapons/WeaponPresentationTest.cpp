// The blade's plasma edge and stab effect, the weapon's hooks into them and
// into the heavy-gun hand placement.
#include "body/A_HitCollissions.h"
#include "body/BodyTestSupport.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/anim/Rig.h"
#include "platform/physics/Collider.h"
#include "player/ik/PlayerIKMechanics.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/KnifeEffects.h"
#include "weapons/WeaponIK.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

// Checks what a weapon shows when it is switched on, stuck into something or held as a heavy gun.
// The blade tests build a knife with an edge and an effect, then drive it through the weapon's
// active switch or a hand-made collision. The heavy-gun tests pass the gun between holders and ask
// its hand placement what it will do next, then run a frame so that the work is carried out.
// Decisions are therefore read before the frame and the resulting hand weights after it.
class WeaponPresentationTest : public BodyTest {
 protected:
  // The bundled blade with a plasma edge and a stab effect template.
  WeaponType& Blade(KnifeEffects::KnifeEffectType type) {
    GameObject* go = InstantiateTemplate("W_Knife_PlasmaEdge", Vector3(0, 50, 0), Quaternion::identity());
    EXPECT_NE(go, nullptr);
    GameObject& edge = engine->CreateObject("PlasmaEdge", &go->transform());
    // The effect component and its fields are filled in before the first frame runs, so that
    // start-up work finds the edge already assigned.
    auto* fx = go->AddComponent<KnifeEffects>();
    fx->plasmaBlade = &edge;
    fx->knifeStabEffectParticle = "FX_LimbBreak";
    fx->effectType = type;
    go->GetComponent<A_HitCollissions>()->gravityCollissionSound = "Demo_Beep";  // collisions count only with one
    engine->RunFrames(1);
    return *go->GetComponent<WeaponType>();
  }
  // Builds a collision by hand instead of waiting for physics. The single contact lies 0.4 above
  // the target's origin, so a target at y = -100 is touched at y = -99.6, the point the effect's
  // position is measured from.
  static Collision Touch(GameObject& target) {
    Collision c;
    c.relativeVelocity = {0, -8, 0};
    c.contacts.push_back({target.transform().position() + Vector3(0, 0.4f, 0), Vector3::up(), 0, nullptr,
                          target.GetComponent<Collider>()});
    return c;
  }
};

TEST_F(WeaponPresentationTest, TheEdgeIsOffAtStartAndFollowsTheLastSwitch) {
  WeaponType& w = Blade(KnifeEffects::KnifeEffectType::None);
  Transform& edge = w.GetComponent<KnifeEffects>()->plasmaBlade->transform();
  // Off is a flattened scale and not an inactive object: width and depth are 0 while the height
  // stays at 0.7.
  EXPECT_EQ(edge.localScale(), Vector3(0, 0.7f, 0));
  w.SetAsActiveWeapon(true);
  engine->RunSeconds(1.1f);
  EXPECT_EQ(edge.localScale(), Vector3::one());
  // Off right after on: the unfinished on-switch must not leave it lit.
  w.SetAsActiveWeapon(false);
  engine->RunSeconds(0.1f);
  w.SetAsActiveWeapon(true);
  // Only 0.2 s pass here, far less than the 1.1 s the full switch-on was given above, so the
  // change is still under way when the off call comes.
  engine->RunSeconds(0.2f);
  w.SetAsActiveWeapon(false);
  // Long enough for the interrupted switch-on to have finished had it kept running, in which case
  // the scale would end at one.
  engine->RunSeconds(1.2f);
  EXPECT_EQ(edge.localScale(), Vector3(0, 0.7f, 0));
}

TEST_F(WeaponPresentationTest, AStuckBladeLeavesItsEffectByTypeAndWearsWhileItLasts) {
  struct Case {
    KnifeEffects::KnifeEffectType type;
    bool followsBlade;
  } cases[] = {{KnifeEffects::KnifeEffectType::Stun, false},
               {KnifeEffects::KnifeEffectType::Blast, true},
               {KnifeEffects::KnifeEffectType::Freeze, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    WeaponType& w = Blade(c.type);
    w.GetComponent<ObjectTypeScript>()->RestoreRigidBody(false);
    GameObject& target = engine->CreateObject("Target");
    target.transform().setPosition({0, -100, 0});
    target.AddComponent<BoxCollider>();
    target.AddComponent<A_HitCollissions>();
    engine->RunSeconds(3.1f);
    w.weaponLife->EnableThrowHitDamage(1, 25);
    w.weaponLife->OnCollisionEnter(Touch(target));
    auto* fx = w.GetComponent<KnifeEffects>();
    Transform* effect = fx->GetCurrentEffect();
    ASSERT_NE(effect, nullptr);
    // The blade's life component and its effects component must point at the same effect object.
    EXPECT_EQ(w.weaponLife->currentStatusEffect.get(), effect);
    // A stun effect stays where it was made, while blast and freeze effects become children of the
    // blade and move with it.
    EXPECT_EQ(effect->parent() == &w.transform(), c.followsBlade);
    // Made at the contact point; one that follows the blade went in with it.
    EXPECT_LT(Vector3::Distance(effect->position(), Vector3(0, -99.6f, 0)), c.followsBlade ? 0.21f : 1e-3f);
    Destroy(w.gameObject());
    Destroy(target);
    // The stun effect is no child of the blade, so destroying the blade leaves it behind and it
    // has to be removed by itself.
    if (!c.followsBlade) Destroy(effect->gameObject());
    engine->RunFrames(1);
  }
}

TEST_F(WeaponPresentationTest, HeavyGunHandsAreForThePlayersHolderOnly) {
  GameObject* go = InstantiateTemplate("W_Rifle_HeavyMinigun", Vector3::zero(), Quaternion::identity());
  ASSERT_NE(go, nullptr);
  auto* ik = go->GetComponent<WeaponIK>();
  ASSERT_NE(ik, nullptr);
  EXPECT_TRUE(ik->enable);
  auto* w = go->GetComponent<WeaponType>();
  GameObject& robot = engine->CreateObject("Robot");
  // The robot and the player sit on different layers, and only the player gets hand constraints
  // further down.
  robot.setLayer(9);
  GameObject& player = engine->CreateObject("Player");
  player.setLayer(8);
  // The player's hand IK: two hand constraints and the heavy gun's grip points.
  auto* hands = player.AddComponent<PlayerIKMechanics>();
  hands->constraintLeftHand = player.AddComponent<TwoBoneIKConstraint>();
  hands->constraintRightHand = player.AddComponent<TwoBoneIKConstraint>();
  // Both weights start at 0, so a weight above 0 later can only come from the heavy gun's hold.
  for (auto* c : {hands->constraintLeftHand.get(), hands->constraintRightHand.get()}) c->setWeight(0);
  hands->leftHandTarget = &engine->CreateObject("LeftTarget").transform();
  // The grip point is a child of the gun, so it moves with it. The left hand's target has to be
  // brought to this point.
  hands->heavyGunLeftHandPos = &engine->CreateObject("LeftGrip", &go->transform()).transform();
  hands->heavyGunLeftHandPos->setLocalPosition({0, 0, 0.5f});

  w->SetWeaponUser(&robot.transform());
  w->SetAsActiveWeapon(true);
  EXPECT_EQ(ik->weaponUser.get(), &robot.transform());
  EXPECT_TRUE(ik->isActiveWeapon);
  // The gun is active and knows its user, yet there is no hand work, because the robot is not the
  // player.
  EXPECT_EQ(ik->NextHandWork(), WeaponIK::HandWork::None);

  w->SetWeaponUser(&player.transform());
  // The user changed while the gun stayed active, and that alone turns the answer to holding. No
  // frame has run yet, so the hands have not moved.
  EXPECT_EQ(ik->NextHandWork(), WeaponIK::HandWork::HoldHeavyGun);
  engine->RunFrames(1);
  EXPECT_TRUE(ik->HasPlayerRig());
  EXPECT_GT(hands->constraintLeftHand->weight(), 0);
  EXPECT_GT(hands->constraintRightHand->weight(), 0);
  EXPECT_TRUE(Vector3::Equals(hands->leftHandTarget->position(), hands->heavyGunLeftHandPos->position()));
  w->SetAsActiveWeapon(false);
  // Putting the gun away leaves one reset due. The next frame carries it out, and after that the
  // answer is None, so the reset is not repeated.
  EXPECT_EQ(ik->NextHandWork(), WeaponIK::HandWork::ResetBothHands);
  engine->RunFrames(1);
  EXPECT_EQ(hands->constraintLeftHand->weight(), 0);
  EXPECT_EQ(hands->constraintRightHand->weight(), 0);
  EXPECT_EQ(ik->NextHandWork(), WeaponIK::HandWork::None);

  w->SetAsActiveWeapon(true);
  engine->RunFrames(1);
  // Switching the component off while the gun is still active is a different case from putting the
  // gun away: the right hand's weight returns to 0 and the left keeps its own.
  ik->enable = false;
  EXPECT_EQ(ik->NextHandWork(), WeaponIK::HandWork::ResetRightHand);
  engine->RunFrames(1);
  EXPECT_EQ(hands->constraintRightHand->weight(), 0) << "only the gun hand lets go";
  EXPECT_GT(hands->constraintLeftHand->weight(), 0);
}

TEST_F(WeaponPresentationTest, APlayerWithoutHandIkHoldsTheHeavyGunWithoutIt) {
  GameObject* go = InstantiateTemplate("W_Rifle_HeavyMinigun", Vector3::zero(), Quaternion::identity());
  ASSERT_NE(go, nullptr);
  auto* ik = go->GetComponent<WeaponIK>();
  ASSERT_NE(ik, nullptr);
  GameObject& player = engine->CreateObject("Player");
  player.setLayer(8);
  auto* w = go->GetComponent<WeaponType>();
  w->SetWeaponUser(&player.transform());
  w->SetAsActiveWeapon(true);
  // This player has no hand IK component at all. The frames must pass without one, and the gun
  // reports that it found no rig.
  engine->RunFrames(2);
  EXPECT_FALSE(ik->HasPlayerRig());
}

}  // namespace
