// Particle emitters: emission and playback, motion in world and local space, and
// swept collisions with their calls and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/physics/Collider.h"
#include "support/EngineTest.h"

namespace platform::testing {

// Records each collision call with its frame, the name of the object hit and the events. It reads
// them from the emitter on its own object, so it must sit beside a ParticleEmitter.
class ParticleHitRecorder : public Component {
  HC_COMPONENT(ParticleHitRecorder, Component)
  struct Hit {
    int frame;
    std::string object;
    std::vector<ParticleCollisionEvent> events;
  };
  std::vector<Hit> hits;
  void OnParticleCollision(GameObject& other) override {
    Hit h{Time::frameCount(), other.name(), {}};
    GetComponent<ParticleEmitter>()->GetCollisionEvents(other, h.events);
    hits.push_back(h);
  }
};
HC_REGISTER_COMPONENT(ParticleHitRecorder)

namespace {

class ParticleEmitterTest : public testsupport::EngineTest {
 protected:
  // A fixed seed before each test makes random draws repeat from run to run.
  void SetUp() override { Random::InitState(7); }
  // The position is the centre of the box: a size of 2 at z = 20 puts the near face at z = 19.
  BoxCollider& Box(const std::string& name, Vector3 pos, Vector3 size) {
    GameObject& go = engine.CreateObject(name);
    go.transform().setPosition(pos);
    auto* b = go.AddComponent<BoxCollider>();
    b->setSize(size);
    return *b;
  }
  // A bullet: one particle straight along +z at 100 m/s, colliding.
  ParticleEmitter& Bullet(Vector3 pos, int count = 1) {
    GameObject& go = engine.CreateObject("Bullet");
    go.transform().setPosition(pos);
    // Holds back Awake until all fields are set and the recorder is attached; otherwise the
    // emitter would wake with its default settings.
    engine.setAwakeSuspended(true);
    auto* e = go.AddComponent<ParticleEmitter>();
    e->looping = false;
    e->duration = 1;
    e->emissionRate = 0;
    // With the rate at zero, this burst at time 0 is the only source of particles.
    e->bursts = {{0, count}};
    e->startSpeed = 100;
    // At 100 m/s a lifetime of 2 s reaches 200 m, so a bullet can't expire before the targets used
    // here.
    e->startLifetime = 2;
    e->shapeAngle = 0;
    e->simulationSpace = ParticleSimulationSpace::World;
    e->collisionEnabled = true;
    recorder = go.AddComponent<ParticleHitRecorder>();
    engine.setAwakeSuspended(false);
    engine.AwakeObject(go);
    return *e;
  }
  Engine engine;
  // Null until Bullet() sets it; a second call would point it at the newer bullet.
  ParticleHitRecorder* recorder = nullptr;
};

TEST_F(ParticleEmitterTest, BulletFiredAtABoxFromTwentyMetresHitsIt) {
  BoxCollider& target = Box("Target", {0, 0, 20}, {2, 2, 2});
  ParticleEmitter& e = Bullet({0, 0, 0});
  engine.RunFrames(30);
  ASSERT_EQ(recorder->hits.size(), 1u);
  const auto& h = recorder->hits[0];
  EXPECT_EQ(h.object, "Target");
  ASSERT_EQ(h.events.size(), 1u);
  EXPECT_NEAR(h.events[0].intersection.z, 19.0f, 1e-3f);
  EXPECT_NEAR(h.events[0].normal.z, -1.0f, 1e-3f);
  // The event carries the speed at impact, although the particle itself is gone by then.
  EXPECT_NEAR(h.events[0].velocity.z, 100.0f, 1e-3f);
  EXPECT_EQ(h.events[0].collider.get(), &target);
  // 19 m takes 0.19 s, or 11.4 frame steps, so the twelfth step is the one that crosses the face.
  EXPECT_EQ(h.frame, 12);  // 19 m at 100 m/s is frame 12 at 60 frames per second
  EXPECT_EQ(e.particleCount(), 0);  // it died on the hit
  EXPECT_FALSE(e.isStopped());     // until its one-second duration is over
  // 70 frames in all, about 1.17 s, which is past the one-second duration.
  engine.RunFrames(40);
  EXPECT_TRUE(e.isStopped());
}

TEST_F(ParticleEmitterTest, ParticleStartingInsideItsShootersColliderPassesOutOfIt) {
  // This box spans z from -0.5 to 0.5 and the bullet starts at its centre, so the first step
  // leaves through the far side. That exit must not count as a hit.
  Box("Shooter", {0, 0, 0}, {1, 2, 1});
  Box("Target", {0, 0, 20}, {2, 2, 2});
  Bullet({0, 0, 0});
  engine.RunFrames(30);
  ASSERT_EQ(recorder->hits.size(), 1u);
  EXPECT_EQ(recorder->hits[0].object, "Target");
}

TEST_F(ParticleEmitterTest, OneCallPerHitObjectPerFrameInFirstHitOrder) {
  // The front face is at 5 - 0.25 = 4.75 m. Two frames cover 3.33 m and the third reaches 5 m.
  Box("Near", {0, 0, 5}, {4, 4, 0.5f});
  Box("Far", {4, 0, 6}, {2, 4, 0.5f});
  ParticleEmitter& e = Bullet({0, 0, 0}, 3);
  e.shapeRadius = 0;
  engine.RunFrames(2);  // all three fly 1.67 m per frame ...
  EXPECT_TRUE(recorder->hits.empty());
  engine.Frame();  // ... and all hit the near wall in the third
  ASSERT_EQ(recorder->hits.size(), 1u);
  // Three particles on one object in one frame give a single call with three events.
  EXPECT_EQ(recorder->hits[0].events.size(), 3u);

  // Two particles: one towards each wall, hitting in the same frame.
  GameObject& gun = engine.CreateObject("Gun");
  auto* g = gun.AddComponent<ParticleEmitter>();
  g->emissionRate = 0;
  g->collisionEnabled = true;
  g->simulationSpace = ParticleSimulationSpace::World;
  g->startSpeed = 0;
  // This emitter woke with its defaults as soon as it was added, so anything it may hold is
  // dropped before the two test particles are emitted.
  g->Clear();
  auto* rec = gun.AddComponent<ParticleHitRecorder>();
  g->Emit(2);
  ASSERT_EQ(g->particleCount(), 2);
  // Aim them by hand: the far one first in the list.
  g->particles()[0].velocity = {300, 0, 400};
  // The first particle passes z = 4.75 at x = 3.56, clear of the near wall's edge at x = 2, and
  // meets the far wall at z = 5.75, x = 4.31. This one reaches the near wall sooner within the
  // frame, yet Far is reported first: calls follow the particle list, not the time of impact.
  g->particles()[1].velocity = {0, 0, 400};
  engine.Frame();
  ASSERT_EQ(rec->hits.size(), 2u);
  EXPECT_EQ(rec->hits[0].object, "Far");
  EXPECT_EQ(rec->hits[1].object, "Near");
}

TEST_F(ParticleEmitterTest, StopClearDelayAndStopAction) {
  GameObject& go = engine.CreateObject("Smoke");
  engine.setAwakeSuspended(true);
  auto* e = go.AddComponent<ParticleEmitter>();
  e->emissionRate = 30;
  e->startLifetime = 1;
  e->startDelay = 0.5f;
  e->stopAction = ParticleStopAction::Destroy;
  engine.setAwakeSuspended(false);
  engine.AwakeObject(go);
  // Turns false once the object is destroyed, so it can be tested when the raw pointer no longer
  // may be used.
  Ref<GameObject> ref(go);
  // Still within the 0.5 s delay: the emitter counts as playing but emits nothing yet.
  engine.RunSeconds(0.4f);
  EXPECT_TRUE(e->isPlaying());
  EXPECT_FALSE(e->isEmitting());
  EXPECT_EQ(e->particleCount(), 0);
  engine.RunSeconds(1.1f);  // one second of emission at 30 per second, lifetime 1
  EXPECT_NEAR(e->particleCount(), 30, 2);
  e->Stop();
  EXPECT_FALSE(e->isEmitting());
  // Half a second after the stop, the older half of the 30 or so particles has reached its
  // lifetime, leaving about 15.
  engine.RunSeconds(0.5f);
  EXPECT_GT(e->particleCount(), 5);  // live ones go on
  EXPECT_LT(e->particleCount(), 25);
  e->Clear();
  EXPECT_EQ(e->particleCount(), 0);
  // Clear() empties the list at once, but the stop action is carried out during a frame.
  engine.Frame();
  EXPECT_FALSE(ref);  // the last particle gone: the object destroys itself
}

TEST_F(ParticleEmitterTest, LocalParticlesRideWithTheEmitterAndWorldOnesStay) {
  for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
    GameObject& go = engine.CreateObject("E");
    auto* e = go.AddComponent<ParticleEmitter>();
    e->emissionRate = 0;
    e->startSpeed = 0;
    e->gravityModifier = 1;
    e->simulationSpace = space;
    e->Emit(1);
    engine.RunSeconds(1);
    // Moved after the fall and read back with no frame in between, so only the simulation space
    // decides whether x follows the emitter.
    go.transform().setPosition({10, 0, 0});
    Vector3 p = e->particleWorldPosition(0);
    // Free fall for 1 s is 0.5 * 9.81 = 4.905 m. Stepping once per frame can be off by about 9.81
    // / 120 = 0.08 m, hence the tolerance.
    EXPECT_NEAR(p.y, -0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(p.x, space == ParticleSimulationSpace::Local ? 10.0f : 0.0f, 1e-4f);
    Destroy(go);
    engine.Frame();
  }
}

TEST_F(ParticleEmitterTest, BouncingParticleSurvivesTheHit) {
  // The near face is at 3 - 0.5 = 2.5 m, and 30 m/s moves 0.5 m per frame.
  Box("Wall", {0, 0, 3}, {4, 4, 1});
  ParticleEmitter& e = Bullet({0, 0, 0});
  e.killOnCollision = false;
  e.bounce = 0.5f;
  e.startSpeed = 30;
  engine.RunFrames(10);  // the wall face lies exactly at the end of the fifth frame's step
  // Ten frames leave room for the hit to fall on either side of that boundary, but it must be
  // reported just once.
  ASSERT_EQ(recorder->hits.size(), 1u);
  ASSERT_EQ(e.particleCount(), 1);
  // The speed is turned round and scaled by the bounce: 30 * 0.5 = 15, now towards the shooter.
  EXPECT_NEAR(e.particles()[0].velocity.z, -15.0f, 1e-3f);
  EXPECT_LT(e.particles()[0].position.z, 2.5f);
}

TEST_F(ParticleEmitterTest, ChildEmittersPlayAndStopWithTheirParent) {
  GameObject& root = engine.CreateObject("Shot");
  engine.setAwakeSuspended(true);
  auto* parent = root.AddComponent<ParticleEmitter>();
  GameObject& trail = engine.CreateObject("Trail", &root.transform());
  auto* child = trail.AddComponent<ParticleEmitter>();
  // With neither playing on its own, only the parent's Play() can start the child.
  parent->playOnAwake = child->playOnAwake = false;
  engine.setAwakeSuspended(false);
  engine.AwakeObject(root);
  EXPECT_FALSE(child->isPlaying());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  engine.RunSeconds(0.5f);
  EXPECT_GT(child->particleCount(), 0);
  parent->Stop();
  EXPECT_FALSE(child->isEmitting());
  parent->Clear();
  EXPECT_EQ(child->particleCount(), 0);
  // Stopped means no emission and no live particles; the frame lets the child notice both.
  engine.Frame();
  EXPECT_TRUE(child->isStopped());
}

TEST(LineRendererTest, KeepsPointsAndIgnoresIndicesOutOfRange) {
  Engine engine;
  auto* line = engine.CreateObject("Laser").AddComponent<LineRenderer>();
  line->setPositionCount(2);
  line->SetPosition(1, {0, 0, 5});
  // Index 7 is beyond the two points. The write is dropped and does not grow the line, and reading
  // index -1 below gives zero.
  line->SetPosition(7, {1, 1, 1});
  EXPECT_EQ(line->GetPosition(1), (Vector3{0, 0, 5}));
  EXPECT_EQ(line->GetPosition(-1), Vector3::zero());
  // Replaces the whole list and the count with it, from two points to three.
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(line->positionCount(), 3);
  line->setEnabled(false);
  EXPECT_FALSE(line->enabled());
}

}  // namespace
}  // namespace platform::testing
