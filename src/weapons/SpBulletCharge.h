// The slow charges: a burning (SpBulletCombust) or freezing (SpBulletFreeze)
// charge stands upright where it hit, grows over its delay, then spawns its
// end template and goes. The two differ only in their delay and end template.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class AudioSource;
class ParticleEmitter;
}  // namespace platform

namespace game {

class HumanoidDamageSys;

class SpBulletCharge : public platform::Component {
  HC_COMPONENT(SpBulletCharge, platform::Component)

  float updateTimer = 0;
  bool isTriggered = false;
  float remainingTime = 0;
  platform::Ref<HumanoidDamageSys> damageSys;  // not used
  platform::Ref<platform::ParticleEmitter> effectParticle;
  platform::Ref<platform::AudioSource> audioSource;
  bool isExpoding = false;  // the end has come
  float bulletTravelDistance = 0;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

  void SetBulletTravelDistance(float distance) { bulletTravelDistance = distance; }
  void ReadyToStop(float seconds);
  float GetRemainingTime() const { return remainingTime; }
  void ShowExplosionEffects(platform::Vector3 point);
  void DamagePerSecond() {}

  platform::Routine DestroyEffectDelay(float seconds);

 protected:
  virtual float& delay();
  virtual const std::string& endTemplate() const;
  template <class T>
  static void RegisterCharge(platform::TypeBuilder<T>& t);
};

class SpBulletCombust : public SpBulletCharge {
  HC_COMPONENT(SpBulletCombust, SpBulletCharge)

  float explosionDelay = 10;
  std::string spBullet_Explosion;

  static void Register(platform::TypeBuilder<SpBulletCombust>& t);
  void Fields(platform::FieldVisitor& v) override;

 protected:
  float& delay() override { return explosionDelay; }
  const std::string& endTemplate() const override { return spBullet_Explosion; }
};

class SpBulletFreeze : public SpBulletCharge {
  HC_COMPONENT(SpBulletFreeze, SpBulletCharge)

  float freezeDelay = 10;
  std::string spBullet_Freeze;

  static void Register(platform::TypeBuilder<SpBulletFreeze>& t);
  void Fields(platform::FieldVisitor& v) override;

 protected:
  float& delay() override { return freezeDelay; }
  const std::string& endTemplate() const override { return spBullet_Freeze; }
};

}  // namespace game
