// The player's core transfer: a dummy body made at the player's place takes
// the limbs the player leaves behind, and the player moves into another torso,
// either still inside a whole body or lying loose.
#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/BasicRagdoll.h"
#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "enemies/AI_Weapons.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/PlayerInteractions.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/ground/GroundSlopeDetection.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameVocabulary.h"
#include "terminal/PlayerStatsManager.h"
#include "world/camera/CamGuideControl.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

namespace {
// Moves the player into another torso in steps that depend on their order. PreLoadDummyBody puts
// an empty dummy at the player's place; SwitchPlayerTorso later dresses it through
// ShowDummyPlayerBody and only then loads the new limbs onto the player. The new torso comes from
// limbPickUpCache, and its parent decides whether transferIntoBody or transferIntoLooseTorso does
// the work. The dummy's save component waits in dummyToSave_, so that the transfer can give it the
// taken torso's save id before SaveDummyBodyDelay writes it.
bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }
std::vector<float> scaleList(const std::array<float, 6>& scales) { return {scales.begin(), scales.end()}; }
// A torso still worn by a whole body sits under that body's "Spine_02".
bool insideWholeBody(const ObjectTypeScript& torso) {
  // Only the direct parent is looked at; a torso without a parent counts as loose.
  const Transform* parent = torso.transform().parent();
  return parent && parent->gameObject().name() == "Spine_02";
}
}  // namespace

// Has to run before SwitchPlayerTorso. When the catalogue or its template is missing no dummy is
// made, and the switch then refuses the transfer.
void LimbsPartManager::PreLoadDummyBody(int animationType) {
  LimbsCollection* cat = LimbsCollection::collection.get();
  if (!cat || cat->dummyBodyPrefab.empty() || !TemplateExists(cat->dummyBodyPrefab)) return;
  // A preload no transfer used is replaced, not left lying next to the new one.
  if (GameObject* unused = dummyBodyPreload.get()) Destroy(*unused);
  GameObject* dummy = InstantiateTemplate(cat->dummyBodyPrefab, transform().position(), transform().rotation());
  dummyBodyPreload = dummy;
  if (!dummy) return;
  if (auto* limbs = dummy->GetComponent<LimbsPartManager>()) {
    // Set before loading: under the Dummy type the delayed LoadInitialData leaves the limbs alone,
    // so it can't overwrite those ShowDummyPlayerBody puts on.
    limbs->modelType = LimbsModelType::Dummy;
    // Six empty slots turn the dummy's parts off and mark its slots detached until the player's
    // limbs arrive.
    LimbList none;
    none.fill(kNoLimb);
    limbs->LoadLimbsInUse(none, LifeList{});
  }
  if (auto* animator = dummy->GetComponent<Animator>())
    if (animator->HasParameter("PoseType")) animator->SetInteger("PoseType", animationType);
  dummy->setTag(tag::DeadTag);
}

void LimbsPartManager::ShowDummyPlayerBody() {
  GameObject* dummy = dummyBodyPreload.get();
  HumanoidDamageSys* d = damageSys_.get();
  if (!dummy || !d) return;
  auto* limbs = dummy->GetComponent<LimbsPartManager>();
  auto* dummyBody = dummy->GetComponent<HumanoidDamageSys>();
  if (!limbs || !dummyBody) return;
  // Reads the player's own slots and lives, so it must run before the transfer replaces them.
  limbs->LoadLimbsInUse(partIDs_inUse, d->GetLimbLifeValues());
  dummyBody->SetAllLimbScale(scaleList(d->GetAllLimbScale()));
  auto* controls = GetComponent<ZK_PlayerControls>();
  // A prone player leaves the dummy in pose 3, any other in pose 2; only pose 3 also drops it as a
  // ragdoll.
  limbs->passivePose = controls && controls->isProning ? 3 : 2;
  if (limbs->passivePose == 3) dummyBody->FallDownRagdollPassives();
  dummyBody->CheckAllForRedlineDamage();
  dummyToSave_ = dummy->GetComponent<BodyLimbSaveState>();
  StartRoutine(SaveDummyBodyDelay(1));
}

Routine LimbsPartManager::SaveDummyBodyDelay(float seconds) {
  co_await WaitRealtime(seconds);
  // A dummy destroyed during the wait gives null here, and nothing is saved.
  BodyLimbSaveState* save = dummyToSave_.get();
  dummyToSave_ = nullptr;
  if (!save) co_return;
  save->ClearStartUpHold();
  save->SaveBodyLifeAndPos();
}

void LimbsPartManager::SwitchPlayerTorso(int coreTransferAnimType) {
  ObjectTypeScript* torso = limbPickUpCache.get();
  bool wholeBody = torso && insideWholeBody(*torso);
  // All six limbs are taken from a whole body, not just its torso, so its manager is needed as
  // well.
  auto* host = wholeBody ? torso->GetComponentInParent<LimbsPartManager>() : nullptr;
  // Without a dummy to leave behind, the limbs worn now would be lost: no transfer.
  bool usable = torso && has(LimbTypePartID(torso->objectType), "-torso") && dummyBodyPreload && damageSys_ &&
                (!wholeBody || (host && host->GetComponent<HumanoidDamageSys>()));
  if (!usable) {
    // A refused transfer ends here with the player's limbs unchanged, and the dummy is removed
    // because nothing will dress it.
    breakAnimation();
    if (GameObject* dummy = dummyBodyPreload.get()) Destroy(*dummy);
    dummyBodyPreload = nullptr;
    return;
  }
  // Kept before the player moves: the camera later glides from this place to the new one.
  Vector3 dummyPos = dummyBodyPreload->transform().position();
  if (auto* weapons = GetComponent<PlayerWeapons>()) weapons->DropAllWeapons(false);
  ShowDummyPlayerBody();
  if (wholeBody) transferIntoBody(*host, coreTransferAnimType);
  else transferIntoLooseTorso(*torso);
  dummyBodyPreload = nullptr;  // a body of its own now

  if (auto* guide = GetComponentInChildren<CamGuideControl>(true)) guide->SmoothMoveFrom(dummyPos);
  if (auto* camera = GetComponent<CameraPPManager>()) camera->TransferTorsoEffects();
  // The new limbs stay hidden for a tenth of a second of real time, then ShowLimbsDelay turns them
  // on again.
  HideCurrentLimbs(0.1f);
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->CheckForRedlineDamage();
  if (auto* controls = GetComponent<ZK_PlayerControls>()) controls->HideUIMarker();
  limbPickUpCache = nullptr;
  if (!playerInteractions) playerInteractions = GetComponent<PlayerInteractions>();
  if (PlayerInteractions* pi = playerInteractions.get()) pi->ResetInteractionCollider();
  // The player was set down at the new place in one step, so the ground checks are held and the
  // air time starts again from zero.
  if (auto* ground = GetComponent<GroundSlopeDetection>()) {
    ground->HoldChecks(2);
    ground->ResetAirTime(0);
  }
  UpdateAbilityReferences();
}

// Relies on the checks in SwitchPlayerTorso: damageSys_ and the host's HumanoidDamageSys are used
// here without a test. What is needed from the host must be read before it is destroyed at the
// end.
void LimbsPartManager::transferIntoBody(LimbsPartManager& host, int pose) {
  Transform& root = host.transform();
  LimbsPartManager* bodyLimbs = &host;
  auto* body = host.GetComponent<HumanoidDamageSys>();
  const Transform* torso = body->colliderTorso ? &body->colliderTorso->transform() : &root;
  HumanoidDamageSys& d = *damageSys_;
  // Read before the leg check below changes it, because the resume animation depends on the state
  // the player was in before the transfer.
  bool wasImmobilized = d.isImmobilized;
  LifeList lives = body->GetLimbLifeValues();
  LoadLimbsInUse(bodyLimbs->partIDs_inUse, lives);
  d.SetAllLimbScale(scaleList(body->GetAllLimbScale()));
  if (lives[0] == 0) d.DetachHeadCameraEffects();
  else d.AttachHeadCameraEffects();
  auto* controls = GetComponent<ZK_PlayerControls>();
  auto* anim = GetComponent<A_PlayerAnimations>();
  // Standing takes both legs, slots 4 and 5. With either missing the player is immobilized and
  // pose 0 becomes 1, while other poses are kept.
  if (partIDs_inUse[4] != kNoLimb && partIDs_inUse[5] != kNoLimb) {
    d.isImmobilized = false;
    if (controls) controls->isProning = false;
    if (anim) anim->SetProneStateNoAnim(false);
  } else {
    d.isImmobilized = true;
    if (pose == 0) pose = 1;
  }
  auto* ragdoll = root.GetComponent<BasicRagdoll>();
  if (ragdoll && ragdoll->isRagdollPose) {
    body->RemoveEmbededWeaponsOnLimbs();
    // Only the yaw is used, so the player is set upright however the torso lies. A torso yaw of 30
    // degrees gives 120.
    float yaw = torso->rotation().eulerAngles().y + 90;
    transform().SetPositionAndRotation(root.position(), Quaternion::Euler(0, yaw, 0));
    if (auto* weapons = root.GetComponent<AI_Weapons>()) weapons->DropAllWeapons();
    // Asked before the host is switched off; the answer then goes to the player's get-up check.
    bool facingDown = body->CheckIfFacingDown();
    root.gameObject().SetActive(false);
    d.CheckPlayerGetUpOrNot(facingDown);
    Log::Info("Full Torso Transfer from Ragdoll");
  } else {
    transform().SetPositionAndRotation(root.position(), root.rotation());
    if (anim) anim->SetCoreTransferResumeAnim(pose, wasImmobilized ? 3 : 0);
    Log::Info("Full Torso Transfer from Pose, Type:" + std::to_string(pose));
  }
  if (dummyToSave_)
    if (auto* bodySave = root.GetComponent<BodyLimbSaveState>()) dummyToSave_->uID = bodySave->uID;
  Destroy(root.gameObject());
}

// The other five slots are loaded empty with zero life. If the torso has no A_HitCollissions its
// life is zero too, and wearPart then gives the player half the catalogue life, say 150 of 300.
void LimbsPartManager::transferIntoLooseTorso(ObjectTypeScript& torso) {
  HumanoidDamageSys& d = *damageSys_;
  LimbList limbs;
  limbs.fill(kNoLimb);
  limbs[1] = LimbTypePartID(torso.objectType);
  LifeList lives{};
  if (auto* hit = torso.GetComponent<A_HitCollissions>()) lives[1] = hit->lifeValue;
  LoadLimbsInUse(limbs, lives);
  d.DetachHeadCameraEffects();
  d.CheckPlayerGetUpOrNot(false);
  Vector3 at = torso.transform().position();
  // Takes x and z from the torso but keeps the player's own height: from (2, 1, 5) to a torso at
  // (7, 0.2, 9) the player lands at (7, 1, 9).
  transform().setPosition({at.x, transform().position().y, at.z});
  // For a torso dropped by a saved body, DropCurrentLimb has put that body's save id into
  // objectID, so the dummy carries on under it.
  if (dummyToSave_) dummyToSave_->uID = torso.objectID;
  Destroy(torso.gameObject());
  Log::Info("Solo Torso Transfer");
}

}  // namespace game
