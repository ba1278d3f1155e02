// PlayerMeleeAttacks: the player robot's close combat. Clip events open hit
// windows on the five melee triggers; a per-frame check turns a trigger's
// contact into a "MeleeHit" with an impact, a sound and a short hit-stop. It
// also runs the stealth kills, the kick knock-back and the evade moves.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace game {

class A_MeleeCollissions;
class A_PlayerAnimations;
class HumanoidDamageSys;
class PlayerSoundEffects;
class PlayerWeapons;
class ZK_PlayerControls;

// One row of the strike table: what a trigger's counted hit does.
struct MeleeStrike {
  int damage;
  bool blade;       // spark effect, slash hit-stop, no hit sound
  int soundIndex;   // PlayMeleeHitSound index (hands and feet)
  float volume;
};
// Trigger 0 left foot, 1 right foot, 2 left hand, 3 right hand, 4 blade (the
// blade's damage is the weapon's, given here).
MeleeStrike MeleeStrikeFor(int trigger, int bladeDamage);

class PlayerMeleeAttacks : public platform::Component {
  HC_COMPONENT(PlayerMeleeAttacks, platform::Component)
  static constexpr float kHitStop = 0.12f;

  platform::Ref<A_MeleeCollissions> feetLCollission, feetRCollission, handLCollission, handRCollission,
      knifeCollision;
  std::string effects_SparkHit, effects_ImpactHit;  // templates
  platform::Ref<platform::GameObject> stealthKillTarget;
  platform::Ref<platform::Transform> targetToPushBack;
  platform::Vector3 targetMoveToLerp{};
  bool isMoveTargetMoving = false;

  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<PlayerMeleeAttacks>& t);

  void EnableMeleeCollisionFL(float timeEnabled);
  void EnableMeleeCollisionFR(float timeEnabled);
  void EnableMeleeCollisionHL(float timeEnabled);
  void EnableMeleeCollisionHR(float timeEnabled);
  void EnableKnifeCollision(float timeEnabled);
  void ComboSlash_Up();
  void ComboSlash_Down();
  void KnifeJumpSlash_Up();
  void KnifeJumpStab_Down();
  void EvadeMoveForward();
  void EvadeMoveBackward();
  void EvadeMoveLeft();
  void EvadeMoveRight();
  void EvadeMoveUp();
  void LookAtKillTarget();
  void MoveToTargetTorso();
  void SendStealthKillType(int killType);
  void PushBackAttack(int legType);

  void ShowHitEffectOrganic(platform::Vector3 position);
  void ShowSlashEffectMetal(platform::Vector3 position);
  void KnockBackTarget(float duration);
  void MoveTargetOnImpactUpdate(float easeValue);
  float GetFPSMultiplier() const;

  platform::Routine MeleeImpactFeedback(float delay);
  platform::Routine MeleeSlashFeedback(float delay);
  platform::Routine MeleeEffectsLHandDelay(float delay);
  platform::Routine MeleeEffectsRHandDelay(float delay);
  platform::Routine MeleeEffectsRLegDelay(float delay);
  platform::Routine PlayKnifeEffect(float delay);
  platform::Routine PushBackAttackRoutine(int legType);

 private:
  platform::Routine window(platform::Ref<A_MeleeCollissions> trigger, float timeEnabled, bool open, bool swoosh);
  void openWindow(A_MeleeCollissions* trigger, float timeEnabled, bool detached, bool swoosh);
  platform::Routine hitStop(float delay, bool animatorFirst);
  platform::Routine strikeEffect(platform::Ref<A_MeleeCollissions> trigger, float delay);
  void checkTrigger(A_MeleeCollissions* trigger, int index);
  int bladeDamage() const;
  void resumeAnimator();

  platform::Ref<platform::Animator> anim_;
  platform::Ref<ZK_PlayerControls> playerControl_;
  platform::Ref<A_PlayerAnimations> playerAnim_;
  platform::Ref<PlayerSoundEffects> soundEffects_;
  platform::Ref<HumanoidDamageSys> damageSys_;
  platform::Ref<PlayerWeapons> playerWeapons_;
};

}  // namespace game
