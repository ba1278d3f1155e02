// PlayerInteractions: turns the selected object and the action word chosen for
// it into the player animator's interaction parameters every 0.2 s of game
// time; the interaction clips then call its handlers at their key frames to
// open crates, store weapons, lock slide doors, work vehicle doors and carry
// bodies, objects, large objects and loose limbs (PlayerCarry*.cpp).
#pragma once
#include <array>
#include <string>
#include <vector>
#include "body/LimbTexts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class Transform;
}

namespace game {

class A_PlayerAnimations;
class ObjectCrate;
class ObjectInteraction;
class ObjectTypeScript;
class VehicleCFInput;
class VehiclePedCFinput;
class WeaponStorage;
class ZK_PlayerControls;

class PlayerInteractions : public platform::Component {
  HC_COMPONENT(PlayerInteractions, platform::Component)

  // The carry record: what the carry set-up chose and what is being carried.
  struct CarryObject {
    // The loose limbs by slot (head, torso, arms, legs) with their part IDs and lives.
    struct OrderedLimbs {
      std::array<platform::Ref<ObjectTypeScript>, kLimbSlots> limbs;
      LimbList partIDs{kNoLimb, kNoLimb, kNoLimb, kNoLimb, kNoLimb, kNoLimb};
      LifeList lives{};
    };
    int type = 0;  // carry type: 1 body, 2 object, 3 loose limbs, 4 large object
    platform::Ref<platform::Transform> objectToCarryCache;
    std::vector<platform::Ref<platform::Transform>> multiObjectToCarry;  // in pick-up order
    platform::Ref<platform::Transform> fullBodyCarry;
    int multiObjLimit = 6;
    platform::Ref<platform::Transform> carrierTransform;
    bool hasFullBody = false;

    // Where the limb picked up at `index` is held, local to the torso bone.
    static platform::Vector3 GetObjectLocalPosition(int index);
    // Takes the limb onto `parent`; false (the limb stays) when the list is full.
    bool AddObject(platform::Transform* carryItem, platform::Transform* parent);
    // A carried body never gets a second torso.
    bool IsReadyToCarryMoreLimbs(const ObjectTypeScript* limbType) const;
    // Put-down that fits the limbs to the carried body or assembles a body from them.
    void DropMultiLimbsWithAssemble(platform::Vector3 pos, float moveTime);
    // Put-down that only scatters the limbs.
    void DropMultiLimbs(platform::Vector3 pos, float moveTime);
    OrderedLimbs ReorderLimbs() const;
    // A passive body from the carried limbs; false without a torso or with it alone.
    bool AssembleLimbs();
    void ReAttachLimbsToFullTorso();
    void SetFullBodyCarry(platform::Transform* body) {
      fullBodyCarry = body;
      hasFullBody = body != nullptr;
    }
    platform::Transform* GetFullBodyCarry() const { return fullBodyCarry.get(); }
    void SetCarrierTransform(platform::Transform* carrier) { carrierTransform = carrier; }
    const std::vector<platform::Ref<platform::Transform>>& GetMultiObjects() const { return multiObjectToCarry; }
    int GetObjectsCount() const { return static_cast<int>(multiObjectToCarry.size()); }
    bool IsFull() const { return GetObjectsCount() >= multiObjLimit; }
    void ClearObjects() { multiObjectToCarry.clear(); }

   private:
    void scatter(platform::Vector3 pos, float moveTime, bool assembling);
  };

  platform::Ref<ObjectInteraction> interactCollider;
  platform::Ref<ObjectTypeScript> objectToInteract;
  platform::Ref<A_PlayerAnimations> anim;
  platform::Ref<ZK_PlayerControls> playerControl;
  platform::Ref<VehicleCFInput> cachedWheeledVehicle;
  platform::Ref<VehiclePedCFinput> cachedWalkerVehicle;
  // The repair pod, reached by type name.
  platform::Ref<platform::Component> cachedTerePodObject;
  platform::Ref<ObjectCrate> cachedObjectCrate;
  platform::Ref<WeaponStorage> cachedObjectStorage;
  float updateTimer = 0;
  int vehicleType = 0;
  bool isDoorClose = true;
  CarryObject carryObjectCache;

  // The text between the first and second "_" of the type string, as a whole number (0 when none).
  static int GetVehicleType(const std::string& type);
  void SubActionCarryObject(ObjectTypeScript* subObjType);
  void ResetInteractionCollider();
  void ResetInteractionColliderDelay(float delay);
  void LookAtTargetObject();
  void LookAtTargetFront() {}
  // The dispatch step, after each frame.
  void Dispatch(float dt);

  // ---- handlers the interaction clips call ----
  void GeneralInteractionCall();
  void OpenCloseCrate();
  void OpenCrate();
  void CloseCrate();
  void StoreObject();
  void OpenVehicleOtherDoor();
  void CloseVehicleOtherDoor();

  // ---- carrying bodies, objects, large objects and loose limbs ----
  void StartCarryBody();
  void DropCarryBody();
  void StartCarryObject();
  void DropCarryObject();
  void DropCarryObjectTweenAnim();
  void StartCarryLargeObjectPlayerReposition();
  void StartCarryLargeObject();
  void DropCarryLargeObject();
  void StartCarryMultiObject();
  void DropCarryLimbs();
  // The forced release, for every carry type.
  void UnparentCarryObject(bool breakAnim);
  // Something nearer than `minDistance` straight ahead; `distance` is 0 when not.
  bool RaycastWallTooClose(float minDistance, float& distance) const;
  // The floor under the default drop point, or the point itself (false).
  bool RaycastDownDropPoint(platform::Vector3 defaultDropPoint, platform::Vector3& dropPoint) const;

  // ---- entering, leaving and pulling up vehicles ----
  static constexpr float kHeavyVehicleMass = 2000;
  static constexpr float kArmTearSpin = 1.5f;  // rad/s of a heavy vehicle after the pull
  void RePositionPlayerOnVehicleChair();
  void RePositionPlayerDriverOnVehicle(int openDoor);
  void RePositionPlayerPassengerOnVehicle();
  void StartDriveMode();
  void RePosistionPlayerLadderOnVehicle();
  void StartWalkerPilotMode();
  void UnfollowTorso();
  void IsExitingVehicle();
  void EndDriveMode();
  void EndDriveModeEject();
  void EndWalkerPilotMode();
  void CloseCarDoorOutside();
  void SlowDownAnimation();
  void SlowDownAnimationValue(float speed);
  void PullUpVehicle();
  void PlayerGetInVehicleParent();
  void PlayerGetInWalkerParent(platform::Transform* parent);
  void PlayerGetOutVehicleUnParent();
  platform::Routine PlayerGetOutVehicleUnParentDelay(float delay);
  platform::Routine DetachArmsOnHeavyVehicles(float delay);

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<PlayerInteractions>& t);

 private:
  static void RegisterVehicleHandlers(platform::TypeBuilder<PlayerInteractions>& t);
  static void RegisterCarryHandlers(platform::TypeBuilder<PlayerInteractions>& t);
  // The parent of the player's torso hit collider (the player itself without one).
  platform::Transform* torsoBone();
  platform::Transform* dropParent();
  void pauseGroundDetection();
  void showCarryControls(bool show);
  void settlePlayer();
  void wakeBodiesAround(const std::string& exempt);
  void setCarryAnim(bool carrying, int type);
  // The player moved back so that a wall is 1.5 ahead; the distance moved (0 when none).
  float backOffWall(float seconds);
  // A pick-up broken off by a hit push-back: its tweens cancelled, then the forced release.
  void breakOffPickUp(platform::GameObject& carried);
  int bodyPickUps_ = 0;  // body carries started, so a late clear of the record can tell a new one
  void seatOnWheeledVehicle();
  void sitIn(platform::Transform* parent);
  void placeAt(const platform::Transform* at);
  void setAnimatorSpeed(float speed);
  void rearmHitAndRun();
  bool heavyVehicle() const;
  std::string actionWord() const;
  void otherDoor(bool open);
  void setInteractType(int type);
};

}  // namespace game
