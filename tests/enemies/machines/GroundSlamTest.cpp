// The ground slam's shockwave: robots inside 0.8 of the radius fall, those
// beyond are pushed back one at a time; impulses by kind and distance; damage
// by distance bands; the wave hits only while it grows.
#include <algorithm>

#include "enemies/machines/GroundSlamHitEffect.h"
#include "enemies/machines/MachinesFixture.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"

namespace machines_test {
namespace {

// Releases slam waves beside robots and loose bodies and checks who falls, who is pushed, what
// impulse arrives and how much life is lost. Wave() creates the effect with its radius and damage
// levels, after which the sphere grows by itself as frames run, reaching near bodies before far
// ones. Two static helpers, ImpulseShare and BandDamage, are tested directly with numbers; the
// other tests read the result from the bodies after a wave.
class GroundSlamTest : public MachinesTest {
 protected:
  GroundSlamHitEffect& Wave(Vector3 at, std::vector<float> radii = {}, std::vector<int> damage = {}) {
    // The levels are assigned after the component exists, so waking is held back until they are in
    // place.
    engine->setAwakeSuspended(true);
    GroundSlamHitEffect& w = Effect<GroundSlamHitEffect>(at, 0);
    w.radiusLevels = std::move(radii);
    w.damageLevels = std::move(damage);
    engine->setAwakeSuspended(false);
    engine->AwakeObject(w.gameObject());
    return w;
  }
  static int TotalLost(const HumanoidDamageSys& b) {
    // Damage may land on any limb, so the loss is summed over all of a robot's colliders, skipping
    // those that are gone.
    int n = 0;
    for (auto& c : b.collidersList)
      if (c) n += c->maxLifeValue - c->lifeValue;
    return n;
  }
};

TEST_F(GroundSlamTest, ARobotInsideTheBandFallsAndOneBeyondIsPushedBack) {
  // With a full radius of 5, 3.9 m is 0.78 of it and 4.1 m is 0.82, just inside and just outside
  // the 0.8 band.
  HumanoidDamageSys& near = Robot("Near", {3.9f, 0, 0});
  HumanoidDamageSys& far = Robot("Far", {-4.1f, 0, 0});
  Wave({0, 0, 0}, {10}, {5});
  engine->RunSeconds(1);
  EXPECT_TRUE(Knocked(near)) << "d = 0.78";
  EXPECT_FALSE(Knocked(far)) << "d = 0.82";
  EXPECT_GT(TotalLost(near), 0);
  EXPECT_GT(TotalLost(far), 0) << "pushed back and still damaged";
}

TEST_F(GroundSlamTest, OneKnockBackAtATimeTheSecondBodyIsOnlyDamaged) {
  HumanoidDamageSys& first = Robot("First", {4.1f, 0, 0});
  HumanoidDamageSys& second = Robot("Second", {-4.4f, 0, 0});
  // Both robots get a mover, so the second standing still cannot be put down to lacking one.
  for (HumanoidDamageSys* b : {&first, &second}) {
    auto* mover = b->gameObject().AddComponent<CharacterMover>();
    mover->setCenter({0, 1, 0});
  }
  Vector3 firstAt = first.transform().position(), secondAt = second.transform().position();
  GroundSlamHitEffect& wave = Wave({0, 0, 0}, {10}, {5});
  // The first robot is nearer, so the wave reaches it first and its push is under way when the
  // second, at 4.4 m, is hit.
  engine->RunSeconds(0.45f);  // the wave reaches 4.1 m after about 0.35 s
  EXPECT_TRUE(wave.isMoveTarget);
  engine->RunSeconds(1);
  EXPECT_FALSE(wave.isMoveTarget);
  // The push runs along the wave's backward vector in the body's frame (both face +z).
  EXPECT_LT(first.transform().position().z - firstAt.z, -0.1f);
  EXPECT_NEAR(second.transform().position().z, secondAt.z, 0.01f);
  EXPECT_GT(TotalLost(second), 0);
  EXPECT_FALSE(Knocked(first));
  EXPECT_FALSE(Knocked(second));
}

TEST_F(GroundSlamTest, TheImpulseShareIsHalvedBeyondTheBandAndClamped) {
  struct Case {
    float distance, share;
  } cases[] = {{0, 1}, {1, 0.8f}, {2.5f, 0.5f}, {3.5f, 0.4f}, {4, 0.4f}, {4.1f, 0.2f}, {6, 0.2f}};
  // With radius 5 the share is 1 - d / 5, never below 0.4, and halved beyond 4 m. So 3.5 m gives
  // 0.3, raised to 0.4, while 4.1 m gives 0.4 halved to 0.2.
  for (auto& c : cases) EXPECT_NEAR(GroundSlamHitEffect::ImpulseShare(c.distance, 5), c.share, 1e-5f) << c.distance;
}

TEST_F(GroundSlamTest, EachKindOfBodyTakesItsOwnImpulseAndTheWalkerNone) {
  struct Kind {
    const char* name;
    bool hitCollider, objectType;
    int layer;
    float scale;
  } kinds[] = {
      {"prop", false, false, 0, 3},
      {"loose object", true, true, 16, 7},
      {"vehicle", true, false, 14, 5},
      {"walker", true, false, 20, 0},
  };
  for (auto& k : kinds) {
    SCOPED_TRACE(k.name);
    GameObject& body = engine->CreateObject(k.name);
    body.setLayer(k.layer);
    body.transform().setPosition({0, 20, 2});  // in the air, d = 0.4: share 0.6
    body.AddComponent<BoxCollider>();
    auto* rb = body.AddComponent<Rigidbody>();
    // With a mass of 2, an impulse not scaled by mass would give only half the expected speed.
    rb->setMass(2);
    // Kinematic keeps the body hanging at 20 m until the wave comes; the check below shows that
    // the wave frees those it throws.
    rb->setIsKinematic(true);
    if (k.hitCollider) body.AddComponent<A_HitCollissions>()->SetRootBodyObject(&body.transform());
    if (k.objectType) body.AddComponent<ObjectTypeScript>();
    engine->RunFrames(1);
    GroundSlamHitEffect& wave = Wave({0, 20, 0});
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
      engine->Frame();
      // Gravity slows the body as soon as it is thrown, so the highest upward speed is kept and
      // not the last one.
      peak = std::max(peak, rb->velocity().y);
    }
    float expected = 0.6f * k.scale;  // up component of (dir + up), per unit of mass
    if (k.scale > 0) {
      EXPECT_FALSE(rb->isKinematic());
    }
    // A prop is expected at 0.6 * 3 = 1.8, a loose object at 4.2 and a vehicle at 3. For the
    // walker the margin is 0.3 around zero.
    EXPECT_NEAR(peak, expected, 0.3f + expected * 0.1f);
    Destroy(body);
    Destroy(wave.gameObject());
    engine->RunFrames(1);
  }
}

TEST_F(GroundSlamTest, DamageComesByBandWithTheLastLevelBeyondAndNoneWithoutLevels) {
  struct Case {
    std::vector<float> radii;
    std::vector<int> damage;
    float r;
    int expected;
  } cases[] = {
      {{1.5f, 3}, {40, 20, 10}, 1, 40},  {{1.5f, 3}, {40, 20, 10}, 1.5f, 40},
      {{1.5f, 3}, {40, 20, 10}, 2, 20},  {{1.5f, 3}, {40, 20, 10}, 4, 10},
      {{1, 2, 3}, {5}, 2.5f, 5},         {{}, {9}, 3, 9},
      {{1.5f, 3}, {}, 1, 0},
  };
  // A distance equal to a limit belongs to the inner band, so 1.5 still costs 40. With three radii
  // but one level, 2.5 falls in the third band and takes the last level there is, 5.
  for (auto& c : cases)
    EXPECT_EQ(GroundSlamHitEffect::BandDamage(c.radii, c.damage, c.r), c.expected) << c.r;
}

TEST_F(GroundSlamTest, AWaveWithoutDamageLevelsStillThrowsAndHurtsNobody) {
  HumanoidDamageSys& near = Robot("Near", {2, 0, 0});
  Wave({0, 0, 0});
  engine->RunSeconds(1);
  EXPECT_TRUE(Knocked(near));
  EXPECT_EQ(TotalLost(near), 0);
}

TEST_F(GroundSlamTest, TheWaveGoesInertJustShortOfFullSizeAndHitsEachBodyOnce) {
  HumanoidDamageSys& bot = Robot("Bot", {1, 0, 0});
  GroundSlamHitEffect& wave = Wave({0, 0, 0}, {10}, {5});
  auto* sphere = wave.GetComponent<SphereCollider>();
  EXPECT_EQ(sphere->radius(), 0);
  // offAt stays negative until the collider goes off, which ends the loop; otherwise it gives up
  // after 120 frames and the assertion fails.
  float start = Time::time(), offAt = -1;
  for (int i = 0; i < 120 && offAt < 0; ++i) {
    engine->Frame();
    if (!sphere->enabled()) offAt = Time::time() - start;
  }
  ASSERT_GT(offAt, 0);
  EXPECT_GE(sphere->radius(), 4.8f);
  EXPECT_NEAR(offAt, 0.8f, 0.3f) << "about 0.8 s at 60 frames a second";
  // A robot has many limb colliders but is entered once, as one body, which keeps the wave from
  // hitting it again for each limb.
  ASSERT_EQ(wave.objectsInRadius.size(), 1u);
  int lost = TotalLost(bot);
  engine->RunSeconds(1);
  EXPECT_EQ(TotalLost(bot), lost);
}

}  // namespace
}  // namespace machines_test
