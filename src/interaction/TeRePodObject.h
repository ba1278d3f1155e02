// A repair pod: holds one robot body that its detector draws in, repairs it
// once per second while the glass cover is closed, tells whether it is ready
// to swap bodies with its assigned user, and composes its status text.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Easing.h"

namespace platform {
class AudioSource;
class Collider;
class ParticleEmitter;
class Transform;
}  // namespace platform

namespace game {

class HumanoidDamageSys;
class LimbsPartManager;
class TeRePodUser;
class TerePodLimbDetector;

class TeRePodObject : public platform::Component {
  HC_COMPONENT(TeRePodObject, platform::Component)

  platform::Ref<TerePodLimbDetector> limbDetector;
  platform::Ref<platform::Transform> glassCover;
  platform::Ref<platform::GameObject> indicatorRed, indicatorBlue;
  platform::Ref<platform::GameObject> topLightProj, bottomLightProj;
  platform::Ref<platform::Transform> topIndicatorRed, topIndicatorBlue;
  platform::Ref<platform::Transform> repairRing;
  platform::Ref<platform::Transform> userBeamUp;
  platform::Ref<platform::ParticleEmitter> fogEffect, pressureReleaseEffect;
  std::string openSound, pressureReleaseSound, closeSound, repairingSound, assignSound, unAssignSound,
      readyForTransportSound, notReadyForTransportSound, bodyMoveSound, limbMoveSound;
  platform::Ref<platform::Collider> shellObjCarryCollider;

  int podType = 1;
  float transmissionRadius = 90;
  int repairValuePerSec = 20;

  platform::Ref<TeRePodUser> terePodUser;
  std::string userName;
  std::string assignedPodID = "NONE";
  bool isClosed = true;
  bool isRepairing = false;
  bool isReadyForTransport = false;
  bool hasBody = false;
  bool isOutOfRange = false;
  bool isGlassDamaged = false;
  bool isDamaged = false;
  float repairPercentage = 0;
  platform::Ref<LimbsPartManager> currentPodBody;
  platform::Ref<HumanoidDamageSys> currentBodyDamageSys;
  float userDistance = 0;
  float updateTimer = 0;
  bool repairAnimationLoop = false;
  bool startUpSilence = true;

  void SetBody(LimbsPartManager* body);
  LimbsPartManager* GetPodBody() const { return currentPodBody.get(); }
  // 0..1; a body with nothing left to repair reads as complete.
  float GetBodyLifePercentage() const;
  std::string GetBodyLifePercentageString(const std::string& format) const;
  std::string GetAssignedPodName() const;
  std::string GetAssignePodID() const { return assignedPodID; }
  std::string GetTorsoModel() const;
  std::string GetTerepadStatus(bool displayForPod) const;

  void AssignPod(TeRePodUser* user);
  void RemoveAssignment(TeRePodUser* user);
  void OpenPod();
  void ClosePod();
  void SwitchBody(LimbsPartManager* otherBody);
  void ShowUserBeamUp(platform::Transform* userTransform);
  void SaveBodyData();
  void SaveContentsPosition() { SaveBodyData(); }
  void DestroyedPodGlass();
  void DestroyedPodControls();
  void SetOnColor(bool isOn);
  void AnimateRepairRing(bool enable);
  // The repair, range and readiness step, run once per second of scaled time.
  void RepairTick();

  void PlayLimbDetectSound() { play(limbMoveSound, 1); }
  void PlayBodyDetectSound() { play(bodyMoveSound, 1); }
  void PlayReadyForTransportSound() { play(readyForTransportSound, 1); }
  void PlayNotReadyForTransportSound() { play(notReadyForTransportSound, 1); }
  void PlayPressureReleaseSound() { play(pressureReleaseSound, 0.7f); }
  void PlayOpenSound() { play(openSound, 0.8f); }
  void PlayCloseSound() { play(closeSound, 0.8f); }
  void PlayBodyRepairSound() { play(repairingSound, 0.8f); }
  void PlayAssignSound() { play(assignSound, 1); }
  void PlayUnAssignSound() { play(unAssignSound, 1); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<TeRePodObject>& t);

  platform::Routine StartUpSilenceEnd(float seconds);

 private:
  void play(const std::string& clip, float volume);
  bool torsoDestroyed() const;
  void coverTo(float from, float to, float duration, float delay, platform::Ease ease);
  void cancelCover();
  void blueBarTo(float to, std::function<void()> then);
  platform::Ref<platform::AudioSource> audio_;
  std::vector<uint64_t> coverTweens_;
};

// Marks a pod object for the pod savers; it has no behaviour of its own.
class TeRePodSaveState : public platform::Component {
  HC_COMPONENT(TeRePodSaveState, platform::Component)
};

}  // namespace game
