// VehicleCFInput: the driver door, the passenger and rear doors, the side
// storages and the truck ramp. Clips play on the vehicle's legacy clip player.
#include "vehicles/VehicleCFInput.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponStorageCarExt.h"

namespace game {

using namespace platform;

namespace {
// Keeps the open or closed state of the vehicle's doors, storages and ramp, and pairs each change
// with an animation clip, a sound and the colliders of the contents stored there. The passenger
// door, rear door and side storages go through shared open and shut helpers, while the driver door
// and ramp have their own steps. Closing the driver door also closes whatever else is still open,
// through a silent, queued variant. The flags are true while closed, and the physics step reads
// the ramp's flag to hold the vehicle still.
constexpr float kDoorVolume = 3;
constexpr float kRampMotorVolume = 2;
constexpr float kReopenCloseDelay = 1;
}  // namespace

void VehicleCFInput::playClip(const std::string& clip, bool queued) {
  Animation* a = anim_.get();
  if (!a || clip.empty()) return;
  if (queued) a->PlayQueued(clip);
  else a->Play(clip);
}

void VehicleCFInput::playSound(const std::string& clip, float volume) {
  AudioSource* a = audioSource.get();
  if (a && !clip.empty()) a->PlayOneShot(clip, volume);
}

void VehicleCFInput::OpenDoorL() {
  if (doorLOpenAnim.empty()) return;
  GameObject* door = driverDoor.get();
  if (!driverDoor || (door && door->activeInHierarchy())) {
    // Opening a door that is already open counts as a request to shut it: the close runs one
    // second later and the flag stays false until then.
    if (!isDriverDoorClose) {
      StartRoutine(routine::CloseDoorLDelay, kReopenCloseDelay);
      return;
    }
    playClip(doorLOpenAnim, false);
    playSound(doorOpenSound, kDoorVolume);
  }
  // Also reached when the door object is set but inactive: no clip or sound plays, yet the door
  // counts as open.
  isDriverDoorClose = false;
}

// Ends in the full CloseDoorL, so the delayed close also shuts the other open compartments.
Routine VehicleCFInput::CloseDoorLDelay(float seconds) {
  co_await Wait(seconds);
  CloseDoorL();
}

// Skips a compartment that is already closed, so its clip isn't queued again. Queuing lets several
// closing clips play one after another rather than cut each other off.
void VehicleCFInput::closeCompartment(bool& closedFlag, const std::string& clip, StorageLocation at) {
  if (closedFlag) return;
  playClip(clip, true);
  closedFlag = true;
  if (WeaponStorageCarExt* s = storageExt_.get()) s->EnableContentColliders(false, at);
}

void VehicleCFInput::CloseDoorL() {
  // Without a closing clip for the driver door the call stops here, and the other compartments
  // keep their state too.
  if (doorLCloseAnim.empty()) return;
  if (GameObject* door = driverDoor.get(); door && door->activeInHierarchy()) {
    playClip(doorLCloseAnim, false);
    playSound(doorCloseSound, kDoorVolume);
  }
  closeCompartment(isPassengerDoorClose, doorRCloseAnim, StorageLocation::PassengerDoorR);
  // The ramp is queued ahead of the rear door so that it folds up first.
  closeCompartment(isTruckRampClose, truckRampCloseAnim, StorageLocation::RearDoor);
  closeCompartment(isRearDoorClose, doorBackCloseAnim, StorageLocation::RearDoor);
  closeCompartment(isLeftStorageClose, doorStoreLCloseAnim, StorageLocation::StorageLeft);
  closeCompartment(isRightStorageClose, doorStoreRCloseAnim, StorageLocation::StorageRight);
  isDriverDoorClose = true;
}

void VehicleCFInput::openCompartment(bool& closedFlag, const std::string& clip, StorageLocation at) {
  playClip(clip, false);
  closedFlag = false;
  if (WeaponStorageCarExt* s = storageExt_.get()) s->EnableContentColliders(true, at);
  playSound(doorOpenSound, kDoorVolume);
}

void VehicleCFInput::shutCompartment(bool& closedFlag, const std::string& clip, StorageLocation at, bool queued) {
  playClip(clip, queued);
  closedFlag = true;
  if (WeaponStorageCarExt* s = storageExt_.get()) s->EnableContentColliders(false, at);
  playSound(doorCloseSound, kDoorVolume);
}

void VehicleCFInput::OpenDoorR() { openCompartment(isPassengerDoorClose, doorROpenAnim, StorageLocation::PassengerDoorR); }
void VehicleCFInput::CloseDoorR() {
  shutCompartment(isPassengerDoorClose, doorRCloseAnim, StorageLocation::PassengerDoorR, false);
}
void VehicleCFInput::OpenDoorBack() { openCompartment(isRearDoorClose, doorBackOpenAnim, StorageLocation::RearDoor); }

void VehicleCFInput::CloseDoorBack() {
  // The ramp folds up before the rear door can close over it.
  const bool rampFirst = !isTruckRampClose;
  // rampFirst was read before this block sets the flag to true. The shut call below still needs
  // the old answer, to queue the door clip behind the ramp's instead of replacing it.
  if (rampFirst) {
    playClip(truckRampCloseAnim, false);
    isTruckRampClose = true;
  }
  shutCompartment(isRearDoorClose, doorBackCloseAnim, StorageLocation::RearDoor, rampFirst);
}

void VehicleCFInput::OpenLeftSideStorage() {
  openCompartment(isLeftStorageClose, doorStoreLOpenAnim, StorageLocation::StorageLeft);
}
void VehicleCFInput::CloseLeftSideStorage() {
  shutCompartment(isLeftStorageClose, doorStoreLCloseAnim, StorageLocation::StorageLeft, false);
}
void VehicleCFInput::OpenRightSideStorage() {
  openCompartment(isRightStorageClose, doorStoreROpenAnim, StorageLocation::StorageRight);
}
void VehicleCFInput::CloseRightSideStorage() {
  shutCompartment(isRightStorageClose, doorStoreRCloseAnim, StorageLocation::StorageRight, false);
}

void VehicleCFInput::OpenTruckRamp() {
  playClip(truckRampOpenAnim, false);
  // From the next physics step, FixedUpdate sees this flag and makes the body kinematic with zero
  // velocity.
  isTruckRampClose = false;
  playSound(doorOpenSound, kDoorVolume);
  playSound(rampOpenSound, kRampMotorVolume);
}

void VehicleCFInput::CloseTruckRamp() {
  playClip(truckRampCloseAnim, false);
  isTruckRampClose = true;
  playSound(doorOpenSound, kDoorVolume);
  playSound(rampCloseSound, kRampMotorVolume);
}

}  // namespace game
