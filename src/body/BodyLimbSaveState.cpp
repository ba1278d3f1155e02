// A world body's save entries: written at the save broadcast and on request,
// read back at scene start to put a lying body where it lay.
#include "body/BodyLimbSaveState.h"

#include "body/BasicRagdoll.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsPartManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;
using Model = LimbsPartManager::LimbsModelType;

// Keeps one body's transform, limb lives, limb list and start pose under its uID, and puts the
// body back from them at scene start. Start launches two real-time waits: after 1 s Initialize
// restores the body, and after 2 s startupHold falls, which lets LateUpdate and SaveBodyLifeAndPos
// write. The restore needs a saved transform; the start pose then decides between lying in a pose
// and falling into the ragdoll. Later writes follow the rise of GameDataScript::isSaving or a
// direct call, and readyToDestroy blocks them once the entries are removed.
HC_REGISTER_COMPONENT(BodyLimbSaveState)

void BodyLimbSaveState::Register(TypeBuilder<BodyLimbSaveState>& t) {
  t.handler(message::WeaponIsRemoved, &BodyLimbSaveState::WeaponIsRemovedReciecer);
  t.routine(routine::InitializeDelay, &BodyLimbSaveState::InitializeDelay);
  t.routine(routine::StartupHoldDelay, &BodyLimbSaveState::StartupHoldDelay);
  t.routine(routine::FallDownRagdollDelay, &BodyLimbSaveState::FallDownRagdollDelay);
}

void BodyLimbSaveState::Awake() {
  startupHold = true;
  damageSys = GetComponent<HumanoidDamageSys>();
  limbManager = GetComponent<LimbsPartManager>();
}

void BodyLimbSaveState::Start() {
  startupHold = true;
  // A dummy gets no restore from here, while a body without a limb manager does. The 1 s wait ends
  // before the 2 s hold, so the entries are read before SaveBodyLifeAndPos may overwrite them,
  // unless ClearStartUpHold is called sooner.
  if (!limbManager || limbManager->modelType != Model::Dummy) StartRoutine(routine::InitializeDelay, 1.0f);
  StartRoutine(routine::StartupHoldDelay, 2.0f);
}

Routine BodyLimbSaveState::InitializeDelay(float seconds) {
  co_await WaitRealtime(seconds);
  Initialize();
}

Routine BodyLimbSaveState::StartupHoldDelay(float seconds) {
  co_await WaitRealtime(seconds);
  startupHold = false;
}

Routine BodyLimbSaveState::FallDownRagdollDelay(float seconds) {
  co_await WaitRealtime(seconds);
  if (damageSys) damageSys->FallDownRagdollPassives();
}

// ---- start-up ----

void BodyLimbSaveState::Initialize() {
  Model model = limbManager ? limbManager->modelType : Model::Passive;
  if (HasSavedTranform()) {
    int pose = GetStartPose();
    // Pose 0 is a valid pose. A body whose animator lacks the parameter was saved with -1 and goes
    // on to the ragdoll branch.
    if (pose >= 0) {
      LoadBodyTransform();
      if (auto* animator = GetComponent<Animator>()) {
        animator->setEnabled(true);
        animator->Rebind();
        if (animator->HasParameter("StartPose")) animator->SetInteger("StartPose", pose);
      }
      if (limbManager) limbManager->passivePose = pose;
      gameObject().setTag(tag::DeadTag);  // a saved lying body is a dead body
      return;
    }
    // An AI or player body with a saved transform but no pose is not moved here, and the return
    // below also keeps it from the ragdollOnStart test.
    if (model == Model::Passive) {
      if (limbManager) limbManager->passivePose = 0;
      LoadBodyTransformWithUpAdjust();
      StartRoutine(routine::FallDownRagdollDelay, 0.1f);
    }
    return;
  }
  if (ragdollOnStart) StartRoutine(routine::FallDownRagdollDelay, 0.1f);
}

void BodyLimbSaveState::LoadBodyTransform() {
  Model model = limbManager ? limbManager->modelType : Model::Passive;
  if (model != Model::Passive && model != Model::AI) return;
  Vector3 p;
  Quaternion r;
  GameDataScript::GetObjTransform(uID, p, r);
  // A zero position stands for no entry, so the body keeps its scene place instead of jumping to
  // the origin.
  if (GameDataScript::IsZeroPosition(p)) return;
  transform().SetPositionAndRotation(p, r);
}

void BodyLimbSaveState::LoadBodyTransformWithUpAdjust() {
  if (limbManager && limbManager->modelType != Model::Passive) return;
  Vector3 p;
  Quaternion r;
  GameDataScript::GetObjTransform(uID, p, r);
  if (GameDataScript::IsZeroPosition(p)) return;
  // The lift gives the body room to fall: a saved height of 1.0 comes back as 1.25, and the
  // ragdoll that Initialize starts 0.1 s later drops it the rest of the way.
  transform().SetPositionAndRotation(p + Vector3::up() * 0.25f, r);
  ragdollOnStart = true;
}

// ---- reading ----

std::optional<std::vector<int>> BodyLimbSaveState::GetLifeValues() const {
  std::vector<int> lives;
  if (!GameDataScript::GetBodyLife(uID, lives)) return std::nullopt;
  return lives;
}

std::optional<std::vector<std::string>> BodyLimbSaveState::GetSavedLimbs() const {
  std::vector<std::string> limbs;
  if (!GameDataScript::GetBodyLimbs(uID, limbs)) return std::nullopt;
  return limbs;
}

bool BodyLimbSaveState::HasSavedTranform() {
  // A positive answer is kept; a negative one is looked up again on the next call.
  if (hasSaveEntry) return true;
  Vector3 p;
  Quaternion r;
  return GetSavedTransform(p, r);
}

bool BodyLimbSaveState::GetSavedTransform(Vector3& position, Quaternion& rotation) {
  // Cleared first, so that a failed lookup leaves it false. LateUpdate reads this flag too:
  // without a saved transform the body does not answer the save broadcast.
  hasSaveEntry = false;
  GameDataScript::GetObjTransform(uID, position, rotation);
  if (GameDataScript::IsZeroPosition(position)) return false;
  hasSaveEntry = true;
  return true;
}

int BodyLimbSaveState::GetStartPose() const { return GameDataScript::GetBodyStartPose(uID); }

bool BodyLimbSaveState::IsTorsoAlive() const {
  auto lives = GetLifeValues();
  // Index 1 is the torso, in the slot order of GetLimbLifeValues. A missing entry or a list
  // shorter than two counts as not alive.
  return lives && lives->size() > 1 && (*lives)[1] > 0;
}

bool BodyLimbSaveState::RaycastFloorIfVehicle(Vector3 position) const {
  int layer = ProjectSettings::current().layerByName("Vehicles");
  // A negative layer number cannot be shifted into a mask. Layer 9, for example, gives the mask
  // 512, and the ray then tests that layer alone.
  if (layer < 0) return false;
  return Physics::Raycast(position, Vector3::down(), 10, 1 << layer);
}

// ---- writing ----

int BodyLimbSaveState::animatorStartPose() const {
  auto* animator = GetComponent<Animator>();
  return animator && animator->HasParameter("StartPose") ? animator->GetInteger("StartPose") : -1;
}

void BodyLimbSaveState::SaveStartPose() {
  if (readyToDestroy) return;
  GameDataScript::SaveBodyStartPose(uID, animatorStartPose());
}

void BodyLimbSaveState::RemoveStartPose() { GameDataScript::RemoveBodyStartPose(uID); }

void BodyLimbSaveState::SaveLimbs(const std::string& limbs) {
  if (!enabled() || readyToDestroy) return;
  GameDataScript::playerData.SaveString("LIMB-" + uID, limbs);
}

void BodyLimbSaveState::SaveLifeValues() {
  if (!enabled() || readyToDestroy || !damageSys) return;
  if (limbManager && limbManager->modelType == Model::Player) return;
  LifeList lives = damageSys->GetLimbLifeValues();
  GameDataScript::SaveBodyLife(uID, std::vector<int>(lives.begin(), lives.end()));
}

void BodyLimbSaveState::SaveBodyLifeAndPos() {
  // While the start-up hold lasts nothing is written, so a body that is still being set up cannot
  // replace its own good entry.
  if (!enabled() || startupHold || readyToDestroy || !limbManager) return;
  std::vector<int> lives;
  if (damageSys) {
    LifeList l = damageSys->GetLimbLifeValues();
    lives.assign(l.begin(), l.end());
  }
  switch (limbManager->modelType) {
    case Model::Passive:
    case Model::AI:
      GameDataScript::SaveObjTransform(uID, transform());
      GameDataScript::SaveBodyLife(uID, lives);
      SaveLimbs(limbManager->GetLimbsInUse());
      break;
    case Model::Dummy:
      // The first save turns a dummy into a passive body; from the next save on it takes the case
      // above.
      limbManager->modelType = Model::Passive;
      SaveLimbs(limbManager->GetLimbsInUse());
      GameDataScript::SaveObjTransform(uID, transform());
      GameDataScript::SaveBodyLife(uID, lives);
      break;
    case Model::Player:
      break;
  }
  // A body lying in its ragdoll comes back by falling again, not in a pose.
  auto* ragdoll = GetComponent<BasicRagdoll>();
  if (ragdoll && (ragdoll->isRagdollState || ragdoll->isRagdollPose)) RemoveStartPose();
  else GameDataScript::SaveBodyStartPose(uID, animatorStartPose());
}

void BodyLimbSaveState::RemoveBodySaveData() {
  // Raised together with the removal, because the object may live on for seconds
  // (DestroyedTorsoRoutine waits before destroying it) and a save in that time would write the
  // entries again.
  readyToDestroy = true;
  GameDataScript::RemoveAllBodyData(uID);
}

// ---- the save broadcast ----

void BodyLimbSaveState::LateUpdate() {
  if (startupHold || !hasSaveEntry) return;
  // Answers the rise of the broadcast once: if the global flag stays up for ten frames, the first
  // one saves and the member flag holds off the other nine. A broadcast that rises during the
  // start-up hold is answered when the hold ends, if it is still up.
  if (GameDataScript::isSaving && !isSaving) {
    Log::Info("Body Saved: " + uID);
    SaveBodyLifeAndPos();
    isSaving = true;
  } else if (!GameDataScript::isSaving) {
    isSaving = false;
  }
}

void BodyLimbSaveState::WeaponIsRemovedReciecer(WeaponType* weapon) {
  std::string what = weapon ? weapon->gameObject().name() : std::string("none");
  Log::Info("WeaponIsRemovedReciecer: " + gameObject().name() + " Weapon: " + what);
}

void BodyLimbSaveState::Fields(FieldVisitor& v) {
  v("uID", uID);
  v("ragdollOnStart", ragdollOnStart);
  v("readyToDestroy", readyToDestroy);
  v("startupHold", startupHold);
  v("hasSaveEntry", hasSaveEntry);
  v("isSaving", isSaving);
}

}  // namespace game
