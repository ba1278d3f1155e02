// ObjectInteraction: the player's interaction sensor, a box trigger on a child
// of the player. It collects the objects the player can see in front of it,
// keeps one selected (browsed with "Selection_L"/"Selection_R"), shows the info
// marker with its name and numbers, offers the action words that fit the
// object and the player, and hands the selection to the weapon handling, the
// inventory, the limb manager or the interaction dispatcher.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"

namespace platform {
class BoxCollider;
class Collider;
}  // namespace platform

namespace game {

class HumanoidDamageSys;
class LifeSys;
class LimbsPartManager;
class ObjectTypeScript;
class Outline;
class PlayerInteractions;
class PlayerInventory;
class PlayerWeapons;
class ZK_PlayerControls;

// What the action words depend on in the player.
struct ActionContext {
  bool armL = true, armR = true;  // attached
  bool canCarry = true;           // no arm or leg detached
  bool isCarrying = false;
  int heldWeaponKind = 0;
  bool heldHolsterFilled = false;  // the holster of the held kind holds a weapon
  bool heldIsHeavy = false;
  bool oneArm() const { return armL || armR; }
};

class ObjectInteraction : public platform::Component {
  HC_COMPONENT(ObjectInteraction, platform::Component)

  platform::Ref<ZK_PlayerControls> playerControls;
  platform::Ref<PlayerInteractions> interactionRoot;
  platform::Ref<LimbsPartManager> limbManager;
  platform::Ref<PlayerWeapons> playerWeapon;
  platform::Ref<PlayerInventory> inventory;
  // The player's IK, reached by type name.
  platform::Ref<platform::Component> ikMechanics;

  std::vector<platform::Ref<ObjectTypeScript>> objectTypeList;
  platform::Ref<ObjectTypeScript> selectedObj;
  platform::Ref<Outline> selectedObjOutline;
  int objectCount = 0;
  float updateTimer = 0;
  platform::Vector3 colliderSize;
  platform::Ref<LifeSys> life;
  // Layers the visibility ray stops at (all but the player's body by default).
  int visibilityLayers = ~(1 << 8);

  // ---- operations ----
  std::string GetActionName() const;
  void ResetCollider();
  void EnableCollider(bool enable);
  bool AbleToCarryObject() const;
  bool AbleToInteract() const;
  ObjectTypeScript* GetSelectedObject() const { return selectedObj.get(); }
  bool GetActionButtonRelease() const;
  void ResetActionButtons();
  void ResetObjectPicks();
  void BrowseObjects(bool forward);

  // ---- the parts, with their inputs given ----
  bool IsVisible(const ObjectTypeScript& obj) const;
  bool CheckWhileCarryObject(const ObjectTypeScript& obj) const;
  static platform::Vector3 GetObjectCenterPos(const ObjectTypeScript& obj, bool withColliderBounds);
  std::string MarkerText(const ObjectTypeScript& obj, bool& red) const;
  static std::string ActionString(const ObjectTypeScript& obj, const ActionContext& ctx);
  ActionContext CurrentContext() const;
  void MaintenanceTick(float dt);
  void SelectionDisplay();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  platform::Routine RestoreColliderSize(float seconds);

 private:
  ObjectTypeScript* candidateOf(platform::Collider& other) const;
  void removeCandidate(ObjectTypeScript* obj);
  void outlineOff();
  void clearPicks();
  void headLookReset();
  HumanoidDamageSys* body() const;
  platform::BoxCollider* box() const;
  platform::GameObject* player() const;
  mutable platform::Ref<HumanoidDamageSys> damageSys_;
};

}  // namespace game
