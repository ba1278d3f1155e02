// A_HitCollissions: the hit collider through which all damage enters. It holds
// an integer life, reports hits to the body it belongs to, and carries the small
// physical life of its object (drop sounds, throws, the red damage outline).
#pragma once
#include <optional>
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace platform {
struct ContactPoint;
class AudioSource;
class Collider;
class Rigidbody;
}

namespace game {

class OutlineFillColor;
class WeaponType;

class A_HitCollissions : public platform::Component {
  HC_COMPONENT(A_HitCollissions, platform::Component)
  static constexpr float kSilentSpeed = 1.5f;      // collisions at or below make no sound
  static constexpr float kSelfDamageSpeed = 13.0f;  // landings above hurt the object
  static constexpr int kPlasmaBuffer = 20;

  bool isDead = false;
  int maxLifeValue = 500;
  int lifeValue = 500;
  bool sp_graphennium = false;
  bool sp_antiEMP = false;
  bool sp_HeatResistance = false;
  bool sp_FreezeResistance = false;
  bool ult_nanoBots = false;
  bool ult_plasmaBuffer = false;
  bool isLocalDestruction = false;
  std::string localDestroyEffect;      // template
  std::string throwImpactEffect;       // template
  std::string gravityCollissionSound;  // clip
  std::string soundTagDropObject;      // template
  platform::Ref<platform::Transform> rootBody;
  platform::Ref<WeaponType> weaponType;  // the weapon on this object, when it is one
  platform::Ref<OutlineFillColor> redDamagedEffect;
  platform::Ref<platform::AudioSource> audioSource;
  bool isHumanoid = false;
  bool initializationSilence = true;
  bool enableThrowHitDamage = false;
  bool enableThrowRotation = false;
  int collisionCount = 0;
  float selfDamageTimer = 0;
  // The effect object of an embedded blade; while it exists the blade wears.
  platform::Ref<platform::Transform> currentStatusEffect;
  int throwDamage = 10;
  platform::Quaternion localRot;
  bool isAnimating = false;

  // Damage entry points.
  void BulletHit(int damage, bool isPlasma);
  void BulletHit(int damage, int statusEffect);
  void MeleeHit(int damage);
  void HitPushBack(int damage);
  void UseDamage(int damage);
  void HitTakeLimb(bool isDestroyed);
  void DecrementLifeValue(int value);

  // The damage a bullet deals after the part's resistance (halved, truncated).
  int BulletDamageAfterResistance(int damage, bool isPlasma) const;
  // The damage left after the plasma buffer.
  int BufferedDamage(int damage) const;

  platform::Transform* GetRootBodyObject() const;
  void SetRootBodyObject(platform::Transform* body) { rootBody = body; }
  platform::Collider* GetCollider() const;
  bool IsHit() const { return lifeValue < maxLifeValue; }
  bool IsDamaged() const { return lifeValue <= 0; }
  bool IsHumanoid() const { return isHumanoid; }
  // Hit part code 1..6 from the object's name; nothing when it holds none of the words.
  std::optional<int> HitPartCode() const;

  void CheckForRedLineDamage();
  void ShowRedColorFill();
  void ShowRedColorFillFast();
  void SetFastColorFill();
  void RemoveRedColorFill();
  void RemoveRedColorFillFast();

  void PlayDropSound(float pitch, float volume);
  void PlayHitDropSound(float volume);
  void PlayThrowImpactEffect(platform::Vector3 position);
  void PlaceTagDropObject(platform::GameObject& droppedObj, bool setParent);
  void EnableThrowHitDamage(float durationSec, int damage);
  void PlayHitShakeAnim();

  void SendAnimationHitMessage();
  void SendBodyHitMessage();
  void SendLimbDetachInfo(bool isDestroyed);
  void SetTorsoInfoAsDamaged();
  void SetAsDeadLocaly(bool noEffects);
  void DeathWithEffects(bool noEffects);
  void DestroyDelay(float delay);
  void RestoreLifeDelay(float delay);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<A_HitCollissions>& t);

  platform::Routine Initialization(float seconds);
  platform::Routine ResetAudioPitch(float seconds);
  platform::Routine EnableThrowHitDamageRoutine(float seconds);
  platform::Routine DestroyDelayRoutine(float seconds);
  platform::Routine RestoreLifeDelayRoutine(float seconds);
  platform::Routine LocalDeathDelay(float seconds);
  platform::Routine HitShakeRoutine();

 private:
  bool isWeapon() const;
  bool isBlade() const;
  void StatusSelfDamage();
  // Steps 1-2 of every hit; false when the part is spent.
  bool lowerLife(int damage);
  void zeroLifeSteps(bool renameTorso);
  void ProcessThrowObject(const platform::Collision& collision);
  void EmmbedKnife(const platform::ContactPoint& contact, platform::GameObject& struck);
  platform::Rigidbody* bodyForCollisions() const;
  void spawnEffect(const std::string& templateName, platform::Vector3 at, bool quietAudio);
  bool localDeathNoEffects_ = false;
};

}  // namespace game
