// The slow charges: growth, countdown, end template; a charge riding on a body
// that dies goes with it.
#include "weapons/SpBulletCharge.h"

#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Runs a timed charge that swells, spawns an end template and removes itself. Two clocks run side
// by side: the tween begun in Start grows the scale and volume and then calls
// ShowExplosionEffects, while LateUpdate counts down and destroys the object. The base class holds
// this logic; the subclasses supply the delay and template through virtual methods and register
// their handlers through RegisterCharge.
HC_REGISTER_COMPONENT(SpBulletCharge)
HC_REGISTER_COMPONENT(SpBulletCombust)
HC_REGISTER_COMPONENT(SpBulletFreeze)

namespace {
constexpr float kStartScale = 0.3f;
}

template <class T>
void SpBulletCharge::RegisterCharge(TypeBuilder<T>& t) {
  using Setter = void (T::*)(float);
  // The methods belong to the base class, so their pointers are cast to members of T, the type the
  // builder registers.
  t.handler(message::SetBulletTravelDistance, static_cast<Setter>(&T::SetBulletTravelDistance));
  t.handler("ReadyToStop", static_cast<Setter>(&T::ReadyToStop));
  t.routine(routine::DestroyEffectDelay, static_cast<Routine (T::*)(float)>(&T::DestroyEffectDelay));
}

void SpBulletCombust::Register(TypeBuilder<SpBulletCombust>& t) { RegisterCharge(t); }
void SpBulletFreeze::Register(TypeBuilder<SpBulletFreeze>& t) { RegisterCharge(t); }

// Returned by reference so that ReadyToStop can write a new delay straight into the subclass's own
// field.
float& SpBulletCharge::delay() {
  static float none = 0;
  return none;
}

const std::string& SpBulletCharge::endTemplate() const {
  static const std::string none;
  return none;
}

void SpBulletCharge::Awake() {
  gameObject().setTag(tag::Untagged);
  updateTimer = 0;
  isTriggered = false;
  // Matches the start value of the tween in Start, so its first update causes no jump in size.
  transform().setLocalScale(Vector3::one() * kStartScale);
  effectParticle = GetComponent<ParticleEmitter>();
  audioSource = GetComponent<AudioSource>();
}

void SpBulletCharge::Start() {
  transform().setRotation(Quaternion::Euler(-90, 0, 0));  // forward straight up
  Ref<SpBulletCharge> self = this;
  Tween::Value(gameObject(), kStartScale, 1.0f, delay())
      .setOnUpdate([self](float v) {
        if (!self) return;
        self->transform().setLocalScale(Vector3::one() * v);
        if (AudioSource* src = self->audioSource.get()) src->volume = v;
      })
      .setOnComplete([self] {
        if (self) self->ShowExplosionEffects(self->transform().position());
      });
}

void SpBulletCharge::LateUpdate() {
  if (isExpoding) return;
  // A charge parented under a dead body goes at once, without spawning its end template here.
  if (auto* life = transform().root().GetComponent<LifeSys>(); life && life->isDead) {
    isExpoding = true;
    Destroy(gameObject());
    return;
  }
  remainingTime = delay() - updateTimer;
  updateTimer += Time::deltaTime();
  if (updateTimer < delay()) return;
  remainingTime = 0;
  isExpoding = true;
  // The isExpoding latch keeps later frames from asking again. The extra second leaves room for
  // the growth tween to finish and spawn the end template.
  Destroy(gameObject(), 1);
}

void SpBulletCharge::ReadyToStop(float seconds) {
  // With 3 passed, the countdown lasts three seconds from now, however much had elapsed; once
  // isExpoding is set, LateUpdate no longer looks at it.
  delay() = seconds;
  updateTimer = 0;
}

void SpBulletCharge::ShowExplosionEffects(Vector3 point) {
  if (ParticleEmitter* p = effectParticle.get()) p->Stop();
  const std::string& end = endTemplate();
  if (end.empty()) return;
  if (GameObject* go = InstantiateTemplate(end, point, transform().rotation())) go->SetActive(true);
}

Routine SpBulletCharge::DestroyEffectDelay(float seconds) {
  co_await Wait(seconds);
  // Read after the wait, so raising isTriggered in the meantime calls off both the fade and the
  // removal.
  if (isTriggered) co_return;
  if (ParticleEmitter* p = effectParticle.get()) p->Stop();
  Ref<SpBulletCharge> self = this;
  Tween::Value(gameObject(), 1.0f, 0.0f, 1)
      .setOnUpdate([self](float v) {
        if (self && self->audioSource) self->audioSource->volume = v;
      })
      .setOnComplete([self] {
        if (self) Destroy(self->gameObject());
      });
}

void SpBulletCharge::Fields(FieldVisitor& v) {
  v("updateTimer", updateTimer);
  v("isTriggered", isTriggered);
  v("remainingTime", remainingTime);
  v("damageSys", damageSys);
  v("effectParticle", effectParticle);
  v("audioSource", audioSource);
  v("isExpoding", isExpoding);
  v("bulletTravelDistance", bulletTravelDistance);
}

void SpBulletCombust::Fields(FieldVisitor& v) {
  SpBulletCharge::Fields(v);
  v("explosionDelay", explosionDelay);
  v("spBullet_Explosion", spBullet_Explosion);
}

void SpBulletFreeze::Fields(FieldVisitor& v) {
  SpBulletCharge::Fields(v);
  v("freezeDelay", freezeDelay);
  v("spBullet_Freeze", spBullet_Freeze);
}

}  // namespace game
