// Gun mounts: activation and its delay, the volley's spread, the self-hit test,
// the resets between bursts, and the guns read back from the rack.
#include <algorithm>

#include "platform/tween/Tween.h"
#include "weapons/GeneralBullet.h"
#include "weapons/MountedWeapon.h"
#include "weapons/WeaponFixture.h"
#include "weapons/WeaponMountAnimation.h"
#include "platform/audio/AudioSource.h"
#include "weapons/WeaponStorage.h"

namespace weapons_test {
namespace {

using game::MountedWeapon;
using game::WeaponStorage;

// Drives a two-slot gun mount through its life: reading guns from a rack, raising them, aiming,
// firing and standing down. BuildMount must come first, since the mount gets its guns from the
// rack when UpdateWeaponsReciever is called. After that a test activates the mount and usually
// waits 0.8 s, past the 0.5 s delay, before it shoots. Bullets are found by searching the scene,
// and NewBullets remembers those already reported so that a volley can be counted on its own.
// Several tests depend on exact times or on a repeated random seed.
class MountedWeaponTest : public WeaponTest {
 protected:
  // A drone mount at the origin facing +z, its rack with two slots 1 m apart.
  void BuildMount(const std::string& left, const std::string& right) {
    mountObj = &engine.CreateObject("DRONE_TestMount");
    GameObject& rackObj = engine.CreateObject("Rack", &mountObj->transform());
    rack = rackObj.AddComponent<WeaponStorage>();
    rack->initialWeapons = "";
    for (float x : {-0.5f, 0.5f}) {
      GameObject& slot = engine.CreateObject("Slot", &rackObj.transform());
      slot.transform().setLocalPosition({x, 1, 0});
      rack->positions.emplace_back(&slot.transform());
    }
    const std::string names[] = {left, right};
    for (size_t i = 0; i < 2; ++i) {
      // An empty name leaves that slot without a gun.
      if (names[i].empty()) continue;
      GameObject* go = InstantiateTemplate(names[i], Vector3::zero(), Quaternion::identity());
      // A fatal assertion returns from the function it stands in, which is why BuildMount returns
      // void.
      ASSERT_NE(go, nullptr);
      // The slot number matches the gun's index in mount->weapons: 0 is the left slot at x -0.5, 1
      // the right at x 0.5.
      rack->PlaceWeaponToSlot(go->GetComponent<WeaponType>(), static_cast<int>(i));
    }
    mount = mountObj->AddComponent<MountedWeapon>();
    mount->weaponMountStorage = rack;
    // Called after the rack is filled and assigned, since this is where the mount picks up its
    // guns.
    mount->UpdateWeaponsReciever();
    engine.RunFrames(1);
  }
  WeaponType* Gun(size_t i) { return mount->weapons[i].get(); }

  // Bullets made since the last call, oldest first.
  std::vector<game::GeneralBullet*> NewBullets() {
    std::vector<game::GeneralBullet*> fresh;
    for (auto* b : FindObjectsOfType<game::GeneralBullet>())
      if (std::find(seen.begin(), seen.end(), b) == seen.end()) fresh.push_back(b);
    seen.insert(seen.end(), fresh.begin(), fresh.end());
    return fresh;
  }

  GameObject* mountObj = nullptr;
  WeaponStorage* rack = nullptr;
  MountedWeapon* mount = nullptr;
  std::vector<game::GeneralBullet*> seen;
};

TEST_F(MountedWeaponTest, TheGunsComeFromTheRackAndAreMountedGuns) {
  BuildMount("W_Rifle_AR556", "W_Rifle_HeavyMinigun");
  ASSERT_EQ(mount->weapons.size(), 2u);
  EXPECT_TRUE(mount->hasWeapon);
  EXPECT_FLOAT_EQ(mount->longestChargeTime, 2);  // the minigun spins up
  for (size_t i = 0; i < 2; ++i) {
    // The user is the mount itself, not the rack or slot the gun hangs from.
    EXPECT_EQ(Gun(i)->GetWeaponUser(), &mountObj->transform());
    EXPECT_TRUE(Gun(i)->isMounted);
    EXPECT_TRUE(Gun(i)->GetResetTrigger());
  }
}

TEST_F(MountedWeaponTest, OnlyABladeMeansNoGunAndTheMountNeverActivates) {
  BuildMount("W_Knife_PlasmaEdge", "");
  EXPECT_FALSE(mount->hasWeapon);
  mount->ActivateWeapons();
  EXPECT_FALSE(mount->isWeaponsActive);
}

TEST_F(MountedWeaponTest, TheMountIsReadyHalfASecondAfterActivationOrLaterWithItsOwnClip) {
  // Each pass builds a new mount, so no delay or tween from the first can affect the second.
  for (bool withClip : {false, true}) {
    SCOPED_TRACE(withClip ? "mount clip" : "no clip");
    BuildMount("W_Rifle_AR556", "W_Rifle_AR556");
    // Added after the mount has already run a frame, so the mount has to look for the clip at
    // activation and not at its own start.
    if (withClip) rack->gameObject().AddComponent<game::WeaponMountAnimation>()->activateAnim = "Raise";
    mount->weaponMoveSoundLoop = "Demo_Beep";
    mount->ActivateWeapons();
    EXPECT_TRUE(mount->isWeaponsActive);
    float ready = withClip ? 1.5f : 0.5f;
    // Stops 0.1 s before the guns are ready; the 0.15 s run below ends 0.05 s after it. With the
    // clip that is 1.4 s and then 1.55 s.
    engine.RunSeconds(ready - 0.1f);
    mount->AimingGearSound({1, 0});
    EXPECT_FALSE(mount->hasFinishedActivation);
    EXPECT_FALSE(mount->mountAudioSource->isPlaying()) << "the gear loop waits for the guns";
    engine.RunSeconds(0.15f);
    EXPECT_TRUE(mount->hasFinishedActivation);
    // Activating again changes nothing.
    mount->ActivateWeapons();
    EXPECT_TRUE(mount->hasFinishedActivation);
    mount->DeActivateWeapons();
    Destroy(*mountObj);
    engine.RunFrames(2);
  }
}

TEST_F(MountedWeaponTest, ActivationTurnsTheGunsToFaceAheadAndStandDownBringsThemHome) {
  BuildMount("W_Rifle_AR556", "W_Rifle_AR556");
  // Turned to face +x, so "ahead" differs from the world's +z and the check on f.x below means
  // something.
  mountObj->transform().setRotation(Quaternion::Euler(0, 90, 0));
  Gun(0)->transform().setLocalRotation(Quaternion::Euler(0, 40, 0));
  mount->ActivateWeapons();
  engine.RunSeconds(0.8f);
  Vector3 f = Gun(0)->transform().forward();
  EXPECT_GT(f.x, 0.99f) << "facing the point 80 ahead of the mount";
  // Aims upward before standing down, so that there is a turn to undo.
  mount->WeaponLookAt({80, 30, 0});
  mount->DeActivateWeapons();
  EXPECT_FALSE(mount->isWeaponsActive);
  EXPECT_FALSE(mount->hasFinishedActivation);
  engine.RunSeconds(0.8f);
  // Home is no rotation relative to the slot, not the 40 degrees the gun was given before
  // activation.
  EXPECT_EQ(Gun(0)->transform().localRotation(), Quaternion::identity());
  // Standing down twice is harmless.
  mount->DeActivateWeapons();
}

TEST_F(MountedWeaponTest, AQuickSwitchBackCancelsTheLastSwitchsDelayAndTweens) {
  BuildMount("W_Rifle_AR556", "W_Rifle_AR556");
  mount->ActivateWeapons();
  engine.RunSeconds(0.3f);
  mount->DeActivateWeapons();
  mount->ActivateWeapons();
  // By now 0.6 s have passed since the first activation but 0.3 s since the second, so a leftover
  // delay from the first would already have fired.
  engine.RunSeconds(0.3f);
  // The first activation's delay must not mark the second one ready early.
  EXPECT_FALSE(mount->hasFinishedActivation);
  // Brings the second activation to 0.55 s, just past its own delay.
  engine.RunSeconds(0.25f);
  EXPECT_TRUE(mount->hasFinishedActivation);

  // Stand down, then straight up again: the stand-down's completion must not
  // reset the raised guns (their volume, their aim).
  mount->DeActivateWeapons();
  // Cuts the stand-down short while its tweens are still running.
  engine.RunSeconds(0.1f);
  mount->ActivateWeapons();
  engine.RunSeconds(1);
  EXPECT_FLOAT_EQ(Gun(0)->audioSource->volume, mount->weaponSoundsVol);
  // The aim is sent anew each frame, as a robot would do while tracking. From the left slot the
  // target lies 20.5 to the side and 10 ahead, so a finished turn gives a forward x of about 0.9.
  for (int i = 0; i < 60; ++i) {
    mount->WeaponLookAtAI({20, 1, 10});
    engine.RunFrames(1);
  }
  Vector3 before = Gun(0)->transform().forward();
  EXPECT_GT(before.x, 0.8f) << "aimed at the robot's point";
  // No aim is sent during this second, so a late reset from the cancelled stand-down would show as
  // the gun swinging home.
  engine.RunSeconds(1);
  EXPECT_LT(Vector3::Distance(before, Gun(0)->transform().forward()), 1e-4f);
  // Once deactivated, the finished stand-down reset still brings them home.
  mount->DeActivateWeapons();
  engine.RunSeconds(0.8f);
  EXPECT_EQ(Gun(0)->transform().localRotation(), Quaternion::identity());
}

TEST_F(MountedWeaponTest, TwoGunsAt15mSpreadByHalfAndTheSecondCarriesTheFirstsOffset) {
  BuildMount("W_Rifle_AR556", "W_Rifle_AR556");
  mount->ActivateWeapons();
  engine.RunSeconds(0.8f);
  Vector3 aim(0, 1, 15);
  float shake[] = {Gun(0)->camShakeValue, Gun(1)->camShakeValue};
  // The seed is set again below to replay the same random numbers. The loop must draw them in the
  // order the volley does: side spread, side shake, height spread, height shake, gun by gun. An
  // extra or swapped draw in the firing code breaks the match.
  Random::InitState(42);
  mount->ShootGun(aim, 15);
  std::vector<game::GeneralBullet*> bullets = NewBullets();
  ASSERT_EQ(bullets.size(), 2u);

  Random::InitState(42);
  // Declared outside the loop and not reset, so the second gun's point starts from the first gun's
  // offset.
  Vector3 expected = aim;
  for (size_t i = 0; i < 2; ++i) {
    float c = shake[i];
    float dx = Random::Range(-1.13f, 1.13f);
    // Shake adds up to a quarter of the gun's value either way: a value of 2 would add at most
    // 0.5, for a side offset of at most (1.13 + 0.5) * 0.5 = 0.815.
    dx += Random::Range(-c / 4, c / 4);
    float dy = Random::Range(-0.3f, 0.3f);
    dy += Random::Range(-c / 4, c / 4);
    expected.x += dx * 0.5f;
    expected.y += dy * 0.5f;
    // No frame has run since the shot, so the bullet is still where it was made and gives the
    // start of its line.
    Vector3 from = bullets[i]->transform().position();
    Vector3 want = (expected - from).normalized();
    EXPECT_LT(Vector3::Distance(bullets[i]->transform().forward(), want), 1e-4f) << "gun " << i;
  }
}

TEST_F(MountedWeaponTest, AGunLookingIntoItsOwnHullHoldsFireWhileTheOtherFires) {
  BuildMount("W_Rifle_AR556", "W_Rifle_AR556");
  GameObject& hull = engine.CreateObject("Hull", &mountObj->transform());
  // The block sits 3 ahead of the right gun and spans x 0.3 to 0.7. The left gun's line to the
  // target passes it at about x -0.45 and stays clear.
  hull.transform().setLocalPosition({0.5f, 1, 3});
  hull.AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
  mount->ActivateWeapons();
  engine.RunSeconds(0.8f);
  int lifeBefore[] = {Gun(0)->GetWeaponLife(), Gun(1)->GetWeaponLife()};
  mount->ShootGun({0, 1, 30}, 30);
  EXPECT_TRUE(mount->MuzzleBlockedByMount(*Gun(1)));
  EXPECT_FALSE(mount->MuzzleBlockedByMount(*Gun(0)));
  EXPECT_EQ(NewBullets().size(), 1u);
  // A mounted shot wears the gun twice and spends no bullets.
  EXPECT_EQ(Gun(0)->GetWeaponLife(), lifeBefore[0] - 2 * Gun(0)->useDamagePerShot);
  // A gun held back by the hull is not worn, since its shot did not happen.
  EXPECT_EQ(Gun(1)->GetWeaponLife(), lifeBefore[1]);
  EXPECT_EQ(Gun(0)->remainingBullets, static_cast<float>(Gun(0)->magCapacity));
}

TEST_F(MountedWeaponTest, ShootResetSingleFireLeavesAnAutomaticBurstRunning) {
  // One gun that spins up and keeps firing, and one that fires once per trigger pull, so the two
  // resets can be told apart.
  BuildMount("W_Rifle_HeavyMinigun", "W_Pistol_P9");
  mount->ActivateWeapons();
  engine.RunSeconds(0.8f);
  // The trigger is held over ten frames: the minigun gathers charge while the pistol, after its
  // shot, waits for a release.
  for (int i = 0; i < 10; ++i) {
    mount->ShootGun({0, 1, 30}, 30);
    engine.RunFrames(1);
  }
  WeaponType* minigun = Gun(0);
  WeaponType* pistol = Gun(1);
  float charged = minigun->chargingTimeCount;
  EXPECT_GT(charged, 0);
  EXPECT_TRUE(pistol->GetShootOnceTrigger());
  // Releases the pistol alone. Clearing the minigun's charge here would make it spin up again in
  // the middle of a burst.
  mount->ShootResetSingleFire();
  EXPECT_FALSE(minigun->GetResetTrigger());
  EXPECT_FLOAT_EQ(minigun->chargingTimeCount, charged);
  EXPECT_TRUE(pistol->GetResetTrigger());
  EXPECT_FALSE(pistol->GetShootOnceTrigger());
  // The full reset also stops the automatic gun and drops its charge to 0.
  mount->ShootReset();
  EXPECT_TRUE(minigun->GetResetTrigger());
  EXPECT_FLOAT_EQ(minigun->chargingTimeCount, 0);
}

TEST_F(MountedWeaponTest, ARemovedGunLeavesItsSlotEmptyAndTheVolleyGoesOn) {
  BuildMount("W_Rifle_AR556", "W_Rifle_AR556");
  WeaponType* gone = Gun(0);
  mount->WeaponIsRemovedReciecer(gone);
  // The slot becomes null and is not erased, so the other gun keeps index 1 and the volley has to
  // step over the gap.
  EXPECT_EQ(Gun(0), nullptr);
  EXPECT_TRUE(mount->hasWeapon);
  mount->ActivateWeapons();
  engine.RunSeconds(0.8f);
  mount->ShootGun({0, 1, 30}, 30);
  EXPECT_EQ(NewBullets().size(), 1u);
}

TEST_F(MountedWeaponTest, TheCrosshairRayAnswersOpenSkyAs80Ahead) {
  BuildMount("W_Rifle_AR556", "");
  GameObject& eye = engine.CreateObject("Eye");
  eye.transform().setPosition({0, 50, 0});
  eye.transform().setRotation(Quaternion::Euler(-90, 0, 0));  // straight up
  float distance = 0;
  // Starts out non-null, so the null checked below proves that the call clears it on a miss.
  Transform* hit = &eye.transform();
  Vector3 p = mount->RayCastCrosshair(eye.transform(), distance, hit);
  EXPECT_EQ(hit, nullptr);
  EXPECT_FLOAT_EQ(distance, 80);
  // The ray starts 3 in front of the eye, at 53, and open sky is answered 80 further on, at 133.
  EXPECT_NEAR(p.y, 50 + 3 + 80, 1e-3f);

  GameObject& wall = engine.CreateObject("Wall");
  wall.transform().setPosition({0, 70, 0});
  wall.AddComponent<BoxCollider>()->setSize({4, 1, 4});
  // A frame runs so that the ray can meet the new wall.
  engine.RunFrames(1);
  p = mount->RayCastCrosshair(eye.transform(), distance, hit);
  EXPECT_EQ(hit, &wall.transform());
  EXPECT_NEAR(p.y, 69.5f, 1e-3f);
  // Measured from the start of the ray and not from the eye: the wall's underside is at 69.5, and
  // 69.5 - 53 = 16.5.
  EXPECT_NEAR(distance, 16.5f, 1e-3f);
}

}  // namespace
}  // namespace weapons_test
