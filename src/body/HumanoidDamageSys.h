// HumanoidDamageSys: the body state of one robot. Polls its ten hit colliders
// after each frame and turns their lives into limb loss, falls and death.
#pragma once
#include <array>
#include <string>
#include "body/LimbTexts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class A_HitCollissions;
class LifeSys;
class LimbsPartManager;
class AbilityManager;
class GlowEyesAnimations;

class HumanoidDamageSys : public platform::Component {
  HC_COMPONENT(HumanoidDamageSys, platform::Component)
  platform::Ref<A_HitCollissions> colliderHead, colliderTorso;
  platform::Ref<A_HitCollissions> colliderArmLU, colliderArmLL, colliderArmRU, colliderArmRL;
  platform::Ref<A_HitCollissions> colliderLegLU, colliderLegLL, colliderLegRU, colliderLegRL;
  platform::Ref<platform::Transform> headJoint, shoulderLJoint, shoulderRJoint, legLJoint, legRJoint;
  std::string destroyedEffect;      // templates
  std::string destroyedTorsoEffect;
  std::string detachLimbEffect;
  std::string attachLimbEffect;
  std::string bodyDropEffect;
  bool noHeadDeath = false;
  bool boxHeadType = false;
  bool isHeadDetached = false, isTorsoDetached = false;
  bool isArmLDetached = false, isArmRDetached = false;
  bool isLegLDetached = false, isLegRDetached = false;
  platform::Ref<LifeSys> lifeSystem;
  platform::Ref<GlowEyesAnimations> glowEyes;
  platform::Ref<LimbsPartManager> limbsParts;
  bool isImmobilized = false;
  bool isLimbReplacement = false;
  float updateTimerRagdoll = 2;
  bool liveTorso = false;
  bool bypassImmobilization = false;
  bool isTorsoDestroyed = false;
  bool startRagdollHoldSaving = true;
  std::array<platform::Ref<A_HitCollissions>, 10> collidersList;

  AbilityManager* abilityManager() const;

  void DropLimbIndex(int limbIndex, bool toHand);
  void SetLimbDetachInfoEffects(int limbIndex, bool isDestroyed);
  void EnableAllColliders(bool enable);
  void DisableAllColliders(float duration);
  void ChangeLayerAllColliders(int layer);
  // Every weapon stuck in the body is dropped (the player's ignore the player a moment).
  void RemoveEmbededWeaponsOnLimbs();
  void RemoveEmbededWeaponsOnLimbsIgnorePlayerLayer();
  void RemoveEmbededWeaponsOnLimbsAI();
  void BypassImmobilization(float time);
  void SaveBodyLifeAndPos();
  void SaveBodyLifeAndPosDelay(float delay);
  LimbsPartManager* GetPartsManager() const;
  // Lives by slot; an arm or leg is the lower of its two colliders, an empty slot 0.
  LifeList GetLimbLifeValues() const;
  bool IsLimbDetached(int slot) const;

  // Handlers called from the robots' animation clips.
  void DetachHeadAnimCall();
  void KillHeadAnimCall();
  void DeathAnimCall();
  void DeathWithLiveTorsoAnimCall();
  void DetachSpineEffect();
  void SetAsImmobile() { isImmobilized = true; }
  void DropLimbForReplacement(int limbIndex) { DropLimbIndex(limbIndex, false); }
  void RemoveLimbIndexSilent(int) {}

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<HumanoidDamageSys>& t);

  platform::Routine SetLimbForReplacement(float seconds);
  platform::Routine BypassImmobilizationRoutine(float seconds);
  platform::Routine DestroyedTorsoRoutine(float seconds);
  platform::Routine SetObjectTagDelay(float seconds);
  platform::Routine LiveTorsoReset(float seconds);
  platform::Routine SaveBodyLifeAndPosRoutine(float seconds);
  platform::Routine EnableCollidersRealtime(float seconds);

 private:
  void PollLimbLives();
  void DetachHead();
  void DetachArm(bool left);
  void DetachPair(int slot);
  void LegCheck();
  void TorsoCheck();
  void FallDownRagdollOnDeath();
  void DropEmbeddedWeapons(A_HitCollissions* collider);
  void DropEmbeddedWeapons(A_HitCollissions* collider, bool ignorePlayer);
  void SetLimbColliderTags(const std::string& tag);
  bool isAIBody() const;
  bool isPlayerBody() const;
  void spawnAt(const std::string& effect, platform::Transform* at, bool parent);
};

}  // namespace game
