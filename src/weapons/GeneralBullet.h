// GeneralBullet: one shot, a particle emitter made at the muzzle. Where its
// particles hit, it hands its damage to the hit parts, plays the hit sound,
// places the bullet-hit noise tag and spawns the special effect.
#pragma once
#include <string>
#include <vector>
#include "enemies/AI_SensingAbility.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEmitter.h"
#include "state/GameVocabulary.h"

namespace game {

class GeneralBullet : public platform::Component {
  HC_COMPONENT(GeneralBullet, platform::Component)

  platform::Ref<platform::ParticleEmitter> particleEffect;
  std::vector<platform::ParticleCollisionEvent> collisionEvents;
  std::string _bulletSoundTag;  // bullet-hit noise tag template, from the shooter
  std::string _shooterTag = tag::Untagged;
  int bulletDamage = 1;
  std::string bulletHitSound;
  std::string spBulletEffectParticle;  // special effect template, empty for plain bullets
  float bulletHitSoundTagRadius = 10;
  float bulletHitSoundTagExpireSec = 10;
  AI_SensingAbility::SoundAlert bulletHitAlertType = AI_SensingAbility::SoundAlert::HeavySound;
  bool isPlasma = false;
  bool multiHit = false;
  std::vector<platform::Ref<platform::ParticleEmitter>> particlesToStop;
  bool hitOnceTrigger = false;
  platform::Ref<platform::Transform> muzzleTransform;
  platform::Ref<platform::Transform> weaponUser;

  void Awake() override;
  void LateUpdate() override;
  void OnParticleCollision(platform::GameObject& other) override;
  void Fields(platform::FieldVisitor& v) override;

  void SetWeaponUser(const std::string& bulletSoundTag, platform::Transform* shooter);
  void SetMuzzlePosition(platform::Transform* muzzle) { muzzleTransform = muzzle; }
  void StopOtherParticles();
  void ShowBulletEffects(platform::Vector3 point);
};

}  // namespace game
