// The particle module: advances every enabled emitter once per frame, after the
// frame's updates and routines, by the scaled frame time. Emitters are stepped
// in the order they were enabled and each one's collision calls follow its own
// step, so hits come out the same way every run.
#pragma once
#include <vector>
#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

namespace platform {

class ParticleEmitter;

class ParticleSimulator : public EngineModule {
 public:
  void onAnimate() override;
  void add(ParticleEmitter& e);
  void remove(ParticleEmitter& e);
  static ParticleSimulator& current();

 private:
  std::vector<Ref<ParticleEmitter>> emitters_;
};

}  // namespace platform
