// ObjectTypeScript: the four strings by which the game recognises an object the
// player can see, pick up or use (id, type tokens, display name, description),
// and the rigid body and layer handling of a loose object that is let go.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "state/GameVocabulary.h"

namespace platform {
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
  // The object whose outline is shown for this one (the damage fill goes there).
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
  bool ignoreLayerUntilKinematic = false;
  // The wake window: loose objects that touch this one get their rigid body back, once each.
  bool wakeUpOtherRBody = false;
  std::vector<platform::Ref<ObjectTypeScript>> objsToWakeUp;

  bool isDummy() const { return objectID == "Dummy"; }

  // A grabbed or stored object rests without a rigid body.
  void DestroyRigidBody();
  // A dynamic rigid body again (added when missing), with a 1 m/s upward push when asked.
  platform::Rigidbody* RestoreRigidBody(bool addUpForce);
  // The object and its descendants ignore the player for `duration` real seconds.
  void IgnorePlayerLayer(float duration);
  // The object itself ignores the robots for `duration` real seconds.
  void IgnoreAILayer(float duration);
  void ResetIgnorePlayer();
  void ChangeLayerAll(int layer);
  // Every collider on the object itself (not on its children).
  void EnableCollider(bool enable);
  // Opens the wake window for `duration` seconds of game time.
  void WakeUpCollidingBodies(float duration);

  void Awake() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<ObjectTypeScript>& t);

  platform::Routine IgnorePlayerLayerRoutine(float seconds);
  platform::Routine IgnoreAILayerRoutine(float seconds);
  platform::Routine WakeUpCollidingBodiesRoutine(float seconds);

 private:
  // A loose object (no parent) touching this one during the wake window; true when woken now.
  bool wakeUp(platform::Collider& other);
};

}  // namespace game
