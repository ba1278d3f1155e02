// Firing rhythm and shot sounds: the single-shot interval in real time, the
// automatic rhythm in game time, and the shot sound delayed by distance.
#include "state/GameVocabulary.h"
#include "weapons/WeaponFixture.h"

namespace weapons_test {
namespace {

class WeaponTimingTest : public WeaponTest {
 protected:
  // Shots fired by holding an automatic trigger for `frames` frames.
  int HoldAuto(WeaponType& w, int frames) {
    float before = w.remainingBullets;
    for (int i = 0; i < frames; ++i) {
      w.ShootGunAuto({0, 1.2f, 30});
      engine.RunFrames(1);
    }
    w.ResetAutoShooting();
    return static_cast<int>(before - w.remainingBullets);
  }
};

TEST_F(WeaponTimingTest, TheSingleShotIntervalRunsInRealTimeAtAnyTimeScale) {
  for (float scale : {1.0f, 0.25f}) {
    SCOPED_TRACE(scale);
    GameObject& shooter = Holder("Shooter", {0, 0, 0});
    WeaponType& w = Weapon("W_Pistol_P9", shooter);  // 0.35 s between shots
    Time::setTimeScale(scale);
    ASSERT_TRUE(w.ShootGun({0, 1.2f, 30}));
    float after = w.remainingBullets;

    engine.RunSeconds(0.3f);
    // Held: the call answers true and fires nothing.
    EXPECT_TRUE(w.ShootGun({0, 1.2f, 30}));
    EXPECT_EQ(w.remainingBullets, after);
    engine.RunSeconds(0.1f);
    EXPECT_FALSE(w.singleShotHold);
    EXPECT_TRUE(w.ShootGun({0, 1.2f, 30}));
    EXPECT_EQ(w.remainingBullets, after - 1);
    Time::setTimeScale(1);
    Destroy(shooter);
    engine.RunFrames(1);
  }
}

TEST_F(WeaponTimingTest, ASingleShotWeaponSwitchedOffDuringItsIntervalFiresAgainLater) {
  // The weapon itself, or its holder, is switched off right after a shot and
  // back on after the interval has passed.
  for (bool holderOff : {false, true}) {
    SCOPED_TRACE(holderOff ? "holder switched off" : "weapon switched off");
    GameObject& shooter = Holder("Shooter", {0, 0, 0});
    WeaponType& w = Weapon("W_Pistol_P9", shooter);
    ASSERT_TRUE(w.ShootGun({0, 1.2f, 30}));
    float after = w.remainingBullets;
    GameObject& off = holderOff ? shooter : w.gameObject();

    off.SetActive(false);
    engine.RunSeconds(1);
    off.SetActive(true);
    EXPECT_TRUE(w.ShootGun({0, 1.2f, 30}));
    EXPECT_EQ(w.remainingBullets, after - 1) << "the shot was swallowed";
    Destroy(shooter);
    engine.RunFrames(1);
  }
}

TEST_F(WeaponTimingTest, AutomaticFireSlowsWithTheTimeScale) {
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_HeavyMinigun", shooter);  // 0.05 s between shots
  w.magCapacity = 1000;
  w.remainingBullets = 1000;
  int full = HoldAuto(w, 120);
  Time::setTimeScale(0.25f);
  int slow = HoldAuto(w, 120);

  // Two real seconds: about 40 shots at full speed, a quarter as many when slowed.
  EXPECT_GE(full, 30);
  EXPECT_LE(full, 41);
  EXPECT_GE(slow, full / 4 - 2);
  EXPECT_LE(slow, full / 4 + 2);
}

TEST_F(WeaponTimingTest, ADistantShotSoundsAfterTheSpeedOfSoundDelay) {
  struct Case {
    const char* label;
    float listenerDistance;  // from the weapon
    float targetDistance;    // from the weapon to the aimed point
    int weaponLayer;
    float delay;             // < 0: at once on the weapon's own source
  };
  const Case cases[] = {
      {"near target", 200, 100, 0, -1},
      {"far target", 200, 200, 0, 200 / 350.0f},
      {"beyond seven seconds", 3000, 200, 0, 7},
      {"player's weapon", 200, 200, game::layer::PlayerBody, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject& listener = engine.CreateObject("Listener");
    listener.transform().setPosition({0, 0, -c.listenerDistance});
    game::AudioTools::SetListenerPosition(&listener.transform());
    GameObject& shooter = Holder("Shooter", {0, 0, 0});
    WeaponType& w = Weapon("W_Rifle_AR556", shooter);
    w.gameObject().setLayer(c.weaponLayer);
    AudioSystem::current().clearPlays();
    float shotAt = Time::unscaledTime();

    ASSERT_TRUE(w.ShootGun({0, 1.2f, c.targetDistance}));
    if (c.delay < 0) {
      EXPECT_EQ(Plays("Weapon_Rifle_Shot"), 2);  // the shot and its echo, now
    } else {
      EXPECT_EQ(Plays("Weapon_Rifle_Shot"), 0);
      engine.RunSeconds(c.delay + 0.1f);
      ASSERT_EQ(Plays("Weapon_Rifle_Shot"), 1);
      const PlayRecord* r = FirstPlay("Weapon_Rifle_Shot");
      EXPECT_NEAR(r->time - shotAt, c.delay, 1.5f / 60);
      EXPECT_NEAR(r->pitch, std::max(1 - c.delay, 0.1f), 1e-4f);
    }
    Destroy(shooter);
    Destroy(listener);
    engine.RunFrames(1);
  }
}

}  // namespace
}  // namespace weapons_test
