/*
 * Foot effects and ability bursts take two separate paths here. The dust and rock emitters are
 * references that live on: each request goes through playAt, which moves the emitter, sets its
 * rate and plays it again. Bursts are templates held by name: an ability method picks the on or
 * off template, partOf finds the head or torso on the same object, and burstAt instantiates one at
 * that part, or does nothing when the part or the template name is missing. Foot sparks are also
 * instantiated, but at a point on the ground ahead of the object. The second component is a plain
 * switch for one emitter.
 */
#include "player/particles/PlayerParticleEffects.h"

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(PlayerParticleEffects)
HC_REGISTER_COMPONENT(ZK_PlayerParticles)

namespace {
// The position is local and x and y are written as zero, so an emitter keeps no sideways or
// vertical offset of its own; only z, along its parent's forward axis, varies by caller.
void playAt(ParticleEmitter* emitter, float rate, float z) {
  if (!emitter) return;
  emitter->transform().setLocalPosition({0, 0, z});
  emitter->emissionRate = rate;
  emitter->Play();
}
}  // namespace

void PlayerParticleEffects::Register(TypeBuilder<PlayerParticleEffects>& t) {
  t.handler("PlayStealthCamoEffect", &PlayerParticleEffects::PlayStealthCamoEffect);
  t.handler("PlayXrayEffect", &PlayerParticleEffects::PlayXrayEffect);
  t.handler("PlayNightVisionEffect", &PlayerParticleEffects::PlayNightVisionEffect);
  t.handler("PlayTimeDilationEffect", &PlayerParticleEffects::PlayTimeDilationEffect);
  t.handler("PlayPlasmaShieldEffect", &PlayerParticleEffects::PlayPlasmaShieldEffect);
  t.handler("PlayTimeDilationEffectDelay", &PlayerParticleEffects::PlayTimeDilationEffectDelay);
}

void PlayerParticleEffects::Fields(FieldVisitor& v) {
  v("footSandDustEffect", footSandDustEffect);
  v("footSandRocksEffect", footSandRocksEffect);
  v("footElectricEffect", footElectricEffect);
  v("stealthCamoOnEffect", stealthCamoOnEffect);
  v("stealthCamoOffEffect", stealthCamoOffEffect);
  v("headAbilityOnEffect", headAbilityOnEffect);
  v("headAbilityOffEffect", headAbilityOffEffect);
  v("boosterGroundDust", boosterGroundDust);
  v("energyAbsorptionEffect", energyAbsorptionEffect);
  v("torsoTransferEffect", torsoTransferEffect);
  v("plasmaBoosterEffect", plasmaBoosterEffect);
}

void PlayerParticleEffects::PlayFootDustEffect(float emissionRate, float zPosition) {
  playAt(footSandDustEffect.get(), emissionRate, zPosition);
}

void PlayerParticleEffects::PlayFootRocksEffect(float emissionRate, float zPosition) {
  playAt(footSandRocksEffect.get(), emissionRate, zPosition);
}

void PlayerParticleEffects::PlayFootNoEffect(float, float) {}

void PlayerParticleEffects::PlayFootElectricEffect(float zPosition) {
  // The comparison is strict: at a time scale of exactly 0.5 no sparks come, at 0.49 they do.
  if (!(Time::timeScale() < kSparkTimeScale) || footElectricEffect.empty()) return;
  // The offset follows the object's facing in world space, so 0.8 puts the sparks 0.8 ahead of the
  // feet whichever way the player turns.
  Vector3 at = transform().position() + transform().forward() * zPosition;
  InstantiateTemplate(footElectricEffect, at, transform().rotation());
}

void PlayerParticleEffects::StopAllFootParticles() {
  if (footSandRocksEffect) footSandRocksEffect->Stop();
  if (footSandDustEffect) footSandDustEffect->Stop();
}

void PlayerParticleEffects::burstAt(const std::string& templateName, Transform* part, float yOffset) {
  if (!part || templateName.empty()) return;
  // The offset is added in world space, so a yOffset of -0.2 means 0.2 below the part however the
  // body leans.
  InstantiateTemplate(templateName, part->position() + Vector3{0, yOffset, 0}, Quaternion::identity(), part);
}

namespace {
// Null stands for both a missing damage system and a missing collider; burstAt accepts it, so
// callers need no check.
Transform* partOf(const Component& c, bool head) {
  auto* body = c.GetComponent<HumanoidDamageSys>();
  if (!body) return nullptr;
  A_HitCollissions* part = head ? body->colliderHead.get() : body->colliderTorso.get();
  return part ? &part->transform() : nullptr;
}
}  // namespace

void PlayerParticleEffects::PlayStealthCamoEffect(bool isOn) {
  burstAt(isOn ? stealthCamoOnEffect : stealthCamoOffEffect, partOf(*this, false), -0.2f);
}

void PlayerParticleEffects::PlayXrayEffect(bool isOn) {
  burstAt(isOn ? headAbilityOnEffect : headAbilityOffEffect, partOf(*this, true), 0);
}

void PlayerParticleEffects::PlayNightVisionEffect(bool isOn) { PlayXrayEffect(isOn); }

// Uses the same template as the foot sparks, but at the torso and without the time scale test.
void PlayerParticleEffects::PlayTimeDilationEffect() { burstAt(footElectricEffect, partOf(*this, false), 0); }

void PlayerParticleEffects::PlayPlasmaShieldEffect() { PlayTimeDilationEffect(); }

void PlayerParticleEffects::PlayTimeDilationEffectDelay(float delay) {
  // The tween serves only as a timer: its value is never read, and it ignores the time scale so
  // that slowed time does not stretch the delay. The captured reference is tested because the
  // component may be gone when it completes.
  Tween::Value(gameObject(), 0, 1, delay)
      .setIgnoreTimeScale(true)
      .setOnComplete([self = Ref<PlayerParticleEffects>(this)] {
        if (self) self->PlayTimeDilationEffect();
      });
}

// ---- run dust ----

void ZK_PlayerParticles::Fields(FieldVisitor& v) { v("runDust", runDust); }

void ZK_PlayerParticles::PlayDustEffect(float startDelay) {
  if (!runDust) return;
  runDust->startDelay = startDelay;
  runDust->Play();
}

void ZK_PlayerParticles::StopDustEffect() {
  if (runDust && runDust->isPlaying()) runDust->Stop();
}

}  // namespace game
