// PlayerParticleEffects: the player robot's particle effects. Dust and rock
// sprays at the feet when steps, landings and slides meet the ground (asked
// by the sound hub), sparks at the feet while time runs slowed, and the on
// and off bursts of the abilities (asked by the ability runtime).
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ParticleEmitter;
class Transform;
}  // namespace platform

namespace game {

class PlayerParticleEffects : public platform::Component {
  HC_COMPONENT(PlayerParticleEffects, platform::Component)

  // Sparks come only below this time scale.
  static constexpr float kSparkTimeScale = 0.5f;

  platform::Ref<platform::ParticleEmitter> footSandDustEffect;
  platform::Ref<platform::ParticleEmitter> footSandRocksEffect;
  // Templates, instantiated per burst.
  std::string footElectricEffect;
  std::string stealthCamoOnEffect, stealthCamoOffEffect;
  std::string headAbilityOnEffect, headAbilityOffEffect;
  // Held here for the ability runtime, which instantiates them itself.
  std::string boosterGroundDust, energyAbsorptionEffect, torsoTransferEffect, plasmaBoosterEffect;

  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<PlayerParticleEffects>& t);

  void PlayFootDustEffect(float emissionRate, float zPosition);
  void PlayFootRocksEffect(float emissionRate, float zPosition);
  void PlayFootNoEffect(float emissionRate, float zPosition);
  void PlayFootElectricEffect(float zPosition);
  void StopAllFootParticles();
  void PlayStealthCamoEffect(bool isOn);
  void PlayXrayEffect(bool isOn);
  void PlayNightVisionEffect(bool isOn);
  void PlayTimeDilationEffect();
  void PlayPlasmaShieldEffect();
  void PlayTimeDilationEffectDelay(float delay);

 private:
  void burstAt(const std::string& templateName, platform::Transform* part, float yOffset);
};

// The run dust of a clip-player body, driven by its step sounds.
class ZK_PlayerParticles : public platform::Component {
  HC_COMPONENT(ZK_PlayerParticles, platform::Component)

  platform::Ref<platform::ParticleEmitter> runDust;

  void Fields(platform::FieldVisitor& v) override;
  void PlayDustEffect(float startDelay);
  void StopDustEffect();
};

}  // namespace game
