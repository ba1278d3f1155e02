// The hit collider of a weapon: thrown-weapon damage and embedding, the wear of
// a blade stuck with an active effect, and a worn-out weapon letting go.
#include "body/A_HitCollissions.h"

#include "body/BodyTestSupport.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/WeaponType.h"

namespace {

using namespace platform;
using namespace game;
using body_testing::BodyTest;

class WeaponHitColliderTest : public BodyTest {
 protected:
  // A loose weapon from its template, flying (dynamic, with gravity) and past its start-up silence.
  WeaponType& Flying(const std::string& templateName) {
    GameObject* go = InstantiateTemplate(templateName, Vector3(0, 50, 0), Quaternion::identity());
    // This is an expectation and not an assertion because gtest's fatal assertions need a function
    // that returns void.
    EXPECT_NE(go, nullptr);
    auto* w = go->GetComponent<WeaponType>();
    w->weaponLife->gravityCollissionSound = "Demo_Beep";
    go->GetComponent<ObjectTypeScript>()->RestoreRigidBody(false);
    return *w;
  }
  // The target stands at y -100, far below the weapon's start at y 50, so the weapon does not
  // reach it while falling through the 3.1 s wait. The hit comes only from the collision passed in
  // by hand. The resistance flag has an effect only together with a hit collider.
  GameObject& Target(const std::string& name, bool hitCollider, bool graphennium = false) {
    GameObject& go = engine->CreateObject(name);
    go.transform().setPosition(Vector3(0, -100, 0));
    go.AddComponent<BoxCollider>();
    if (hitCollider) go.AddComponent<A_HitCollissions>()->sp_graphennium = graphennium;
    return go;
  }
  // Two contacts name the same collider, which tells a loop that stops at the first hit from one
  // that handles each contact.
  static Collision Touch(GameObject& target) {
    Collision c;
    c.relativeVelocity = {0, -8, 0};
    c.contacts.push_back({target.transform().position(), Vector3::up(), 0, nullptr, target.GetComponent<Collider>()});
    c.contacts.push_back({target.transform().position(), Vector3::up(), 0, nullptr, target.GetComponent<Collider>()});
    return c;
  }
};

// Each handled contact divides the speed by six: one contact gives 12 / 6 = 2, and the wall's two
// give 12 / 36. A plain blade sticks in an unprotected body part but not in a pierce-resistant one
// or a wall, and a plasma blade sticks in the wall too.
TEST_F(WeaponHitColliderTest, AThrownWeaponHitsWithItsMeleeDamageAndABladeSticks) {
  struct Case {
    const char* what;
    const char* weapon;
    bool plasma;
    bool targetHit;
    bool graphennium;
    bool sticks;
    float speedAfter;  // of a thrown weapon that does not stick, hitting at 12 m/s
  } cases[] = {
      // A hit collider ends the contact loop; a wall slows the weapon at each of its two contacts.
      {"blade into a body part", "W_Knife_PlasmaEdge", false, true, false, true, 0},
      {"blade on a pierce-resistant part", "W_Knife_PlasmaEdge", false, true, true, false, 2},
      {"blade on a wall", "W_Knife_PlasmaEdge", false, false, false, false, 12.0f / 36},
      {"plasma blade on a wall", "W_Knife_PlasmaEdge", true, false, false, true, 0},
      {"gun into a body part", "W_Pistol_P9", false, true, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponType& w = Flying(c.weapon);
    w.isPlasma = c.plasma;
    GameObject& target = Target("Target", c.targetHit, c.graphennium);
    engine->RunSeconds(3.1f);
    auto* rb = w.GetComponent<Rigidbody>();
    // The velocity is set after the wait, since gravity has been changing it until then. No frame
    // runs between this and the check, so 12 is the exact starting value.
    rb->setVelocity(Vector3(0, -12, 0));
    // The 25 passed here does not decide the damage: a weapon hits with its own meleeDamage, as
    // the checks below expect.
    w.weaponLife->EnableThrowHitDamage(1, 25);
    Vector3 before = w.transform().position();
    Log::Clear();
    w.weaponLife->OnCollisionEnter(Touch(target));

    // The full melee damage is expected in the pierce-resistant row too, so there the resistance
    // stops the blade from sticking but does not halve the throw.
    if (c.targetHit) {
      EXPECT_EQ(target.GetComponent<A_HitCollissions>()->lifeValue, 500 - w.meleeDamage);
    }
    EXPECT_TRUE(Log::Contains("Throw Hit: Target Damage: " + std::to_string(w.meleeDamage)));
    EXPECT_EQ(w.transform().parent() == &target.transform(), c.sticks);
    if (c.sticks) {
      // With two contacts, a distance of 0.2 shows that the blade was pushed in for one of them
      // only. Handling both would move it twice.
      EXPECT_NEAR(Vector3::Distance(w.transform().position(), before), 0.2f, 1e-3f) << "moved in once";
      // The rigid body is gone only after a frame, so it is looked up again here and the earlier
      // rb pointer is not used.
      engine->Frame();
      EXPECT_EQ(w.GetComponent<Rigidbody>(), nullptr);
    } else {
      EXPECT_NEAR(rb->velocity().y, -c.speedAfter, 1e-3f);
    }
    // Both objects are destroyed and a frame is run, so the next row starts without them.
    Destroy(w.gameObject());
    Destroy(target);
    engine->Frame();
  }
}

// Wear is taken once a second and only while an effect is attached. In 2.05 s two steps fit, so
// life goes from 2000 to 2000 - 2 * 7 = 1986, and it stays there once the effect object is
// destroyed.
TEST_F(WeaponHitColliderTest, ABladeStuckWithAnActiveEffectWearsEverySecond) {
  WeaponType& w = Flying("W_Knife_PlasmaEdge");
  w.useDamagePerShot = 7;
  GameObject& effect = engine->CreateObject("StunEffect", &w.transform());
  engine->RunSeconds(1.5f);
  EXPECT_EQ(w.GetWeaponLife(), 2000) << "no effect, no wear";
  w.weaponLife->currentStatusEffect = &effect.transform();
  engine->RunSeconds(2.05f);
  EXPECT_EQ(w.GetWeaponLife(), 2000 - 2 * 7);
  Destroy(effect);
  engine->RunSeconds(2);
  EXPECT_EQ(w.GetWeaponLife(), 2000 - 2 * 7) << "the effect is gone";
}

// Letting go happens within the UseDamage call: the parent and the user are already cleared before
// any frame runs, and the gun no longer shoots. The object itself lives on for about a second.
TEST_F(WeaponHitColliderTest, AWornOutWeaponLetsGoOfItsHolderAndIsGoneASecondLater) {
  GameObject& holder = engine->CreateObject("Hands");
  GameObject* go = InstantiateTemplate("W_Pistol_P9", &holder.transform());
  ASSERT_NE(go, nullptr);
  auto* w = go->GetComponent<WeaponType>();
  w->SetWeaponUser(&holder.transform());
  // The Ref turns false when its object is destroyed, which makes it usable after the wait. The
  // plain pointers go and w must not be touched by then.
  Ref<GameObject> ref = go;
  w->weaponLife->UseDamage(2000);
  EXPECT_EQ(go->transform().parent(), nullptr);
  EXPECT_EQ(w->GetWeaponUser(), nullptr);
  EXPECT_FALSE(w->ShootGun(Vector3(0, 0, 10)));
  engine->RunSeconds(1.1f);
  EXPECT_FALSE(ref);
}

}  // namespace
