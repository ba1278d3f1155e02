// The noise of a shot: the gunshot tag at the weapon and the bullet-hit tag
// where the bullet lands both reach a robot's senses.
#include "body/SoundBroadcastNotify.h"
#include "enemies/AI_SensingAbility.h"
#include "weapons/WeaponFixture.h"

namespace weapons_test {
namespace {

using game::AI_SensingAbility;
using game::SoundBroadcastNotify;

// Follows the noise of a shot from the weapon to a robot's hearing. A robot with a senses child is
// placed first, then a holder fires and the engine runs long enough for the noise tag to be
// noticed. The senses keep the last tag heard, and the tests read its name, sender and radius from
// there.
class WeaponNoiseTest : public WeaponTest {
 protected:
  AI_SensingAbility& Senses(Vector3 robotPos) {
    GameObject& robot = engine.CreateObject("Robot");
    robot.setTag("EnemyBot");
    robot.transform().setPosition(robotPos);
    GameObject& senses = engine.CreateObject("AI_Senses", &robot.transform());
    senses.setTag("AI_Senses");
    return *senses.AddComponent<AI_SensingAbility>();
  }
};

TEST_F(WeaponNoiseTest, TheGunshotTagReachesARobotWithinTheWeaponsRange) {
  AI_SensingAbility& near = Senses({0, 0, 25});
  AI_SensingAbility& far = Senses({0, 0, 60});
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", shooter);  // range 40
  // The aim point lies along x while both robots stand on the z axis, so the shot is not directed
  // at either. With a range of 40, the robot at 25 hears it and the one at 60 does not.
  ASSERT_TRUE(w.ShootGun({30, 1.2f, 0}));
  engine.RunSeconds(0.7f);

  SoundBroadcastNotify* heard = near.previousSoundTag.get();
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(heard->gameObject().name(), "NoiseTagGunShot");
  EXPECT_EQ(heard->senderTag, "Player");
  EXPECT_FLOAT_EQ(heard->soundRadius, w.soundTagRange);
  EXPECT_EQ(far.previousSoundTag.get(), nullptr);
}

TEST_F(WeaponNoiseTest, AnAutomaticBurstPlacesOneGunshotTagAtTheHolder) {
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", shooter);
  // The weapon is set off from the holder's origin, so a tag placed at the weapon would fail the
  // position check below.
  w.transform().setLocalPosition({0, 1.2f, 0.5f});
  for (int i = 0; i < 30; ++i) {
    w.ShootGunAuto({30, 1.2f, 0});
    engine.RunFrames(1);
  }
  auto tags = FindObjectsOfType<SoundBroadcastNotify>();
  int gunshots = 0;
  for (auto* t : tags)
    if (t->gameObject().name() == "NoiseTagGunShot") {
      ++gunshots;
      EXPECT_EQ(t->transform().position(), shooter.transform().position());
    }
  EXPECT_EQ(gunshots, 1);
}

TEST_F(WeaponNoiseTest, TheBulletHitTagReachesARobotNearWhereTheBulletLanded) {
  // The robot is 62 from the shooter, beyond the gunshot's range of 40, but only about 2 behind
  // the wall and so within the hit tag's radius of 10.
  AI_SensingAbility& senses = Senses({0, 0, 62});
  GameObject& wall = engine.CreateObject("Wall");
  wall.transform().setPosition({0, 1.2f, 60});
  wall.AddComponent<BoxCollider>()->setSize({4, 4, 0.5f});
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", shooter);  // its gunshot does not carry 60 m
  w.transform().LookAt({0, 1.2f, 60});
  engine.RunFrames(1);
  ASSERT_TRUE(w.ShootGun({0, 1.2f, 60}));
  engine.RunSeconds(1.0f);

  SoundBroadcastNotify* heard = senses.previousSoundTag.get();
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(heard->gameObject().name(), "NoiseTagBulletHit");
  EXPECT_EQ(heard->senderTag, "Player");
  EXPECT_FLOAT_EQ(heard->soundRadius, 10);
  EXPECT_FLOAT_EQ(heard->expireTimeSec, 10);
  EXPECT_EQ(heard->alertType, AI_SensingAbility::SoundAlert::HeavySound);
  // The wall is 0.5 thick and centred on z = 60, so its near face is at 60 - 0.25 = 59.75.
  EXPECT_NEAR(heard->transform().position().z, 59.75f, 0.3f);
}

}  // namespace
}  // namespace weapons_test
