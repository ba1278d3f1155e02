// VehicleSaveState: pose and part life entries, the settle after loading, and
// the write once per save broadcast.
#include "vehicles/VehicleSaveState.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleDamageSys.h"
#include "weapons/WeaponStorageCarExt.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehicleSaveState)

void VehicleSaveState::Register(TypeBuilder<VehicleSaveState>& t) {
  t.routine(routine::InitializationDelayRoutine, &VehicleSaveState::InitializationDelayRoutine);
  t.routine(routine::FreezePositionRoutine, &VehicleSaveState::FreezePositionDelay);
}

void VehicleSaveState::Awake() {
  if (!vehDamageSys) vehDamageSys = GetComponent<VehicleDamageSys>();
}

void VehicleSaveState::Start() { StartRoutine(routine::InitializationDelayRoutine); }

Routine VehicleSaveState::InitializationDelayRoutine() {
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
  if (GameDataScript::IsZeroPosition(position)) return;
  hasSaveEntry = true;
  transform().setPosition(position);
  transform().setRotation(rotation);  // the body follows its transform
  auto* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  rb->setIsKinematic(true);
  rb->setConstraints(FreezeAll);
  // Held for one stage, then dynamic but frozen for another, then free; the
  // velocity is damped all the while so nothing left over throws the body.
  Ref<Rigidbody> body(rb);
  auto damp = [body](float) {
    if (Rigidbody* b = body.get()) b->setVelocity(b->velocity() / 10.0f);
  };
  Ref<GameObject> owner(&gameObject());
  Tween::Value(gameObject(), 0.0f, 1.0f, kHoldSeconds).setOnUpdate(damp).setOnComplete([body, owner, damp] {
    Rigidbody* b = body.get();
    GameObject* go = owner.get();
    if (!b || !go) return;
    b->setIsKinematic(false);
    Tween::Value(*go, 0.0f, 1.0f, kHoldSeconds).setOnUpdate(damp).setOnComplete([body] {
      if (Rigidbody* b2 = body.get()) b2->setConstraints(ConstraintsNone);
    });
  });
}

void VehicleSaveState::LoadSavedLifeValues() {
  std::string values;
  if (!GameDataScript::GetVehicleLifeValues(vehicleUID, values)) return;
  if (VehicleDamageSys* d = vehDamageSys.get()) d->SetLifeValues(values);
}

void VehicleSaveState::SaveLifeValues() {
  if (VehicleDamageSys* d = vehDamageSys.get()) GameDataScript::SaveVehicleLifeValues(vehicleUID, d->GetLifeValuesString());
}

void VehicleSaveState::LateUpdate() { saveBroadcast(); }

void VehicleSaveState::saveBroadcast() {
  if (!GameDataScript::isSaving) {
    isSaving = false;
    return;
  }
  if (isSaving) return;
  VehicleDamageSys* d = vehDamageSys.get();
  if (d && d->HasDamage()) SaveLifeValues();
  if (HasSavedTranform()) {
    SaveTransform();
    // Not every carrier of this component has guns or storage (the crawler droid).
    if (auto* storage = GetComponent<WeaponStorageCarExt>()) storage->SaveAllStorage();
  }
  isSaving = true;
}

void VehicleSaveState::FreezePositionRoutine(float duration) { StartRoutine(routine::FreezePositionRoutine, duration); }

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
