// AreaInteractionDetection: a box trigger in front of the player's body. It
// tells the animation driver that an obstacle to vault over is ahead, and
// offers a stealth kill ("Take Core") behind a living enemy robot, switching the
// interaction sensor off while the offer stands so the two do not compete for
// the marker and the action button.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class BoxCollider;
class Collider;
class Transform;
}  // namespace platform

namespace game {

class A_PlayerAnimations;
class LimbsPartManager;
class ObjectInteraction;
class PlayerWeapons;
class ZK_PlayerControls;

class AreaInteractionDetection : public platform::Component {
  HC_COMPONENT(AreaInteractionDetection, platform::Component)

  platform::Ref<ObjectInteraction> objInteractions;
  platform::Ref<ZK_PlayerControls> playerControls;
  platform::Ref<A_PlayerAnimations> playerAnims;
  platform::Ref<LimbsPartManager> limbManager;
  platform::Ref<PlayerWeapons> playerWeapons;
  // The player's melee, reached by type name.
  platform::Ref<platform::Component> playerMelee;
  bool initializing = true;
  float updateTimer = 0;

  void EnableObjInteraction(bool enable);
  void ResetDetections();
  // The angle between the target's forward and the way to the trigger is 130 degrees or more.
  bool IsPlayerAtTheBack(const platform::Transform& target) const;
  bool SetStealthKill(platform::GameObject& torso);
  bool IsStealthKillOffered() const { return stealthKillOffered_; }
  void Tick(float dt);

  void Start() override;
  void LateUpdate() override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  platform::Routine StartDelay(float seconds);

 private:
  platform::BoxCollider* box() const;
  bool carrying() const;
  bool stealthKillOffered_ = false;
};

}  // namespace game
