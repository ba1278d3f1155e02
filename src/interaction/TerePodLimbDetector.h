// The pod's trigger volume: takes a dead robot body, or rebuilds a body around
// a loose intact torso, draws loose limbs into that body's free slots, sizes
// itself for the open and the closed pod and plays the pod's guiding lights.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

namespace game {

class LimbsPartManager;
class ObjectTypeScript;
class TeRePodObject;

class TerePodLimbDetector : public platform::Component {
  HC_COMPONENT(TerePodLimbDetector, platform::Component)

  platform::Ref<platform::Transform> bodyPosition;
  platform::Ref<platform::Transform> headPos, torsoPos, armLPos, armRPos, legLPos, legRPos;
  platform::Ref<platform::Transform> glowLightBodyDetection, glowLightLimbDetection;
  platform::Ref<platform::Transform> detectionGroundIndicator;
  platform::Ref<LimbsPartManager> currentBody;
  platform::Ref<platform::GameObject> soloTorsoCache;
  bool readyForTransportHasPlayed = false;

  void SetColliderSize(bool isPodClose);
  void ResetCollider(float delay);
  void ParentCurrentBody();
  void UnParentCurrentBody();
  void PlayReadyForTransportAnimation(bool isReadyForTransport);
  void BeamUpAnimation();
  void HideGlowLights();
  void SetTerePodObjectBody(LimbsPartManager* body);
  void MoveBodyToPosition(LimbsPartManager* body);
  void MoveLimbToPosition(ObjectTypeScript* limb, platform::Transform* position);
  void RebuildFullTorso(ObjectTypeScript* torso);
  TeRePodObject* Pod() const;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

  platform::Routine ResetColliderRoutine(float seconds);
  platform::Routine ReArm(float seconds);
  platform::Routine SaveBodyAfter(float seconds);

 private:
  void destroyTorsoCache();
  void easeLimbBeamHome();
  platform::Ref<platform::Collider> trigger_;
};

}  // namespace game
