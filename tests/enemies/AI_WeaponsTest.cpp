// A robot's weapon slots: what each drop lets go of, and the hand checked again
// a second after its weapon left it.
#include "enemies/AI_Weapons.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponFixture.h"
#include "weapons/WeaponsCollection.h"

namespace weapons_test {
namespace {

using game::AI_Weapons;

// Fixture for the slot tests: a robot with only AI_Weapons and two hands. Unlike a robot that
// equips itself, it gets its weapons from Give, and each test fills the slots it needs by hand.
// The holster is just a parent for a stowed rifle and is not assigned to the component.
class AI_WeaponsTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    robot = &engine.CreateObject("Robot");
    robot->setLayer(9);
    weapons = robot->AddComponent<AI_Weapons>();
    weapons->gunHandPos = &engine.CreateObject("GunHand", &robot->transform()).transform();
    weapons->knifeHandPos = &engine.CreateObject("KnifeHand", &robot->transform()).transform();
    holster = &engine.CreateObject("RifleHolster", &robot->transform()).transform();
  }
  // Creates a weapon under the given parent and names the robot as its user. It leaves the robot's
  // slots and its current weapon untouched, so a caller that needs them must set them afterwards.
  WeaponType& Give(const std::string& templateName, Transform* parent) {
    GameObject* go = InstantiateTemplate(templateName, parent);
    EXPECT_NE(go, nullptr) << templateName;
    auto* w = go->GetComponent<WeaponType>();
    w->SetWeaponUser(&robot->transform());
    return *w;
  }
  GameObject* robot = nullptr;
  AI_Weapons* weapons = nullptr;
  Transform* holster = nullptr;
};

// For each drop the test compares two things that can differ: whether the weapon left its parent,
// and whether the robot's slot forgot it. After the gun hand's drop the rifle still hangs in the
// holster, yet its slot is empty.
TEST_F(AI_WeaponsTest, EachDropLetsGoOfItsOwnWeapons) {
  enum Drop { Gun, Knife, All };
  struct Case {
    const char* what;
    Drop drop;
    bool pistolGone, knifeGone, rifleGone;
    bool rifleSlotEmptied;  // the gun hand's drop forgets both gun slots
  } cases[] = {{"gun hand", Gun, true, false, false, true},
               {"knife hand", Knife, false, true, false, false},
               {"everything, holstered too", All, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponType& pistol = Give("W_Pistol_P9", weapons->gunHandPos.get());
    WeaponType& knife = Give("W_Knife_PlasmaEdge", weapons->knifeHandPos.get());
    WeaponType& rifle = Give("W_Rifle_AR556", holster);
    weapons->pistol = &pistol.transform();
    weapons->knife = &knife.transform();
    weapons->rifle = &rifle.transform();
    weapons->currentWeapon = game::WeaponKind::Pistol;
    weapons->currentWeaponType = &pistol;
    // The log is cleared for each case, otherwise a notice from an earlier drop would satisfy the
    // check.
    Log::Clear();

    if (c.drop == Gun) weapons->DropGunHandWeapon();
    if (c.drop == Knife) weapons->DropKnifeHandWeapon();
    if (c.drop == All) weapons->DropAllWeapons();

    EXPECT_EQ(pistol.transform().parent() == nullptr, c.pistolGone);
    EXPECT_EQ(knife.transform().parent() == nullptr, c.knifeGone);
    EXPECT_EQ(rifle.transform().parent() == nullptr, c.rifleGone);
    // The knife drop leaves the robot unarmed as well, although the pistol was current and stays
    // in the other hand.
    EXPECT_EQ(weapons->currentWeapon, game::WeaponKind::Unarmed);
    EXPECT_EQ(weapons->pistol.get() == nullptr, c.pistolGone);
    EXPECT_EQ(weapons->knife.get() == nullptr, c.knifeGone);
    EXPECT_EQ(weapons->rifle.get() == nullptr, c.rifleSlotEmptied);
    EXPECT_TRUE(Log::Contains("AI weapon removed")) << "every drop goes through the removal notice";
    // A hand drop pushes the weapon up; the death drop lets it fall.
    WeaponType& dropped = c.drop == Knife ? knife : pistol;
    // The velocity is read before another frame runs, so it is still the one the drop gave.
    EXPECT_NEAR(dropped.GetComponent<Rigidbody>()->velocity().y, c.drop == All ? 0 : 1, 1e-4f);
    for (WeaponType* w : {&pistol, &knife, &rifle}) Destroy(w->gameObject());
    engine.Frame();
  }
}

// A dying robot spills its carried ammunition once, as magazines of its held gun.
TEST_F(AI_WeaponsTest, CarriedAmmunitionSpillsOnceAsMagazinesOfTheHeldGun) {
  GameObject& store = engine.CreateObject("0A_WeaponsCollection");
  auto* catalogue = store.AddComponent<game::WeaponsCollection>();
  // The two magazines that the cases expect stand at indexes 6 and 8 of the list.
  catalogue->ammoMags = {"", "", "", "", "", "", "AmmoMag_556M", "", "AmmoPack_PlasmaPack"};
  engine.Frame();
  // Counts objects by name and leaves out those already marked for destruction, which can remain
  // in the list for a while.
  auto spilled = [](const std::string& name) {
    int n = 0;
    for (auto& go : AllObjects())
      if (go->name() == name && !go->destroyPending()) ++n;
    return n;
  };
  struct Case {
    const char* what;
    const char* gun;  // nullptr: empty hands
    int carry;
    const char* magazine;
    int expected;
  } cases[] = {{"rifle: whole magazines, the remainder stays", "W_Rifle_AR556", 70, "AmmoMag_556M", 2},
               {"plasma: one pack per unit", "W_Rifle_PlasmaLance", 3, "AmmoPack_PlasmaPack", 3},
               {"less than a magazine", "W_Rifle_AR556", 29, "AmmoMag_556M", 0},
               {"no gun in hand", nullptr, 90, "AmmoMag_556M", 0}};
  // The number spilled is the carry divided by the magazine size, rounded down: 70 / 30 gives 2
  // and 29 / 30 gives 0. The plasma gun counts one unit per pack, so 3 gives 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This flag is what stops a second spill, so it has to be reset for each case.
    weapons->hasDroppedClips = false;
    weapons->carryAmmo = c.carry;
    robot->transform().setPosition(Vector3(4, 0, 2));
    // Only the hand's child is set up here. Neither a gun slot nor currentWeaponType is assigned,
    // so the spill must work from the gun in the hand.
    WeaponType* gun = c.gun ? &Give(c.gun, weapons->gunHandPos.get()) : nullptr;
    int before = spilled(c.magazine);

    weapons->DropCarryAmmoClips();
    weapons->DropCarryAmmoClips();  // a second call spills nothing more

    EXPECT_EQ(spilled(c.magazine) - before, c.expected);
    EXPECT_EQ(weapons->carryAmmo, c.carry) << "the count itself is kept";
    // With 29 rounds nothing falls, but the flag is set all the same. Only empty hands leave it
    // unset.
    EXPECT_EQ(weapons->hasDroppedClips, gun != nullptr);
    for (auto& go : AllObjects()) {
      if (go->name() != c.magazine || go->destroyPending()) continue;
      // The magazines appear one unit above the robot, which stands at (4, 0, 2).
      EXPECT_NEAR(go->transform().position().y, 1, 1e-4f);
      EXPECT_NEAR(go->transform().position().x, 4, 1e-4f);
      // They are removed so that the next case's height and position checks meet only its own
      // magazines.
      Destroy(go.get());
    }
    if (gun) Destroy(gun->gameObject());
    engine.Frame();
  }
}

// Covers the whole exchange: the drop empties the slot at once, the check a second later adopts
// whatever the hand then holds.
TEST_F(AI_WeaponsTest, ARemovedHeldWeaponEmptiesItsSlotAndTheHandIsCheckedASecondLater) {
  WeaponType& rifle = Give("W_Rifle_AR556", weapons->gunHandPos.get());
  weapons->rifle = &rifle.transform();
  weapons->currentWeapon = game::WeaponKind::Rifle;
  weapons->currentWeaponType = &rifle;
  // A small leftover, so that the 45 at the end shows the carry was set anew for the pistol.
  weapons->carryAmmo = 5;

  rifle.DropWeapon(false);  // taken from the hand by someone else's code
  EXPECT_EQ(weapons->currentWeapon, game::WeaponKind::Unarmed);
  EXPECT_EQ(weapons->rifle.get(), nullptr);
  EXPECT_EQ(weapons->currentWeaponType.get(), nullptr);

  // A pistol put into the empty hand meanwhile is taken up at the check.
  WeaponType& pistol = Give("W_Pistol_P9", weapons->gunHandPos.get());
  // Give had already named the robot as user. Clearing it shows that the later check sets the user
  // itself.
  pistol.SetWeaponUser(nullptr);
  pistol.GetComponent<game::ObjectTypeScript>()->RestoreRigidBody(false);
  // 0.9 s and then 1.1 s after the drop, on either side of the one-second check.
  engine.RunSeconds(0.9f);
  EXPECT_EQ(weapons->currentWeapon, game::WeaponKind::Unarmed);
  engine.RunSeconds(0.2f);
  EXPECT_EQ(weapons->currentWeapon, game::WeaponKind::Pistol);
  EXPECT_EQ(weapons->pistol.get(), &pistol.transform());
  EXPECT_EQ(weapons->currentWeaponType.get(), &pistol);
  EXPECT_EQ(pistol.GetWeaponUser(), &robot->transform());
  EXPECT_EQ(pistol.gameObject().layer(), game::layer::RobotBody);
  EXPECT_EQ(weapons->carryAmmo, 45);  // three magazines of the P9's 15
  // The body is looked for only after one more frame, which gives its removal time to take effect.
  engine.Frame();
  EXPECT_EQ(pistol.GetComponent<Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace weapons_test
