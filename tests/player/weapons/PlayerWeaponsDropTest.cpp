// Letting weapons go: the drop placement by posture, the throw force, hand
// drops, the heavy gun's hand transfer and the rifle the boosts drop.
#include "player/weapons/PlayerWeaponsRig.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace player_weapons_testing {

using namespace platform;

namespace {
// Each axis is compared by itself, so a failure shows which one is off, and the label tells the
// case.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
}  // namespace

TEST(PlayerWeaponsDropPlacement, ByPosture) {
  const Vector3 p{1, 2, 3}, f{0, 0, 1}, r{1, 0, 0}, pe{0, 90, 0}, we{10, 20, 30};
  struct Case {
    const char* what;
    bool knife, back, crouch, prone, aim;
    Vector3 position, euler;
  };
  // The forced back drop wins over crouching, as the first case sets both. When prone, a knife
  // goes to the left and a gun to the right: aiming with a gun gives (1, 2, 3) + (0, 0, 0.2) +
  // (0.5, 0, 0) = (1.5, 2, 3.2), with a knife (0.5, 2, 3.2). The height stays at 2 in every case.
  const std::vector<Case> cases = {
      {"forced to the back", false, true, true, false, false, p - f / 1.5f, {10, 20, 60}},
      {"crouching", false, false, true, false, false, p + f * 0.5f, {10, 20, 60}},
      {"prone and aiming, knife", true, false, false, true, true, p + f / 5.f - r * 0.5f, {30, 90, 60}},
      {"prone and aiming, gun", false, false, false, true, true, p + f / 5.f + r * 0.5f, {10, 30, 60}},
      {"prone, knife", true, false, false, true, false, p + f * 0.25f - r / 6.f, {30, 90, 60}},
      {"prone, gun", false, false, false, true, false, p + f / 1.7f + r * 0.25f, {10, 30, 60}},
      {"standing, knife", true, false, false, false, false, p - r * 0.25f, {90, 90, 180}},
      {"standing, gun", false, false, false, false, false, p + f / 3.f, {10, 20, 60}},
  };
  for (const Case& c : cases) {
    PlayerWeapons::DropPose pose =
        PlayerWeapons::DropPlacement(p, f, r, pe, we, c.knife, c.back, c.crouch, c.prone, c.aim);
    ExpectNear(pose.position, c.position, c.what);
    ExpectNear(pose.euler, c.euler, c.what);
  }
}

TEST(PlayerWeaponsThrowForce, KnifeFollowsTheTargetGunsDoNot) {
  // The weapon is at the same height as the targets, so the way to a target at z 5 is simply (0,
  // 0, 5).
  const Vector3 F{0, 0, 1}, R{1, 0, 0}, U{0, 1, 0}, W{0, 1, 0};
  Vector3 nearKnife = PlayerWeapons::ThrowForce(1, false, {0, 1, 5}, W, F, R, U, false, false);
  Vector3 farKnife = PlayerWeapons::ThrowForce(1, false, {0, 1, 50}, W, F, R, U, false, false);
  // The distance itself is part of a knife's force: (0.25, 0.2, 5) * 190 = (47.5, 38, 950).
  ExpectNear(nearKnife, (Vector3(0, 0, 5) + R * 0.25f + U / 5.f) * 190.f, "near knife");
  // The target is ten times as far away; the factor of 5 leaves room, since the sideways and
  // upward parts do not grow with the distance.
  EXPECT_GT(farKnife.magnitude(), nearKnife.magnitude() * 5);
  // Posture changes only the sideways part: none when crouched, and 0.5 instead of 0.25 when
  // prone.
  ExpectNear(PlayerWeapons::ThrowForce(1, false, {0, 1, 5}, W, F, R, U, true, false),
             (Vector3(0, 0, 5) + U / 5.f) * 190.f, "crouched knife");
  ExpectNear(PlayerWeapons::ThrowForce(1, false, {0, 1, 5}, W, F, R, U, false, true),
             (Vector3(0, 0, 5) + R * 0.5f + U / 5.f) * 190.f, "prone knife");
  // A gun's force uses the forward direction alone, so targets at z 5 and z 90 give the same
  // (46.7, 140, 700).
  Vector3 gun = (F + R / 15.f + U / 5.f) * 700.f;
  ExpectNear(PlayerWeapons::ThrowForce(2, false, {0, 1, 5}, W, F, R, U, false, false), gun, "gun, near");
  ExpectNear(PlayerWeapons::ThrowForce(3, false, {0, 1, 90}, W, F, R, U, false, false), gun, "gun, far");
  // A heavy gun is sent up more than forward: 2 * 3200 = 6400 against 3200.
  ExpectNear(PlayerWeapons::ThrowForce(3, true, {0, 1, 5}, W, F, R, U, false, false),
             (F + R / 15.f + U * 2.f) * 3200.f, "heavy gun");
}

class PlayerWeaponsDropTest : public PlayerWeaponsRig {};

TEST_F(PlayerWeaponsDropTest, HandDropTakesTheHolsteredOneAndLiftsAboveTheFloor) {
  Spawn("None,W_Pistol_P9,None,W_Pistol_P9:0,15,0,7:0,2000,0,1500");
  WeaponType* inHand = weapons->GunHandWeapon();
  WeaponType* spare = weapons->holsterPistolTempSwap.get();
  // Set by hand to prove that the drop ends a running reload and makes the next one possible.
  weapons->isReloading = true;
  weapons->DropGunHandWeapon();
  EXPECT_GE(inHand->transform().position().y, player->transform().position().y + 0.1f);
  EXPECT_FALSE(weapons->isReloading);
  EXPECT_TRUE(weapons->isReadyToReload);
  EXPECT_EQ(inHand->GetWeaponUser(), nullptr);
  engine->RunSeconds(1.2f);  // past the second the player passes through it
  EXPECT_EQ(inHand->gameObject().layer(), 16);
  EXPECT_TRUE(InDropList(inHand));
  // With the hand empty, the pistol field passes to the holstered one. It is not drawn: the weapon
  // type stays 0, and the record keeps its 15 rounds in the holster slot.
  EXPECT_EQ(weapons->pistol.get(), spare);
  EXPECT_EQ(controls->weaponType, 0);
  EXPECT_FALSE(weapons->currentWeaponType);
  EXPECT_EQ(Record(), "None,W_Pistol_P9,None,None:0,15,0,0:0,2000,0,0");
}

TEST_F(PlayerWeaponsDropTest, DropAllLeavesNothingCarried) {
  Spawn("W_Knife_PlasmaEdge,W_Pistol_P9,W_Rifle_AR556,W_Pistol_P9:0,15,30,7:2000,2000,2400,1500");
  // Collected before the drop, which clears the handler's own references. The second pistol is in
  // the hand, so the holstered one is asked for by its type.
  std::vector<WeaponType*> carried{weapons->knife.get(), weapons->GetHolsterWeapon(2), weapons->rifle.get(),
                                   weapons->GunHandWeapon()};
  weapons->DropAllWeapons(true);
  EXPECT_FALSE(weapons->HasWeapon());
  EXPECT_EQ(Record(), "None,None,None,None:0,0,0,0:0,0,0,0");
  for (WeaponType* w : carried) {
    EXPECT_TRUE(InDropList(w)) << w->GetCleanName();
    EXPECT_EQ(w->GetWeaponUser(), nullptr) << w->GetCleanName();
  }
  // Ammo is dropped by a call of its own. The ledger from Spawn holds 13 of 9MM and 7 of 357M, so
  // there is something to clear.
  weapons->DropAllAmmo(false);
  for (const std::string& code : game::WeaponsAmmo::Codes()) EXPECT_EQ(inventory->carryAmmo.GetStoredAmmo(code), 0) << code;
}

TEST_F(PlayerWeaponsDropTest, ThrowSendsTheKnifeAndARefusedThrowPutsItBack) {
  Spawn("None,None,None,W_Knife_PlasmaEdge:0,0,0,0:0,0,0,2000");
  WeaponType* k = weapons->knife.get();
  ASSERT_NE(k, nullptr);
  // A wall 1 m ahead: the throw is refused and the knife readied in the gun hand goes back.
  GameObject& wall = CreateObject("Wall");
  wall.AddComponent<BoxCollider>()->setSize({6, 4, 0.2f});
  wall.transform().setPosition(player->transform().position() + player->transform().forward() * 1.0f + Vector3(0, 1, 0));
  engine->RunFrames(2);
  // A knife is carried in the knife hand and moves to the gun hand for the throw. A refused throw
  // must undo this move and keep the player as its user.
  weapons->KnifeSwitchHand(true);
  EXPECT_EQ(k->transform().parent(), weapons->gunHandPos.get());
  weapons->ThrowCurrentWeapon();
  EXPECT_EQ(k->transform().parent(), weapons->knifeHandPos.get());
  EXPECT_EQ(k->GetWeaponUser(), &player->transform());

  Destroy(wall);
  engine->RunFrames(2);
  // The refusal put the knife back, so it has to be readied again before the second throw.
  weapons->KnifeSwitchHand(true);
  weapons->ThrowCurrentWeapon();
  EXPECT_EQ(k->GetWeaponUser(), nullptr);
  EXPECT_FALSE(weapons->knife);
  EXPECT_EQ(controls->weaponType, 0);
  // Measured after the release, so the distance below comes from the flight and not from the
  // change of hands.
  Vector3 start = k->transform().position();
  engine->RunSeconds(0.3f);
  EXPECT_GT(Vector3::Distance(k->transform().position(), start), 1.f) << "the knife flies";
}

TEST_F(PlayerWeaponsDropTest, HeavyGunDroppedDuringTheHandTransferStaysDropped) {
  Spawn("None,None,None,W_Rifle_HeavyMinigun:0,0,0,200:0,0,0,3000");
  WeaponType* gun = weapons->rifle.get();
  ASSERT_NE(gun, nullptr);
  // The weapon and the handler each have this flag; both are set here so that the test does not
  // depend on the template's value.
  gun->isHeavyWeapon = true;
  weapons->isHeavyWeapon = true;
  weapons->GunToLeftHand();
  EXPECT_EQ(gun->transform().parent(), weapons->knifeHandPos.get());
  weapons->GunToRightHand();
  // The move to the right hand takes time, and the drop falls inside it. The second that follows
  // gives a transfer still running the chance to take the gun back, which must not happen.
  engine->RunSeconds(0.2f);
  weapons->DropWeapon(gun, false, false);
  engine->RunSeconds(1);
  EXPECT_EQ(gun->GetWeaponUser(), nullptr);
  EXPECT_NE(gun->transform().parent(), weapons->gunHandPos.get());
  EXPECT_NE(gun->transform().parent(), weapons->knifeHandPos.get());
}

TEST_F(PlayerWeaponsDropTest, HolsterRifleDropWithARifleInHandDropsTheHolsteredOne) {
  Spawn("None,None,W_Rifle_AR556,W_Rifle_PlasmaLance:0,0,30,1:0,0,2400,2400");
  WeaponType* holstered = weapons->GetHolsterWeapon(3);
  WeaponType* inHand = weapons->GunHandWeapon();
  // The rifle field refers to the one in the hand, so the holstered rifle is kept in this second
  // reference. DropHolsterRifle must let go of that one and leave the rifle field as it is.
  ASSERT_EQ(weapons->holsterRifleTempSwap.get(), holstered);
  weapons->DropHolsterRifle();
  EXPECT_EQ(holstered->GetWeaponUser(), nullptr);
  EXPECT_TRUE(InDropList(holstered));
  EXPECT_EQ(weapons->rifle.get(), inHand);
  EXPECT_EQ(inHand->transform().parent(), weapons->gunHandPos.get());
  EXPECT_EQ(Record(), "None,None,None,W_Rifle_PlasmaLance:0,0,0,1:0,0,0,2400");
}

}  // namespace player_weapons_testing
