// Particle emission, motion and swept collisions.
#include "platform/fx/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSimulator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace platform {

HC_REGISTER_COMPONENT(ParticleEmitter)

namespace {
constexpr float kSweepSlack = 1e-3f;  // metres
}

void ParticleBurst::Fields(FieldVisitor& v) {
  v("time", time);
  v("count", count);
}

void ParticleEmitter::OnEnable() {
  ParticleSimulator::current().add(*this);
  // Runs at every enable, not just the first.
  if (playOnAwake) Play(false);
}

void ParticleEmitter::OnDisable() {
  ParticleSimulator::current().remove(*this);
  // Drops all playback state, so enabling again starts from an empty emitter. The stop action is
  // not run.
  playing_ = emitting_ = false;
  particles_.clear();
  hits_.clear();
}

void ParticleEmitter::Play(bool withChildren) {
  if (withChildren) {
    for (ParticleEmitter* e : GetComponentsInChildren<ParticleEmitter>()) e->Play(false);
    return;
  }
  // Playing again while emitting does not restart the cycle. After Stop it does, and particles
  // still in flight are kept.
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  elapsed_ = cycleTime_ = rateCarry_ = 0;
}

void ParticleEmitter::Stop(bool withChildren) {
  if (withChildren) {
    for (ParticleEmitter* e : GetComponentsInChildren<ParticleEmitter>(true)) e->Stop(false);
    return;
  }
  // playing_ stays true so the remaining particles can fly out; finishIfDone clears it once they
  // are gone.
  emitting_ = false;
}

void ParticleEmitter::Clear(bool withChildren) {
  if (withChildren) {
    for (ParticleEmitter* e : GetComponentsInChildren<ParticleEmitter>(true)) e->Clear(false);
    return;
  }
  particles_.clear();
}

bool ParticleEmitter::isEmitting() const { return playing_ && emitting_ && elapsed_ >= startDelay; }

void ParticleEmitter::Emit(int count) {
  // Needs no Play: the particles start at age 0 and fly the whole of the next step, still limited
  // by maxParticles.
  for (int i = 0; i < count; ++i) emitAt(0);
}

Vector3 ParticleEmitter::particleWorldPosition(int index) const {
  const Vector3 p = particles_.at(static_cast<size_t>(index)).position;
  return simulationSpace == ParticleSimulationSpace::World ? p : transform().TransformPoint(p);
}

// A new particle on the emission disc, heading into the cone; it has already
// flown for `backTime` of this step.
void ParticleEmitter::emitAt(float backTime) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Vector2 disc = Random::insideUnitCircle() * shapeRadius;
  float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
  // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's cap. At 60
  // degrees cosMax is 0.5, so a random value of 0.5 gives 0.75.
  float cosT = 1 - Random::value() * (1 - cosMax);
  // Rounding could push the difference just below zero, which would make the root NaN.
  float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
  float phi = Random::value() * 2 * Mathf::PI;
  Vector3 dir{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
  Particle p;
  p.position = {disc.x, disc.y, 0};
  p.velocity = dir * startSpeed;
  p.lifetime = startLifetime;
  p.size = startSize;
  // Converted once at birth, so world-space particles do not follow the emitter when it moves
  // later.
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(p.position);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  p.age = -backTime;  // the step below moves it for backTime only
  particles_.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
  // Hits last only until the next call, so collision messages and event queries must come between
  // two steps.
  hits_.clear();
  if (dt <= 0) return;
  if (playing_ && emitting_) {
    elapsed_ += dt;
    // The part of this step that lies after the start delay.
    float active = std::min(dt, elapsed_ - startDelay);
    // With a start delay of 1, 0.9 elapsed and a step of 0.3, only 0.2 of the step emits.
    if (active > 0) {
      float from = cycleTime_;
      float to = from + active;
      // The floor keeps a zero duration from looping forever, since each round must take something
      // off `to`.
      float cycle = std::max(1e-4f, duration);
      // Each round covers one cycle's share of the step. With a looping duration of 1, a cycle
      // time of 0.9 and 0.3 to emit, the first round covers 0.9 to 1.0 and the second 0 to 0.2.
      while (true) {
        float end = std::min(to, cycle);
        // The window includes its start but not its end, so a burst at 0 fires once per cycle and
        // none fires twice. In the example above, a burst at 0.95 has already flown 0.25.
        for (const ParticleBurst& b : bursts)
          if (b.time >= from && b.time < end)
            for (int i = 0; i < b.count; ++i) emitAt(std::max(0.0f, to - b.time));
        // Fractions carry over between steps: a rate of 10 over 0.25 adds 2.5, which emits two
        // particles and keeps 0.5.
        rateCarry_ += emissionRate * (end - from);
        while (rateCarry_ >= 1) {
          rateCarry_ -= 1;
          // Picks a random moment in the window, plus the time of this step that follows the
          // window.
          emitAt(Random::value() * (end - from) + (to - end));
        }
        if (to < cycle) {
          cycleTime_ = to;
          break;
        }
        if (!looping) {
          cycleTime_ = cycle;
          emitting_ = false;
          break;
        }
        from = 0;
        to -= cycle;
      }
    }
  }
  // Runs even when nothing is emitting, so particles left after Stop or made by Emit keep moving.
  stepParticles(dt);
  finishIfDone();
}

void ParticleEmitter::stepParticles(float dt) {
  const bool world = simulationSpace == ParticleSimulationSpace::World;
  Vector3 g = Physics::gravity() * gravityModifier;
  // Local particles store local velocities, so gravity is turned into the emitter's axes.
  if (!world) g = transform().InverseTransformDirection(g);
  // Survivors are packed to the front in order; `kept` never passes `i`, so no unread particle is
  // overwritten.
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    // Particles emitted during this step fly only for their share of it.
    float step = p.age < 0 ? std::min(dt, -p.age) : dt;  // emitted with a negative age
    // A particle born at age -0.1 in a step of 0.3 moves for 0.1 and ends at age 0.1.
    p.age = std::max(0.0f, p.age) + step;
    if (p.age > p.lifetime) continue;
    p.velocity += g * step;
    Vector3 next = p.position + p.velocity * step;
    bool alive = true;
    if (collisionEnabled) {
      Vector3 a = world ? p.position : transform().TransformPoint(p.position);
      Vector3 b = world ? next : transform().TransformPoint(next);
      RaycastHit hit;
      // A little past the end, so a surface exactly where a step ends is not skipped.
      float len = Vector3::Distance(a, b);
      if (len > 0 && Physics::Raycast(a, b - a, hit, len + kSweepSlack, collidesWith, QueryTriggerInteraction::Ignore)) {
        Vector3 worldVel = world ? p.velocity : transform().TransformDirection(p.velocity);
        GameObject* other = &hit.collider->gameObject();
        // Hits are grouped by object, so each object gets one message per step however many
        // particles struck it.
        auto it = std::find_if(hits_.begin(), hits_.end(), [other](const HitObject& h) { return h.object == other; });
        if (it == hits_.end()) it = hits_.insert(hits_.end(), HitObject{Ref<GameObject>(other), {}});
        it->events.push_back({hit.point, hit.normal, worldVel, hit.collider});
        if (killOnCollision) {
          alive = false;
        } else {
          // The bounce factor scales the whole reflected velocity: falling at (0, -4, 0) onto a
          // level floor with 0.5 gives (0, 2, 0).
          Vector3 v = Vector3::Reflect(worldVel, hit.normal) * bounce;
          // Lifted slightly off the surface so the next sweep does not start on it. The rest of
          // this step's travel is dropped.
          Vector3 at = hit.point + hit.normal * 1e-3f;
          next = world ? at : transform().InverseTransformPoint(at);
          p.velocity = world ? v : transform().InverseTransformDirection(v);
        }
      }
    }
    if (!alive) continue;
    p.position = next;
    particles_[kept++] = p;
  }
  particles_.resize(kept);
}

void ParticleEmitter::finishIfDone() {
  // Clearing playing_ below makes the stop action run once per play, after emission has ended and
  // the last particle is gone.
  if (!playing_ || emitting_ || !particles_.empty()) return;
  playing_ = false;
  if (stopAction == ParticleStopAction::Destroy) Destroy(gameObject());
  else if (stopAction == ParticleStopAction::Disable) gameObject().SetActive(false);
}

void ParticleEmitter::SendCollisionMessages() {
  if (!sendCollisionMessages) return;
  // Handlers may destroy objects or disable this emitter, which clears hits_. Both loops therefore
  // walk copied lists of Refs and check them again before each call.
  std::vector<Ref<GameObject>> order;
  for (const HitObject& h : hits_) order.push_back(h.object);
  for (const Ref<GameObject>& target : order) {
    if (!target || isDestroyed() || !gameObject().activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : gameObject().components()) comps.emplace_back(c.get());
    for (const Ref<Component>& c : comps)
      if (c && target && c->awoken()) c->OnParticleCollision(*target);
  }
}

int ParticleEmitter::GetCollisionEvents(GameObject& other, std::vector<ParticleCollisionEvent>& out) const {
  // An object that was not hit leaves the list empty and the result 0.
  out.clear();
  for (const HitObject& h : hits_)
    if (h.object == &other) out = h.events;
  return static_cast<int>(out.size());
}

void ParticleEmitter::Fields(FieldVisitor& v) {
  // Only settings are listed; particles, hits and playback time are not, so a clone does not
  // inherit them.
  v("duration", duration);
  v("looping", looping);
  v("playOnAwake", playOnAwake);
  v("startDelay", startDelay);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("gravityModifier", gravityModifier);
  v("maxParticles", maxParticles);
  v("emissionRate", emissionRate);
  v("bursts", bursts);
  v("shapeAngle", shapeAngle);
  v("shapeRadius", shapeRadius);
  v("simulationSpace", simulationSpace);
  v("stopAction", stopAction);
  v("collisionEnabled", collisionEnabled);
  v("collidesWith", collidesWith);
  v("killOnCollision", killOnCollision);
  v("bounce", bounce);
  v("sendCollisionMessages", sendCollisionMessages);
  v("lightsEnabled", lightsEnabled);
}

}  // namespace platform
