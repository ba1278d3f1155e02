// GeneralBullet: hands damage per collision event, first contact only unless
// multi-hit, and never hurts the body that fired it.
#include "weapons/GeneralBullet.h"

#include "body/A_HitCollissions.h"
#include "body/SoundBroadcastNotify.h"
#include "body/SoundSensingFlags.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "player/abilities/PlasmaShield.h"
#include "state/GameVocabulary.h"
#include "world/AudioTools.h"
#include "world/MusicManager.h"

namespace game {

using namespace platform;

// Turns the particle collisions of one shot into damage, sound, noise and effects. SetWeaponUser
// has to run before the first collision, otherwise there is no shooter to exclude and the noise
// carries the Untagged tag. OnParticleCollision fetches the contact points from the emitter and
// handles them one by one; unless multiHit is set, it then shuts the shot down through
// hitOnceTrigger.
HC_REGISTER_COMPONENT(GeneralBullet)

void GeneralBullet::Awake() {
  particleEffect = GetComponent<ParticleEmitter>();
  collisionEvents.clear();
}

void GeneralBullet::LateUpdate() {
  // The emitter rides with the muzzle; particles already out keep their paths.
  if (Transform* m = muzzleTransform.get()) transform().setPosition(m->position());
}

void GeneralBullet::SetWeaponUser(const std::string& bulletSoundTag, Transform* shooter) {
  _bulletSoundTag = bulletSoundTag;
  // The tag is copied now, so later noise can still name the shooter's tag even if the weaponUser
  // reference has gone empty by then.
  _shooterTag = shooter ? shooter->gameObject().tag() : tag::Untagged;
  weaponUser = shooter;
}

void GeneralBullet::StopOtherParticles() {
  for (auto& p : particlesToStop) {
    if (ParticleEmitter* e = p.get()) {
      e->Stop();
      e->gameObject().SetActive(false);
    }
  }
}

void GeneralBullet::ShowBulletEffects(Vector3 point) {
  if (spBulletEffectParticle.empty()) return;
  GameObject* effect = InstantiateTemplate(spBulletEffectParticle, point, transform().rotation());
  if (!effect) return;
  effect->SetActive(true);
  // The distance runs from where the muzzle is at impact, not where it was when the shot was
  // fired. Without a muzzle the effect still appears but gets no distance.
  if (Transform* m = muzzleTransform.get())
    effect->SendMessage(message::SetBulletTravelDistance, Value(Vector3::Distance(m->position(), point)),
                        SendMessageOptions::RequireReceiver);
}

void GeneralBullet::OnParticleCollision(GameObject& other) {
  if (hitOnceTrigger && !multiHit) return;
  Transform* shooter = weaponUser.get();
  // The struck object's root is compared with the shooter itself, so weaponUser must be a root
  // transform for the exclusion to work. Returning here, before the trigger is set, means touching
  // the shooter does not use up the shot.
  if (shooter && &other.transform().root() == shooter) return;
  collisionEvents.clear();
  if (ParticleEmitter* e = particleEffect.get()) e->GetCollisionEvents(other, collisionEvents);
  // One pitch serves all events of this call, since they concern the same struck object.
  float pitch = AudioTools::GetSoundPitchBasedOnSurfaceType(other.transform());
  AudioClip* hitClip = bulletHitSound.empty() ? nullptr : AudioSystem::current().FindClip(bulletHitSound);
  for (const ParticleCollisionEvent& ev : collisionEvents) {
    if (Collider* c = ev.collider.get()) {
      // Only a collider with a hit part takes damage; the sound, noise tag and special effect
      // below follow for other surfaces too.
      if (auto* hit = c->GetComponent<A_HitCollissions>()) {
        if (auto* shield = c->GetComponent<PlasmaShield>()) shield->ShowHitEffect(ev.intersection);
        hit->BulletHit(bulletDamage, isPlasma);
      }
    }
    if (hitClip)
      AudioTools::PlayClipAtPoint(hitClip, ev.intersection, Random::Range(0.2f, 0.6f),
                                  MusicManager::WeaponsGroup(), pitch);
    if (!_bulletSoundTag.empty()) {
      if (SoundBroadcastNotify* tag = SpawnNoiseTag(_bulletSoundTag, ev.intersection)) {
        tag->senderTag = _shooterTag;
        tag->soundRadius = bulletHitSoundTagRadius;
        tag->expireTimeSec = bulletHitSoundTagExpireSec;
        tag->alertType = bulletHitAlertType;
      }
    }
    ShowBulletEffects(ev.intersection);
  }
  // The trigger is set after the loop, so it blocks later calls but not further events of this
  // one: three events on one part with bulletDamage 1 give three hits of 1. The shot's own emitter
  // is merely stopped, while those in particlesToStop are deactivated as well.
  if (!multiHit) {
    if (ParticleEmitter* e = particleEffect.get()) e->Stop();
    StopOtherParticles();
    hitOnceTrigger = true;
  }
}

void GeneralBullet::Fields(FieldVisitor& v) {
  v("particleEffect", particleEffect);
  v("_bulletSoundTag", _bulletSoundTag);
  v("_shooterTag", _shooterTag);
  v("bulletDamage", bulletDamage);
  v("bulletHitSound", bulletHitSound);
  v("spBulletEffectParticle", spBulletEffectParticle);
  v("bulletHitSoundTagRadius", bulletHitSoundTagRadius);
  v("bulletHitSoundTagExpireSec", bulletHitSoundTagExpireSec);
  v("bulletHitAlertType", bulletHitAlertType);
  v("isPlasma", isPlasma);
  v("multiHit", multiHit);
  v("particlesToStop", particlesToStop);
  v("hitOnceTrigger", hitOnceTrigger);
  v("muzzleTransform", muzzleTransform);
  v("weaponUser", weaponUser);
}

}  // namespace game
