// The particle module's frame step.
#include "platform/fx/ParticleSimulator.h"

#include <algorithm>
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleEmitter.h"

namespace platform {

HC_REGISTER_MODULE(ParticleSimulator, Particles)

ParticleSimulator& ParticleSimulator::current() { return *Engine::current().module<ParticleSimulator>(); }

// The search keeps one entry per emitter, so one that is added twice is still stepped once a
// frame, at its first place in the order.
void ParticleSimulator::add(ParticleEmitter& e) {
  if (std::find(emitters_.begin(), emitters_.end(), &e) == emitters_.end()) emitters_.emplace_back(&e);
}

void ParticleSimulator::remove(ParticleEmitter& e) {
  emitters_.erase(std::remove(emitters_.begin(), emitters_.end(), &e), emitters_.end());
}

void ParticleSimulator::onAnimate() {
  // Refs that have gone null are dropped here, before the copy is taken and walked.
  emitters_.erase(std::remove(emitters_.begin(), emitters_.end(), nullptr), emitters_.end());
  const float dt = Time::deltaTime();
  // Emitters enabled during this pass wait for the next frame.
  std::vector<Ref<ParticleEmitter>> now = emitters_;
  for (const Ref<ParticleEmitter>& e : now) {
    if (!e || !e->isActiveAndEnabled()) continue;
    e->Simulate(dt);
    // The ref is tested again because the step itself may have ended with the emitter gone.
    if (e) e->SendCollisionMessages();
  }
}

}  // namespace platform
