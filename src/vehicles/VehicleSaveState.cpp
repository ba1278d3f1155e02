// VehicleSaveState: pose and part life entries, the settle after loading, and
// the write once per save broadcast.
#include "vehicles/VehicleSaveState.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Time.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleDamageSys.h"
#include "weapons/MountedWeapon.h"
#include "weapons/WeaponStorageCarExt.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehicleSaveState)

void VehicleSaveState::Register(TypeBuilder<VehicleSaveState>& t) {
  t.routine(routine::InitializationDelayRoutine, &VehicleSaveState::InitializationDelayRoutine);
  // The routine's name belongs to FreezePositionDelay; the method called FreezePositionRoutine is
  // the plain call that starts it.
  t.routine(routine::FreezePositionRoutine, &VehicleSaveState::FreezePositionDelay);
  t.routine(routine::SettleAfterLoad, &VehicleSaveState::SettleAfterLoad);
}

void VehicleSaveState::Awake() {
  // A damage model that is already set is kept; the lookup only fills an empty reference.
  if (!vehDamageSys) vehDamageSys = GetComponent<VehicleDamageSys>();
}

void VehicleSaveState::Start() { StartRoutine(routine::InitializationDelayRoutine); }

Routine VehicleSaveState::InitializationDelayRoutine() {
  // The wait counts real time, so a changed time scale does not stretch it. Pose and part life are
  // then restored in the same resume.
  co_await WaitRealtime(kLoadDelay);
  LoadTransform();
  LoadSavedLifeValues();
}

void VehicleSaveState::SaveTransform() {
  GameDataScript::SaveObjTransform(vehicleUID, transform());
  hasSaveEntry = true;
  Log::Info(">>> Save Vehicle Tranform: " + vehicleUID);
}

bool VehicleSaveState::HasSavedTranform() {
  // Only a positive answer is remembered. Without an entry the save data is asked again on each
  // call, so an entry made later is still noticed.
  if (hasSaveEntry) return true;
  Vector3 position;
  Quaternion rotation;
  GameDataScript::GetObjTransform(vehicleUID, position, rotation);
  if (GameDataScript::IsZeroPosition(position)) return false;
  hasSaveEntry = true;
  return true;
}

void VehicleSaveState::LoadTransform() {
  Vector3 position;
  Quaternion rotation;
  GameDataScript::GetObjTransform(vehicleUID, position, rotation);
  // A zero position means there is no entry: the vehicle stays where the scene put it and its body
  // is not touched.
  if (GameDataScript::IsZeroPosition(position)) return;
  hasSaveEntry = true;
  transform().setPosition(position);
  transform().setRotation(rotation);  // the body follows its transform
  auto* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  // Kinematic and fully frozen before the next physics step, so a restored pose that touches the
  // ground or another body does not push the vehicle away. SettleAfterLoad undoes both in turn.
  rb->setIsKinematic(true);
  rb->setConstraints(FreezeAll);
  StartRoutine(routine::SettleAfterLoad);
}

// Held for one stage, then dynamic but frozen for another, then free; the
// velocity is damped all the while so nothing left over throws the body.
Routine VehicleSaveState::SettleAfterLoad() {
  for (int stage = 0; stage < 2; ++stage) {
    for (float t = 0; t < kHoldSeconds;) {
      co_await NextFrame();
      t += Time::deltaTime();
      // The damping is per frame, not per second: a speed of 5 becomes 0.5 after one frame and
      // 0.05 after two. The body is fetched anew after each wait because it may be gone by then.
      if (auto* rb = GetComponent<Rigidbody>()) rb->setVelocity(rb->velocity() / 10.0f);
    }
    auto* rb = GetComponent<Rigidbody>();
    if (!rb) co_return;
    // The constraints are still FreezeAll when the body turns dynamic here; they are lifted only
    // when the second stage ends, about four seconds after the load.
    if (stage == 0) rb->setIsKinematic(false);
    else rb->setConstraints(ConstraintsNone);
  }
}

void VehicleSaveState::LoadSavedLifeValues() {
  std::string values;
  // Without an entry the parts keep the life they started with.
  if (!GameDataScript::GetVehicleLifeValues(vehicleUID, values)) return;
  if (VehicleDamageSys* d = vehDamageSys.get()) d->SetLifeValues(values);
}

void VehicleSaveState::SaveLifeValues() {
  if (VehicleDamageSys* d = vehDamageSys.get()) GameDataScript::SaveVehicleLifeValues(vehicleUID, d->GetLifeValuesString());
}

void VehicleSaveState::LateUpdate() { saveBroadcast(); }

// Polled each frame and acts on the rise of the broadcast: the local isSaving latches after the
// write and falls only when the broadcast does, so a broadcast lasting many frames writes once.
void VehicleSaveState::saveBroadcast() {
  if (!GameDataScript::isSaving) {
    isSaving = false;
    return;
  }
  if (isSaving) return;
  VehicleDamageSys* d = vehDamageSys.get();
  if (d && d->HasDamage()) SaveLifeValues();
  // The broadcast renews a pose entry but does not create the first one; that takes a direct
  // SaveTransform call. Mounted weapons and storage are written under the same condition.
  if (HasSavedTranform()) {
    SaveTransform();
    // Not every carrier of this component has guns or storage (the crawler droid).
    if (auto* mount = GetComponentInChildren<MountedWeapon>(true)) mount->SaveMountedWeapons();
    if (auto* storage = GetComponent<WeaponStorageCarExt>()) storage->SaveAllStorage();
  }
  isSaving = true;
}

void VehicleSaveState::FreezePositionRoutine(float duration) { StartRoutine(routine::FreezePositionRoutine, duration); }

// For the duration the body can move and turn about its vertical axis but cannot tip over.
// setConstraints replaces the whole set, so the end clears every constraint, not just these two.
Routine VehicleSaveState::FreezePositionDelay(float duration) {
  if (auto* rb = GetComponent<Rigidbody>()) rb->setConstraints(FreezeRotationX | FreezeRotationZ);
  co_await WaitRealtime(duration);
  if (auto* rb = GetComponent<Rigidbody>()) rb->setConstraints(ConstraintsNone);
}

void VehicleSaveState::Fields(FieldVisitor& v) {
  v("vehicleUID", vehicleUID);
  v("vehDamageSys", vehDamageSys);
  v("hasSaveEntry", hasSaveEntry);
  v("isSaving", isSaving);
}

}  // namespace game
