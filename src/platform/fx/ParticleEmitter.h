// ParticleEmitter: emits point particles by rate and bursts into a cone (in world
// space unless set to local), moves them with gravity and, when collisions are
// on, sweeps each particle's step against physics colliders. Hits are reported once per hit object per frame
// through OnParticleCollision, with the details in GetCollisionEvents.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {

class Collider;

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 1;
  void Fields(FieldVisitor& v);
};

struct ParticleCollisionEvent {
  Vector3 intersection;
  Vector3 normal;
  Vector3 velocity;  // of the particle when it hit
  Ref<Collider> collider;
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
};

class ParticleEmitter : public Component {
  HC_COMPONENT(ParticleEmitter, Component)

  // Authored settings.
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  float gravityModifier = 0;
  int maxParticles = 1000;
  float emissionRate = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  float shapeAngle = 25;   // cone half-angle, degrees
  float shapeRadius = 0;   // emission disc radius
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
  ParticleStopAction stopAction = ParticleStopAction::None;
  bool collisionEnabled = false;
  int collidesWith = -1;        // layer mask
  bool killOnCollision = true;  // otherwise the particle bounces
  float bounce = 0.5f;          // speed kept on a bounce
  bool sendCollisionMessages = true;
  bool lightsEnabled = false;   // state only

  // Playback. Child emitters follow unless withChildren is false.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);  // emission stops; live particles go on
  void Clear(bool withChildren = true);
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  bool isStopped() const { return !playing_ && particles_.empty(); }
  float time() const { return cycleTime_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  std::vector<Particle>& particles() { return particles_; }  // live particles, editable
  // World position of a live particle.
  Vector3 particleWorldPosition(int index) const;

  // This frame's collisions with `other`; returns how many were written to `out`.
  int GetCollisionEvents(GameObject& other, std::vector<ParticleCollisionEvent>& out) const;

  // One simulation step (the particle module calls it each frame).
  void Simulate(float dt);
  // Calls OnParticleCollision for this frame's hit objects, in first-hit order.
  void SendCollisionMessages();

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

 private:
  void emitAt(float backTime);
  void stepParticles(float dt);
  void finishIfDone();

  struct HitObject {
    Ref<GameObject> object;
    std::vector<ParticleCollisionEvent> events;
  };
  std::vector<Particle> particles_;
  std::vector<HitObject> hits_;
  bool playing_ = false;
  bool emitting_ = false;
  float elapsed_ = 0;    // since Play, including the delay
  float cycleTime_ = 0;  // within the current cycle
  float rateCarry_ = 0;
};

}  // namespace platform
