/*
 * Keeps a large object's pose and part life values in the game data under its UID. Both are loaded
 * shortly after start and written once whenever a game save begins, which LateUpdate detects by
 * polling GameDataScript::isSaving. hasSaveEntry remembers that a pose record exists, and that
 * decides whether a game save writes the pose. The layer swap for carrying is separate and keeps
 * its own two lists.
 */
#include "interaction/LargeObjectSaveState.h"

#include "interaction/CarriedColliderLayers.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"
#include "vehicles/VehicleDamageSys.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(LargeObjectSaveState)

void LargeObjectSaveState::Awake() {
  if (!damageSys) damageSys = GetComponent<VehicleDamageSys>();
}

void LargeObjectSaveState::Start() { StartRoutine(DelayedLoad(0.5f)); }

Routine LargeObjectSaveState::DelayedLoad(float seconds) {
  co_await WaitRealtime(seconds);
  LoadTransform();
  LoadSavedLifeValues();
}

void LargeObjectSaveState::SaveTransform() {
  GameDataScript::SaveObjTransform(UID, transform());
  hasSaveEntry = true;
  // The pose is written first: a missing receiver is reported after it.
  SendMessage("SaveContentsPosition");
}

namespace {
// Uses a tween from 0 to 1 purely as a timer in unscaled time. Only its completion is used, so the
// ease does not affect when `done` runs.
void afterReal(Component& owner, float delay, Ease ease, std::function<void()> done) {
  Tween::Value(owner.gameObject(), 0.0f, 1.0f, delay).setEase(ease).setIgnoreTimeScale(true).setOnComplete(std::move(done));
}
}  // namespace

void LargeObjectSaveState::SaveTransformDelay(float delay) {
  // The callback holds a Ref and tests it, because the object may be destroyed before the delay
  // ends.
  Ref<LargeObjectSaveState> self(this);
  afterReal(*this, delay, Ease::InOutSine, [self] {
    if (self) self->SaveTransform();
  });
}

void LargeObjectSaveState::SaveLifeValues() {
  if (damageSys) GameDataScript::SaveLargeObjLifeValues(UID, damageSys->GetLifeValuesString());
}

void LargeObjectSaveState::LoadSavedLifeValues() {
  std::string values;
  if (damageSys && GameDataScript::GetLargeObjLifeValues(UID, values)) damageSys->SetLifeValues(values);
}

void LargeObjectSaveState::LoadTransform() {
  Vector3 pos;
  Quaternion rot;
  GameDataScript::GetObjTransform(UID, pos, rot);
  // A position within 0.00001 of the origin means "no record", and the object keeps its scene
  // pose. The test is on the squared length: (0, 0, 0.001) gives 1e-6 and counts as saved.
  if (pos.sqrMagnitude() < 1e-10f) return;
  hasSaveEntry = true;
  transform().setPosition(pos);
  transform().setRotation(rot);
}

bool LargeObjectSaveState::HasSavedTranform() {
  // Once a record is known, the game data is not asked again.
  if (hasSaveEntry) return true;
  Vector3 pos;
  Quaternion rot;
  GameDataScript::GetObjTransform(UID, pos, rot);
  if (pos.sqrMagnitude() < 1e-10f) return false;
  hasSaveEntry = true;
  return true;
}

void LargeObjectSaveState::LateUpdate() { BroadcastCheck(); }

// Acts on the start of a save, not on every frame of it. The first frame with the global flag set
// writes and raises the member isSaving; later frames return early, and the member drops when the
// global flag does, ready for the next save.
void LargeObjectSaveState::BroadcastCheck() {
  if (!GameDataScript::isSaving) {
    isSaving = false;
    return;
  }
  if (isSaving) return;
  if (damageSys && damageSys->HasDamage()) SaveLifeValues();
  // An object with no pose record is not given one here; its first record comes from a direct
  // SaveTransform call.
  if (HasSavedTranform()) SaveTransform();
  isSaving = true;
}

void LargeObjectSaveState::ChangeAllCollidersLayer(int layer) {
  carriedlayers::Change(transform(), layer, collidersTransform, collidersOrigLayer);
}

void LargeObjectSaveState::RestoreAllCollidersLayer() { carriedlayers::Restore(collidersTransform, collidersOrigLayer); }

void LargeObjectSaveState::RestoreAllCollidersLayerDelay(float delay) {
  Ref<LargeObjectSaveState> self(this);
  // The lists are read when the delay ends, so a layer change made during it is undone as well.
  afterReal(*this, delay, Ease::InOutSine, [self] {
    if (self) self->RestoreAllCollidersLayer();
  });
}

void LargeObjectSaveState::Fields(FieldVisitor& v) {
  v("UID", UID);
  v("damageSys", damageSys);
}

}  // namespace game
