// AI_MeleeAttacks: turns a robot's melee clips into hits. Clip events open
// short windows on the five melee triggers (feet, hands, knife); each frame a
// trigger that touched a body part sends it its damage, shows a hit effect,
// plays a hit sound and then freezes the robot's animator for a moment (hit
// stop) or, for the right foot, shoves the target back (knock-back).
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace platform {
class Animator;
}

namespace game {

class A_MeleeCollissions;
class AI_SoundEffects;
class HumanoidDamageSys;
class ZK_PlayerControls;

class AI_MeleeAttacks : public platform::Component {
  HC_COMPONENT(AI_MeleeAttacks, platform::Component)

 public:
  // One row of the hit table, in the order the triggers are checked.
  enum class Limb { LegL, LegR, ArmL, ArmR, None };
  enum class FollowUp { HitStop, KnockBack };
  struct HitRule {
    const char* message;
    int amount;
    Limb limb;
    bool slashEffect;  // metal slash instead of the fist effect
    FollowUp followUp;
    int soundIndex;  // -1: no sound
    float volume;
  };
  static const HitRule& RuleFor(int trigger);  // 0 left foot .. 4 knife
  static constexpr int kTriggerCount = 5;
  static constexpr float kHitStopSeconds = 0.12f;
  static constexpr float kKnockBackSeconds = 0.3f;

  platform::Ref<A_MeleeCollissions> feetLCollission, feetRCollission, handLCollission, handRCollission, knifeCollision;
  std::string effects_HitSlashMetal, effects_HitFist;  // effect templates
  platform::Ref<platform::Animator> anim;
  platform::Ref<HumanoidDamageSys> damageSys;
  platform::Ref<AI_SoundEffects> soundEffects;
  bool isMoveTarget = false;
  platform::Ref<platform::Transform> targetToMove;
  platform::Vector3 targetMoveToLerp;

  void Start() override;
  void Update() override;

  // Window openers, called by clip events.
  void PushBackAttack();
  void EnableMeleeCollisionFR(float timeEnabled);
  void EnableMeleeCollisionFL(float timeEnabled);
  void EnableMeleeCollisionHL(float timeEnabled);
  void EnableMeleeCollisionHR(float timeEnabled);
  void EnableKnifeCollision(float timeEnabled);

  void MeleeImpactFeedback(float delay);
  void KnockBackTarget(A_MeleeCollissions* collision, float duration);
  void MoveTargetOnImpactUpdate(float easeValue);
  float GetFPSMultiplier() const;
  void ShowHitEffectOrganic(platform::Vector3 position);
  void ShowSlashEffectMetal(platform::Vector3 position);

  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<AI_MeleeAttacks>& t);

 private:
  A_MeleeCollissions* trigger(int index) const;
  bool limbAttached(Limb limb) const;
  void openWindow(A_MeleeCollissions* trigger, float seconds, bool footBox);
  platform::Routine CloseWindowRoutine(platform::Ref<A_MeleeCollissions> trigger, float seconds, bool footBox);
  platform::Routine HitStopRoutine(float delay);
  platform::Ref<ZK_PlayerControls> pushedPlayer;
};

}  // namespace game
