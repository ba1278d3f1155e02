// ObjectTypeScript: the four strings by which the game recognises an object the
// player can see, pick up or use (id, type tokens, display name, description),
// and the rigid body and layer handling of a loose object: it keeps a rigid body
// only while it moves (a check every second drops it at rest), ignores the
// player or the robots for a while, and records its collider layers while
// carried.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "state/GameVocabulary.h"

namespace platform {
class Collider;
class Rigidbody;
}

namespace game {

class ObjectTypeScript : public platform::Component {
  HC_COMPONENT(ObjectTypeScript, platform::Component)

  std::string objectID = "0";
  // The object type string (scene field "objectType": "type" names the component class in scene files).
  std::string objectType = "Weapon";
  std::string objectName = "P-Cutter, LN-030P";
  std::string description = "Plasma Edge Knife";
  platform::Ref<platform::Transform> uiMarkerOrigin;
  // The object whose Outline is switched on while this one is selected (the
  // damage fill goes there too); the object itself when it has an Outline.
  platform::Ref<platform::GameObject> remoteOutline;
  std::vector<platform::Ref<ObjectTypeScript>> subActions;

  // Recorded when the object is created.
  int objectLayer = 0;
  std::string origTag = tag::ObjectTag;
  bool isNonRigidBody = true;
  float origRigidBodyMass = 0;
  platform::Vector3 origLocalPos, origParentLocalPos;
  platform::Quaternion origLocalRot, origParentLocalRot;
  float updateTimer = 0;
  bool isInitializing = true;  // the 2 s start hold keeps a new object out of the rest check
  bool ignoreLayerUntilKinematic = false;
  // Objects whose layer a carry changed, and the layers they had, in order.
  std::vector<platform::Ref<platform::Transform>> collidersTransform;
  std::vector<int> collidersOrigLayer;
  // The wake window: loose objects that touch this one get their rigid body back, once each.
  bool wakeUpOtherRBody = false;
  std::vector<platform::Ref<ObjectTypeScript>> objsToWakeUp;
  float wakeRadius = 0.5f;

  bool isDummy() const { return objectID == "Dummy"; }

  // A grabbed or stored object rests without a rigid body.
  void DestroyRigidBody();
  // A dynamic rigid body again (added when missing), with a 1 m/s upward push when asked.
  platform::Rigidbody* RestoreRigidBody(bool addUpForce);
  // The object and its descendants ignore the player for `duration` real seconds.
  void IgnorePlayerLayer(float duration);
  // Ignores the player until it is stopped 3 s of game time later.
  void IgnorePlayerLayerUntilKinematic();
  // The object itself ignores the robots for `duration` real seconds.
  void IgnoreAILayer(float duration);
  void ResetIgnorePlayer();
  void ChangeLayerAll(int layer);
  // Every collider on the object itself (not on its children).
  void EnableCollider(bool enable);
  // Opens the wake window for `duration` seconds of game time.
  void WakeUpCollidingBodies(float duration);
  // A 1 s wake window with a trigger sphere of `radius` around the object.
  void WakeUpNearObjects(float radius);
  void RestoreLayerAll() { ChangeLayerAll(objectLayer); }
  // Records each enabled collider's object with its layer (appending), then moves it.
  void ChangeAllCollidersLayer(int layer);
  void RestoreAllCollidersLayer();
  void ChangeToIgnorePlayerThenToOriginalLayer(float duration);
  void FreezeRotation(float duration);
  void EnableRigidBody(bool enable);
  void ResetTimers(float counter) { updateTimer = counter; }
  void SaveTransform();
  platform::Transform* GetRootObjFromAhit() const;
  // The roll of the world rotation beyond 60 degrees either way.
  bool IsUpsideDown() const;
  platform::Vector3 GetOrigPos() const { return origLocalPos; }
  platform::Quaternion GetOrigRot() const { return origLocalRot; }
  platform::Vector3 GetOrigParentPos() const { return origParentLocalPos; }
  platform::Quaternion GetOrigParentRot() const { return origParentLocalRot; }
  // The once-a-second rest check (after each frame's updates).
  void RestCheck(float dt);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<ObjectTypeScript>& t);

  platform::Routine IgnorePlayerLayerRoutine(float seconds);
  platform::Routine IgnoreAILayerRoutine(float seconds);
  platform::Routine IgnorePlayerUntilKinematicRoutine(float seconds);
  platform::Routine WakeUpCollidingBodiesRoutine(float seconds);
  platform::Routine InitializeHold(float seconds);
  platform::Routine ResetColliderForObjectDetection(float seconds);
  platform::Routine WakeUpNearObjectsRoutine(float seconds);
  platform::Routine RestoreCollidersLayerRoutine(float seconds);
  platform::Routine UnfreezeRotationRoutine(float seconds);

 private:
  platform::Ref<platform::Collider> wakeSphere_;
  // A loose object (no parent) touching this one during the wake window; true when woken now.
  bool wakeUp(platform::Collider& other);
};

}  // namespace game
