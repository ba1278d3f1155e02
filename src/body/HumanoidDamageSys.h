// HumanoidDamageSys: the body state of one robot. Polls its ten hit colliders
// after each frame and turns their lives into limb loss, falls and death.
#pragma once
#include <array>
#include <vector>
#include <string>
#include "body/LimbTexts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace platform {
class Rigidbody;
}

namespace game {

class A_HitCollissions;
class LifeSys;
class LimbsPartManager;
class AbilityManager;
class GlowEyesAnimations;
class BasicRagdoll;
class ObjectTypeScript;

// Knock-downs run as a cycle: RagDollImpactHit or RagDollStunHit passes the body to KnockDown,
// Update watches it fall and settle, and GetUpFromRagdoll starts the timed routines that give
// control back. A new knock-down has to stop those routines first, or an old get-up would stand
// the body up in the middle of its new fall.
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
  // One lost leg is enough to change a get-up: the player is marked immobilized and prone, and a
  // robot is put back under physics one second after its get-up.
  bool isLegLDetached = false, isLegRDetached = false;
  // May be null, and the knock-down code then treats the body as alive and not stunned.
  platform::Ref<LifeSys> lifeSystem;
  platform::Ref<GlowEyesAnimations> glowEyes;
  // The ground thump waits until this is set and its isInitialized is true; the rest check does
  // not depend on it.
  platform::Ref<LimbsPartManager> limbsParts;
  bool isImmobilized = false;
  bool isLimbReplacement = false;
  // Seconds since the last rest check, which runs at 2. Starting at 2 lets the first frame with a
  // ragdoll body check at once (2 + 0.016 >= 2), while KnockDown sets 0 to give a fresh fall two
  // full seconds.
  float updateTimerRagdoll = 2;
  bool liveTorso = false;
  bool bypassImmobilization = false;
  bool isTorsoDestroyed = false;
  // True until a dead or stunned body is first found at rest. That first rest only clears it;
  // later ones save the body's life and position.
  bool startRagdollHoldSaving = true;
  // Ten entries match the ten named colliders above: head and torso, four for the arms and four
  // for the legs.
  std::array<platform::Ref<A_HitCollissions>, 10> collidersList;
  // Without it a knock-down does nothing and Update returns at once.
  platform::Ref<BasicRagdoll> basicRagdoll;
  bool bodyDropEffectTrigger = true;  // no thump for a body placed in the air at start
  // Height of the torso above ground when the current fall was first measured, in world units. 0
  // means not measured yet, so the next ground check fills it in.
  float torsoGroundInitDist = 0;
  float nanoRepairUpdateTimer = 0;
  // Kept so that ClearKnockDownRoutines can cancel a get-up at whatever stage it has reached.
  // wakeUpRoutine is not in its list, so a timed wake-up from a stun keeps running through a later
  // knock-down.
  platform::RoutineHandle getUpRoutine, immobileReCheckRoutine, poseEndRoutine, agentEnableRoutine,
      controlEnableRoutine, wakeUpRoutine;

  // The one collider of a head or torso, or the upper and lower of an arm or leg.
  std::array<A_HitCollissions*, 2> SlotColliders(int slot) const;

  // ---- limb lives and setup ----
  void SetLimbAsDetached(int limbIndex);
  void SetLimbLifeValues(const std::string& partID, int lifeValue, int lifeValueMax);
  void SetLimbLifeValuesNoDetachCheck(const std::string& partID, int lifeValue, int lifeValueMax);
  void RestoreLimbLife(const std::string& partID, int lifeValue, int lifeValueMax);
  void ResetLifeValues();
  void SetPierceImmunities(const std::string& partID, bool enable);
  void SetStunImmunities(const std::string& partID, bool enable);
  void SetNanoBots(const std::string& partID, bool enable);
  void SetPlasmaBuffer(const std::string& partID, bool enable);
  void SetHeatResistance(const std::string& partID, bool enable);
  void SetFreezeResistance(const std::string& partID, bool enable);
  // The six flags of a catalogue collider, in load order.
  void SetAllFlags(const std::string& partID, const A_HitCollissions& from);
  void SetLimbObjectType(int limbIndex, const ObjectTypeScript* objType);
  void SetPlayerDummyObjectType(int limbIndex, const ObjectTypeScript* objType);
  void SetLimbScale(const std::string& partID, platform::Vector3 scale);
  void SetAllLimbScale(const std::vector<float>& scales);
  void SetAllLimbScale(const std::string& scales);
  void SetAllLimbScale(float scale);
  platform::Vector3 GetLimbScale(const std::string& partID) const;
  platform::Vector3 GetLimbScale(int limbIndex) const;
  std::array<float, 6> GetAllLimbScale() const;
  int GetLimbLifeValue(const std::string& partID) const;
  LifeList GetLimbMaxLifeValues() const;
  int GetLimbTotalMaxLifeValues() const;
  int GetLimbTotalCurrentLifeValues() const;
  bool HasLimbDamage() const;
  void CheckAllForRedlineDamage();
  void CheckForRedlineDamage(int limbIndex);
  void RemoveAllRedDamageFillColor();
  void RemoveRedDamageFillColor();
  void RechargeLimbLife(int rechargeValue);
  void RepairLimb(int limbIndex, int repairValue);
  int GetRechargeLifeDistribution(int rechargeValue, int neededValue, int& remaining) const;
  void DamageTestAllLimbs(int damageValue);
  void PlayLimbAttachEffect(platform::Transform* partTransform);
  void PlayAttachLimbEffect(int index);
  void PlayAttachLimbEffectWithDelay(int limbIndex, float delay);
  // The player's normal and headless camera looks.
  void AttachHeadCameraEffects();
  void DetachHeadCameraEffects();

  // ---- knock-downs ----
  void RagDollImpactHit();
  // Puts the body down and marks it stunned. The mark keeps the rest check from raising it; the
  // way back up is ReadyToWakeUpFromStun or a direct GetUpFromRagdoll.
  void RagDollStunHit(float stunTime);
  void ReadyToWakeUpFromStun(float delay);
  void ApplyRagdollForce(platform::Vector3 force, platform::Vector3 position, float delay);
  // Delay is in seconds. The ragdoll joints go at once, and the body rises only after the delay.
  // Call ClearKnockDownRoutines before starting another, because the handles of the earlier
  // routines are overwritten here.
  void GetUpFromRagdoll(float delay);
  void CheckPlayerGetUpOrNot(bool isFacingDown);
  bool CheckIfFacingDown() const;
  // True from GetUpFromRagdoll until its delay has passed or a new knock-down cancels it. It turns
  // false as the rise begins, not when control is back.
  bool IsGetUpPending() const { return getUpPending_; }
  void SetLimbColliderTags(const std::string& tag);

  AbilityManager* abilityManager() const;

  void DropLimbIndex(int limbIndex, bool toHand);
  void SetLimbDetachInfoEffects(int limbIndex, bool isDestroyed);
  // A lifeless body falls into its ragdoll without dying.
  void FallDownRagdollPassives();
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
  // Sets only the flag; joints, agent and animator are left as they are.
  void SetAsImmobile() { isImmobilized = true; }
  void DropLimbForReplacement(int limbIndex) { DropLimbIndex(limbIndex, false); }
  // Takes the clip's call and does nothing, so the limb state stays the same.
  void RemoveLimbIndexSilent(int) {}

  void Awake() override;
  void Start() override;
  void Update() override;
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
  platform::Routine SetTorsoAsDamageRoutine(float seconds);
  platform::Routine GetUpFromRagdollRoutine(float seconds);
  // Runs one second after the get-up itself, so it acts on an agent that the get-up has already
  // switched on.
  platform::Routine LegsImmobileReCheckRoutine(float seconds);
  platform::Routine DelayNPCAgentEnable(float seconds);
  platform::Routine DelayPlayerControlEnable(float seconds);
  platform::Routine ReadyToWakeUpFromStunRoutine(float seconds);

 private:
  void PollLimbLives();
  void DetachHead();
  void DetachArm(bool left);
  void DetachPair(int slot);
  void LegCheck();
  void TorsoCheck();
  void FallDownRagdollOnDeath();
  // The torso part in use takes the dark damage fill in place of any outline.
  void TorsoBlackFill();
  void DropEmbeddedWeapons(A_HitCollissions* collider);
  void DropEmbeddedWeapons(A_HitCollissions* collider, bool ignorePlayer);
  bool isAIBody() const;
  bool isPlayerBody() const;
  void spawnAt(const std::string& effect, platform::Transform* at, bool parent);
  void ClearKnockDownRoutines();
  bool isCarried() const;
  // Adds a Rigidbody to this object when it has none, so callers use the result without a null
  // test.
  platform::Rigidbody* rootBody();
  void RagdollGroundHitUpdate();
  void RagdollRestUpdate();
  void Reprocess();
  void NanoBotsUpdate();
  void setLife(int slot, int life, int max, bool enable);
  // The pointer to member tells which bool of the collider to write, so one function can serve all
  // flags of that type.
  void setFlag(const std::string& partID, bool A_HitCollissions::*flag, bool enable);
  platform::Transform* slotJoint(int slot) const;
  // Keeps the rest check from starting a second get-up while one is still waiting out its delay.
  bool getUpPending_ = false;
  // Shared end of the impact and stun hits. It does no checks for carried or ignoring bodies and
  // stops no routines, so callers do both first. The log text is used for the player only.
  void KnockDown(const char* playerLog);
  // The player's side of the body state.
  bool playerIgnoresKnockDown() const;
  void PlayerLimbLost(int slot);
  void PlayerKnockDown();
  void PlayerGetUpStart();
  void PlayerControlsBack();
  void PlayerGetUpChoice(bool isFacingDown);
  void PlayerDeath();
};

}  // namespace game
