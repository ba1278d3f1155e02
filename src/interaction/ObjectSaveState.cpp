// ObjectSaveState: a world object's life, pose and contents in the save store.
#include "interaction/ObjectSaveState.h"

#include "body/A_HitCollissions.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"

namespace game {

using namespace platform;

// One second after the start the stored life is applied first, and the stored pose only if the
// object survives that. From then on LateUpdate watches the global saving flag and writes life and
// pose once each time it rises. The store has no separate mark for a missing pose: a position of
// practically zero means there is none, and hasSaveEntry remembers a positive answer so that the
// store need not be asked again. Calls that find no ObjectTypeScript do nothing, since its
// objectID is the key.
HC_REGISTER_COMPONENT(ObjectSaveState)

namespace {
// The squared length is compared, so 1e-10 means a distance below 0.00001 from the origin.
bool isZero(Vector3 p) { return p.sqrMagnitude() < 1e-10f; }
}  // namespace

void ObjectSaveState::Awake() {
  objType = GetComponent<ObjectTypeScript>();
  aHitCol = GetComponent<A_HitCollissions>();
}

void ObjectSaveState::Start() { StartRoutine(DelayedLoad(1)); }

Routine ObjectSaveState::DelayedLoad(float seconds) {
  co_await Wait(seconds);
  if (LoadLife()) {
    // A stored life of zero or less has already led to Destroy in LoadLife, so no pose is applied
    // to the dying object. An object with a stored life but no A_HitCollissions stops here too.
    A_HitCollissions* hit = hitCollider();
    if (!hit || hit->lifeValue <= 0) co_return;
  }
  LoadTransform();
}

// A neighbour's start may ask before this record's own creation step has run.
ObjectTypeScript* ObjectSaveState::record() const {
  return objType ? objType.get() : GetComponent<ObjectTypeScript>();
}

A_HitCollissions* ObjectSaveState::hitCollider() const {
  return aHitCol ? aHitCol.get() : GetComponent<A_HitCollissions>();
}

bool ObjectSaveState::LoadLife() {
  ObjectTypeScript* ot = record();
  int life = 0;
  if (!ot || !GameDataScript::GetObjLife(ot->objectID, life)) return false;
  if (A_HitCollissions* hit = hitCollider()) hit->lifeValue = life;
  if (life <= 0) Destroy(&gameObject());
  return true;
}

void ObjectSaveState::LoadTransform() {
  ObjectTypeScript* ot = record();
  if (!ot) return;
  Vector3 pos;
  Quaternion rot;
  GameDataScript::GetObjTransform(ot->objectID, pos, rot);
  if (isZero(pos)) return;
  hasSaveEntry = true;
  transform().setPosition(pos);
  transform().setRotation(rot);
}

bool ObjectSaveState::HasSavedTranform() {
  if (hasSaveEntry) return true;
  ObjectTypeScript* ot = record();
  if (!ot) return false;
  Vector3 pos;
  Quaternion rot;
  GameDataScript::GetObjTransform(ot->objectID, pos, rot);
  if (isZero(pos)) return false;
  hasSaveEntry = true;
  return true;
}

void ObjectSaveState::SaveTransform() {
  ObjectTypeScript* ot = record();
  if (!ot) return;
  GameDataScript::SaveObjTransform(ot->objectID, transform());
  hasSaveEntry = true;
}

void ObjectSaveState::SaveTransformDelay(float delay) {
  // The callback holds a Ref and tests it, because the object may be destroyed before the tween
  // completes.
  Ref<ObjectSaveState> self(this);
  Tween::Value(gameObject(), 0.0f, 1.0f, delay)
      .setEase(Ease::OutQuad)
      .setIgnoreTimeScale(true)
      .setOnComplete([self] {
        if (self) self->SaveTransform();
      });
}

void ObjectSaveState::SaveLife() {
  ObjectTypeScript* ot = record();
  A_HitCollissions* hit = hitCollider();
  if (ot && hit) GameDataScript::SaveObjLife(ot->objectID, hit->lifeValue);
}

void ObjectSaveState::LateUpdate() { BroadcastCheck(); }

void ObjectSaveState::BroadcastCheck() {
  // The member isSaving latches the broadcast: it is set after the first write and cleared only
  // when the global flag falls, so a flag held up for 50 frames still causes one write.
  if (!GameDataScript::isSaving) {
    isSaving = false;
    return;
  }
  if (isSaving) return;
  // An object that was not hit writes no life, so LoadLife later finds no new entry from it.
  if (A_HitCollissions* hit = hitCollider(); hit && hit->IsHit()) SaveLife();
  if (HasSavedTranform() || forceInitialSave) SaveTransform();
  isSaving = true;
}

bool ObjectSaveState::GetStorageData(std::string& text) const {
  text.clear();
  ObjectTypeScript* ot = record();
  return ot && GameDataScript::GetStorageItems(ot->objectID, text);
}

void ObjectSaveState::SaveStorageData(const std::string& text) {
  if (ObjectTypeScript* ot = record()) GameDataScript::SaveStorageItems(ot->objectID, text);
}

void ObjectSaveState::Fields(FieldVisitor& v) {
  v("forceInitialSave", forceInitialSave);
  v("objType", objType);
}

void ObjectSaveState::RuntimeState(FieldVisitor& v) const {
  // The method is const, so the visitor gets a local copy to bind to.
  bool entry = hasSaveEntry;
  v("hasSaveEntry", entry);
}

}  // namespace game
