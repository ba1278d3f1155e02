// The road of one shot: weapon -> bullet emitter -> particle hit -> the hit
// part's life, with the shooter's own colliders and walls in the way.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "weapons/GeneralBullet.h"
#include "weapons/WeaponFixture.h"

namespace weapons_test {

// Stands for a special bullet effect: keeps the travel distance it is told.
class TravelRecorder : public Component {
  // Registering the class makes it known to the engine by its type name, so the effect template
  // written in SpecialBulletTest can ask for it with "type": "TravelRecorder".
  HC_COMPONENT(TravelRecorder, Component)
  float bulletTravelDistance = -1;
  // The field starts at -1, which no real distance can be, so a test can tell "never told" from
  // "told zero".
  void SetBulletTravelDistance(float d) { bulletTravelDistance = d; }
  static void Register(TypeBuilder<TravelRecorder>& t) {
    // The handler is bound to a name, so the sender of the distance needs no knowledge of this
    // class.
    t.handler("SetBulletTravelDistance", &TravelRecorder::SetBulletTravelDistance);
  }
};
HC_REGISTER_COMPONENT(TravelRecorder)

namespace {

class WeaponShotTest : public WeaponTest {
 protected:
  // Aims, fires one single shot with a fresh sound record and lets it fly.
  void FireOnce(WeaponType& w, Vector3 aim) {
    // The weapon is turned first and one frame is run, so the shot starts from a scene that has
    // taken up the new direction.
    w.transform().LookAt(aim);
    engine.RunFrames(1);
    // Cleared after the settling frame and just before the shot, so a later Plays() count covers
    // this shot and its hit alone.
    AudioSystem::current().clearPlays();
    // A fatal assertion in a helper returns from the helper, not from the test, so a refused shot
    // is reported here and the caller still runs its own checks.
    ASSERT_TRUE(w.ShootGun(aim));
    engine.RunFrames(30);
  }
};

TEST_F(WeaponShotTest, SingleShotsLandOnTheAimedLimbAndLowerItByTheBulletDamage) {
  struct Case {
    const char* weapon;
    int damage;
  };
  // Each weapon gets its own shooter and enemy. From 500 life, the pistol must leave the arm at
  // 455 and the rifle at 470.
  for (Case c : {Case{"W_Pistol_P9", 45}, Case{"W_Rifle_AR556", 30}}) {
    SCOPED_TRACE(c.weapon);
    GameObject& shooter = Holder("Shooter", {0, 0, 0});
    WeaponType& w = Weapon(c.weapon, shooter);
    Body enemy = Robot("Enemy", {0, 0, 20});
    Vector3 aim = enemy.armL->transform().position();
    FireOnce(w, aim);

    EXPECT_EQ(enemy.armL->lifeValue, 500 - c.damage);
    // The other limbs are checked too: one bullet must lower one limb and not share its damage out
    // over the body.
    EXPECT_EQ(enemy.torso->lifeValue, 500);
    EXPECT_EQ(enemy.armR->lifeValue, 500);
    EXPECT_EQ(enemy.head->lifeValue, 500);
    // Both bodies go before the next weapon's turn, and the frame lets the removal take effect, so
    // the new enemy does not stand inside the old one at z 20.
    Destroy(shooter);
    Destroy(enemy.root);
    engine.RunFrames(1);
  }
}

TEST_F(WeaponShotTest, AnAutomaticBurstHandsEveryBulletToTheAimedLimb) {
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", shooter);
  Body enemy = Robot("Enemy", {0, 0, 20});
  Vector3 aim = enemy.torso->transform().position();
  w.transform().LookAt(aim);
  for (int i = 0; i < 60; ++i) {
    // The call must answer true on each of the 60 frames, also on those between two shots where
    // nothing leaves the barrel.
    ASSERT_TRUE(w.ShootGunAuto(aim));
    engine.RunFrames(1);
  }
  w.ResetAutoShooting();
  // Bullets still in the air when the trigger is let go need this time to land; counting earlier
  // would leave life and magazine out of step.
  engine.RunFrames(30);

  // The number of shots is read from the 30-round magazine. With 20 rounds left, 10 were fired and
  // the torso must stand at 500 - 300 = 200.
  int shots = 30 - static_cast<int>(w.remainingBullets);
  // The lower bound leaves room for the rhythm being rounded to frames, and keeps the next check
  // from passing with no shot fired at all.
  EXPECT_GE(shots, 8);
  EXPECT_EQ(enemy.torso->lifeValue, 500 - shots * 30);  // the AR556 does 30 a bullet
  EXPECT_EQ(enemy.armL->lifeValue, 500);
}

// The torso box is 3 deep around z 0, so it reaches from z -1.5 to 1.5 and encloses the muzzle at
// z 0.6. The bullet is therefore born inside a collider and has to leave it unspent.
TEST_F(WeaponShotTest, ABulletFiredFromInsideItsShootersCollidersPassesThemWithoutEffect) {
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", shooter);
  // The shooter's own torso around the gun.
  A_HitCollissions* ownTorso = Limb(shooter, "ColliderTorso", {0, 1.2f, 0}, {1, 1, 3});
  Body enemy = Robot("Enemy", {0, 0, 20});
  Vector3 aim = enemy.torso->transform().position();
  FireOnce(w, aim);

  EXPECT_EQ(ownTorso->lifeValue, 500);
  EXPECT_EQ(enemy.torso->lifeValue, 500 - w.bulletDamage);
  EXPECT_EQ(Plays("Bullet_Hit"), 1);  // only the enemy's hit sounds
}

// Here the arm stands at z 3, ahead of the muzzle, so the bullet meets it from outside. There is
// no enemy in the scene, so a hit sound or noise tag could come from nothing but the shooter's own
// arm.
TEST_F(WeaponShotTest, ABulletIgnoresContactsWithAnythingUnderItsShooter) {
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", shooter);
  A_HitCollissions* ownArm = Limb(shooter, "ColliderArmL", {0, 1.2f, 3}, {1, 1, 0.5f});
  FireOnce(w, {0, 1.2f, 20});

  EXPECT_EQ(ownArm->lifeValue, 500);
  EXPECT_EQ(Plays("Bullet_Hit"), 0);
  EXPECT_EQ(GameObject::Find("NoiseTagBulletHit"), nullptr);
}

TEST_F(WeaponShotTest, AWallStopsTheBulletButStillSoundsAndTagsTheHit) {
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", shooter);
  GameObject& wall = engine.CreateObject("Wall");
  wall.transform().setPosition({0, 1.2f, 10});
  // Half of the 0.5 depth puts the near face at z 9.75, between the gun and the enemy at z 20. The
  // wall has no life to lower, yet the hit must be heard and tagged.
  wall.AddComponent<BoxCollider>()->setSize({4, 4, 0.5f});
  Body enemy = Robot("Enemy", {0, 0, 20});
  Vector3 aim = enemy.torso->transform().position();
  FireOnce(w, aim);

  EXPECT_EQ(enemy.torso->lifeValue, 500);
  EXPECT_EQ(Plays("Bullet_Hit"), 1);
  EXPECT_NE(GameObject::Find("NoiseTagBulletHit"), nullptr);
}

// A copy of the bundled assets with a special effect template added.
class SpecialBulletTest : public WeaponShotTest {
 protected:
  // The assets path is switched before the base SetUp runs, so whatever that loads already comes
  // from the copy with the extra template.
  void SetUp() override {
    namespace fs = std::filesystem;
    saved = Application::assetsPath();
    // The process id keeps test processes running side by side out of each other's directories; a
    // leftover with the same name is removed before copying.
    dir = fs::temp_directory_path() / ("hc-weapons-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(saved, dir, fs::copy_options::recursive);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything can read it.
    std::ofstream(dir / "templates" / "TestEffect.json")
        << R"({"name": "TestEffect", "components": [{"type": "TravelRecorder"}]})";
    Application::setAssetsPath(dir.string());
    WeaponShotTest::SetUp();
  }
  void TearDown() override {
    // The reverse of SetUp: the base is torn down while its assets still exist, then the old path
    // returns, and the directory goes last.
    WeaponShotTest::TearDown();
    Application::setAssetsPath(saved);
    std::filesystem::remove_all(dir);
  }
  std::string saved;
  std::filesystem::path dir;
};

TEST_F(SpecialBulletTest, TheEffectSpawnsAtTheHitAndIsToldTheDistanceFromTheMuzzle) {
  GameObject& shooter = Holder("Shooter", {0, 0, 0});
  WeaponType& w = Weapon("W_Rifle_AR556", shooter);
  GameObject& wall = engine.CreateObject("Wall");
  // The near face lies at 20.85 - 0.25 = 20.6, which is 20 from the muzzle at z 0.6. Measuring
  // from the shooter's origin would give 20.6 and fail the 0.01 tolerance.
  wall.transform().setPosition({0, 1.2f, 20.85f});
  wall.AddComponent<BoxCollider>()->setSize({4, 4, 0.5f});
  w.transform().LookAt({0, 1.2f, 30});
  engine.RunFrames(1);
  // FireOnce is not used because the effect name has to be set on the bullet after it is spawned
  // and before a frame lets it fly.
  ASSERT_TRUE(w.ShootGun({0, 1.2f, 30}));
  GameObject* bullet = GameObject::Find("Bullet_Rifle");
  ASSERT_NE(bullet, nullptr);
  bullet->GetComponent<game::GeneralBullet>()->spBulletEffectParticle = "TestEffect";
  engine.RunFrames(30);

  GameObject* effect = GameObject::Find("TestEffect");
  ASSERT_NE(effect, nullptr);
  // Muzzle at z 0.6, wall face at z 20.6.
  EXPECT_NEAR(effect->transform().position().z, 20.6f, 0.01f);
  EXPECT_NEAR(effect->GetComponent<TravelRecorder>()->bulletTravelDistance, 20, 0.01f);
}

}  // namespace
}  // namespace weapons_test
