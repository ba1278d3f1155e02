// The player's limb actions on a selected limb ("USE", "CARRY", "CORE"), the
// hand table for held limbs, and the replacement steps the player's clips call
// in order: cache, look, pick up, remove the own limb into the hand, attach.
#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbAbilities.h"
#include "body/LimbDropsManager.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectInteraction.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/PlayerInteractions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/ground/GroundSlopeDetection.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/sound/PlayerSoundEffects.h"
#include "player/weapons/PlayerWeapons.h"
#include "terminal/PlayerStatsManager.h"
#include "weapons/WeaponType.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

namespace {
// A plain substring test that is case-sensitive and finds the word anywhere in the text, so
// "-legL" matches both a bare suffix and a full part ID.
bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }
// Null when no collection is set or it has no drops manager, so callers test the result before
// use.
LimbDropsManager* limbDrops() {
  return LimbsCollection::collection ? LimbsCollection::collection->GetComponent<LimbDropsManager>() : nullptr;
}
}  // namespace

// Row order decides between overlapping conditions. A held "-legL" with the left arm and left leg
// attached stops at row 4, the knife hand. With that leg gone and both arms on, rows 4 and 6 fail
// and row 8 gives the gun hand. With the right arm gone too, row 8 fails and row 9 gives the knife
// hand. Moving a row can therefore change the hand as well as the pose.
LimbHandPlacement LimbHandPlacementFor(const std::string& objType, bool armL, bool armR, bool legL, bool legR) {
  struct Row {
    const char* limb;
    bool (*when)(bool armL, bool armR, bool legL, bool legR);
    bool knifeHand;
    Vector3 pos, rot;
  };
  static const Row kRows[] = {
      {"-head", [](bool, bool, bool, bool) { return true; }, false, {-0.093f, 0.002f, 0.003f}, {110, -10, -10}},
      {"-armL", [](bool, bool, bool, bool) { return true; }, false, {-0.028f, 0.022f, 0.011f}, {-148, 20, 94}},
      {"-armR", [](bool, bool, bool, bool) { return true; }, true, {-0.044f, -0.076f, 0.001f}, {180, 58.8f, 60}},
      {"-legL", [](bool aL, bool, bool lL, bool) { return lL && aL; }, true, {-0.053f, -0.231f, 0.114f}, {18, -180, 0}},
      {"-legR", [](bool, bool aR, bool, bool lR) { return lR && aR; }, false, {0.039f, 0.207f, 0.116f}, {-154, 25, 7}},
      {"-legL", [](bool aL, bool aR, bool lL, bool) { return lL && !aL && aR; }, false, {-0.108f, 0.261f, 0.055f},
       {177, -317, -17}},
      {"-legR", [](bool aL, bool aR, bool, bool lR) { return lR && !aR && aL; }, true, {-0.117f, -0.269f, -0.010f},
       {-171, -320, 187}},
      {"-legL", [](bool aL, bool aR, bool, bool) { return aL && aR; }, false, {0.039f, 0.207f, 0.116f}, {-154, 25, 7}},
      {"-legL", [](bool, bool aR, bool, bool) { return !aR; }, true, {-0.053f, 0, 0.010f}, {18, -180, 0}},
      {"-legL", [](bool aL, bool, bool, bool) { return !aL; }, false, {0.039f, 0.207f, 0.116f}, {-154, 25, 7}},
      {"-legR", [](bool aL, bool aR, bool, bool) { return aL && aR; }, false, {-0.026f, 0, -0.012f}, {-137, 0, -16}},
      {"-legR", [](bool, bool aR, bool, bool) { return !aR; }, true, {-0.050f, -0.185f, 0.040f}, {16, -132, -2}},
      {"-legR", [](bool aL, bool, bool, bool) { return !aL; }, false, {-0.026f, 0, -0.012f}, {-137, 0, -16}},
  };
  // Rows are numbered from 1 in table order, which leaves 0 free to mean that nothing matched.
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const Row& r = kRows[i];
    if (has(objType, r.limb) && r.when(armL, armR, legL, legR))
      return {static_cast<int>(i) + 1, r.knifeHand, r.pos, r.rot};
  }
  return {};
}

// The clips reach these steps through the quoted names, so renaming a method is harmless only
// while its string stays the same.
void LimbsPartManager::RegisterReplacementHandlers(TypeBuilder<LimbsPartManager>& t) {
  t.handler("CacheLimbPickUp", &LimbsPartManager::CacheLimbPickUp);
  t.handler("LookAtLimb", &LimbsPartManager::LookAtLimb);
  t.handler("PickUpLimb", &LimbsPartManager::PickUpLimb);
  t.handler("RemoveLimb", &LimbsPartManager::RemoveLimb);
  t.handler("RemoveLimbJustDrop", &LimbsPartManager::RemoveLimbJustDrop);
  t.handler("AttachLimb", &LimbsPartManager::AttachLimb);
  t.handler("DropLimbToAttach", &LimbsPartManager::DropLimbToAttach);
  t.handler("DropLimbOnHand", &LimbsPartManager::DropLimbOnHand);
  t.handler("PreLoadDummyBody", &LimbsPartManager::PreLoadDummyBody);
  t.handler("SwitchPlayerTorso", &LimbsPartManager::SwitchPlayerTorso);
  t.handler("KillTorsoSpineTake", &LimbsPartManager::KillTorsoSpineTake);
}

// ---- queries ----

ObjectTypeScript* LimbsPartManager::GetPickupCache() const {
  // The cached limb wins over the current selection, so a replacement under way keeps its limb
  // when limbPickUp changes.
  if (limbPickUpCache) return limbPickUpCache.get();
  return limbPickUp.get();
}

// Sets the cache alone and leaves limbPickUp as it is; passing null makes GetPickupCache fall back
// to the selection.
void LimbsPartManager::SetLimbPickCache(ObjectTypeScript* limb) { limbPickUpCache = limb; }

bool LimbsPartManager::IsLimbGrounded(const GameObject& go) const {
  // Three height sources, each overriding the one before: the object's origin, the centre of its
  // renderer bounds, then its marker if it has one.
  float height = go.transform().position().y;
  if (auto* r = go.GetComponent<Renderer>()) height = r->bounds().center.y;
  if (auto* info = go.GetComponent<ObjectTypeScript>())
    if (Transform* marker = info->uiMarkerOrigin.get()) height = marker->position().y;
  // The height is relative to this body's origin. With the body at 2.0, a limb at 2.5 is grounded
  // (0.5) and one at 2.9 is not (0.9). A limb lying lower than the body gives a negative
  // difference and counts as grounded.
  return height - transform().position().y < 0.8f;
}

bool LimbsPartManager::GetLimbHandPos(const std::string& objType, Vector3& localPos, Vector3& eulLocalRot,
                                      Transform*& parent) const {
  const HumanoidDamageSys* d = damageSys_.get();
  // Without a damage system all four limbs count as missing, so a held leg lands on the rows for a
  // missing right arm (9 or 12).
  LimbHandPlacement p = LimbHandPlacementFor(objType, d && !d->isArmLDetached, d && !d->isArmRDetached,
                                             d && !d->isLegLDetached, d && !d->isLegRDetached);
  // The outputs are written before the row test, so a torso also leaves the caller with a defined
  // pose and a null parent.
  localPos = p.localPos;
  eulLocalRot = p.eulLocalRot;
  parent = nullptr;
  if (p.row == 0) return false;
  // The result tells that a row was found, not that there is an anchor: without PlayerWeapons the
  // parent stays null and the method still returns true.
  if (auto* weapons = GetComponent<PlayerWeapons>())
    parent = p.knifeHand ? weapons->knifeHandPos.get() : weapons->gunHandPos.get();
  return true;
}

// ---- held limbs ----

void LimbsPartManager::CheckStuckLimbOnHand(GameObject& limbObj) {
  // Both ways of putting a limb in the hand start this timer, so a clip that is cut short does not
  // leave the limb hanging there.
  StartRoutine(StuckLimbOnHandCheck(Ref<GameObject>(&limbObj), 2.3f));
}

// The limb is held as a Ref because it may be destroyed during the wait; the Ref then reads null,
// where a raw pointer would dangle.
Routine LimbsPartManager::StuckLimbOnHandCheck(Ref<GameObject> limbObj, float seconds) {
  co_await WaitRealtime(seconds);
  GameObject* limb = limbObj.get();
  if (!limb) co_return;  // attached and gone
  if (limb == limbToAttach.get()) {
    // Never attached: it falls like an aborted attach, kept and saved.
    DropLimbToAttach();
  } else {
    limb->transform().SetParent(nullptr, true);
    if (auto* info = limb->GetComponent<ObjectTypeScript>()) info->RestoreRigidBody(false);
    // Cleared only if it still names this limb, since another one may have been taken into the
    // hand during the wait.
    if (limb == limbOnHand.get()) limbOnHand = nullptr;
  }
  auto* info = limb->GetComponent<ObjectTypeScript>();
  HumanoidDamageSys* d = damageSys_.get();
  if (!info || !d) co_return;
  // Tests whether the limb just let go is a leg whose side is still missing on the body. If a new
  // leg was fitted in the meantime, the flag for that side decides that the player stays up.
  bool legGone = (has(info->objectType, "-legL") && d->isLegLDetached) ||
                 (has(info->objectType, "-legR") && d->isLegRDetached);
  if (!legGone) co_return;
  if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->HitFallBackToProneAnim();
  d->isImmobilized = true;
}

void LimbsPartManager::releaseHeld(GameObject& held) {
  // Unparenting with true keeps the world pose, so the limb falls from where the hand held it.
  held.transform().SetParent(nullptr, true);
  if (auto* info = held.GetComponent<ObjectTypeScript>()) {
    info->RestoreRigidBody(false);
    info->IgnorePlayerLayer(1);
    return;
  }
  // An object without ObjectTypeScript has no restore method of its own, so its physics is set up
  // by hand: a body is added if needed, gravity is turned on, and the collider that was switched
  // off for holding is enabled again.
  auto* rb = held.GetComponent<Rigidbody>();
  if (!rb) rb = held.AddComponent<Rigidbody>();
  rb->setIsKinematic(false);
  rb->setUseGravity(true);
  if (auto* c = held.GetComponent<Collider>()) c->setEnabled(true);
}

void LimbsPartManager::DropLimbToAttach() {
  GameObject* held = limbToAttach.get();
  if (!held) return;
  releaseHeld(*held);
  // The copy already carries its source's life and id; it is now the loose limb to keep.
  if (auto* info = held->GetComponent<ObjectTypeScript>())
    if (LimbDropsManager* drops = limbDrops()) drops->AddToLimbDrops(info);
  // An empty limbToAttach marks the replacement as aborted: a later RemoveLimbJustDrop or
  // AttachLimb breaks off, and a second drop does nothing.
  limbToAttach = nullptr;
  clearReplacement();
}

void LimbsPartManager::DropLimbOnHand() {
  GameObject* held = limbOnHand.get();
  if (!held) return;
  // No entry in the limb drops is made here, unlike in DropLimbToAttach, because DropLimbHoldHand
  // deals with that when the limb goes into the hand.
  releaseHeld(*held);
  limbOnHand = nullptr;
}

void LimbsPartManager::clearReplacement() {
  // Clears what the pending limb brought, but not limbToAttach itself, its scale or the pick-up
  // cache. Callers handle limbToAttach themselves.
  limbToAttach_lifeValue = 0;
  limbToAttach_Ahit = nullptr;
  limbToAttach_partID.clear();
  limbToAttach_ability = nullptr;
}

void LimbsPartManager::breakAnimation() {
  if (auto* anim = GetComponent<A_PlayerAnimations>()) anim->BreakAnimation();
}

void LimbsPartManager::KillTorsoSpineTake() {
  // Works on the cache, which the "CORE" action fills directly, so no CacheLimbPickUp step is
  // needed first.
  ObjectTypeScript* cached = limbPickUpCache.get();
  if (!cached) return;
  if (auto* hit = cached->GetComponent<A_HitCollissions>()) hit->MeleeHit(999999);
}

GameObject* LimbsPartManager::DropLimbHoldHand(int limbIndex, int lifeValue) {
  if (limbIndex < 0 || limbIndex >= kLimbSlots) return nullptr;
  LimbsCollection* cat = LimbsCollection::collection.get();
  // The ID and, further down, the scale are read before RemoveLimbData clears the slot. An empty
  // slot gives no limb object, but its data is still removed and null is returned.
  const std::string partID = partIDs_inUse[limbIndex];
  GameObject* limb = cat && partID != kNoLimb ? cat->GetLimbWithMeshCollider(partID) : nullptr;
  abilityManager.RemoveLimbAbilityRef(limbIndex);
  auto* save = GetComponent<BodyLimbSaveState>();
  ObjectTypeScript* info = limb ? limb->GetComponent<ObjectTypeScript>() : nullptr;
  if (limb) {
    limbOnHand = limb;
    if (auto* hit = limb->GetComponent<A_HitCollissions>()) hit->lifeValue = lifeValue;
    // Kinematic and without a collider, the limb follows the hand instead of falling or pushing
    // against the player.
    if (auto* rb = limb->GetComponent<Rigidbody>()) rb->setIsKinematic(true);
    if (auto* c = limb->GetComponent<Collider>()) c->setEnabled(false);
    limb->SetActive(true);
    // The loose limb carries the save ID of the body it came from, or "0" when that body has no
    // save component.
    if (info) info->objectID = save ? save->uID : "0";
    Vector3 pos, rot;
    Transform* parent = nullptr;
    GetLimbHandPos(info ? info->objectType : partID, pos, rot, parent);
    limb->transform().SetParent(parent, false);
    limb->transform().setLocalPosition(pos);
    limb->transform().setLocalRotation(Quaternion::Euler(rot));
    CheckStuckLimbOnHand(*limb);
    if (damageSys_) limb->transform().setLocalScale(damageSys_->GetLimbScale(limbIndex));
  }
  RemoveLimbData(limbIndex);
  // The player's limbs qualify for keeping; another body's do so only while its save component is
  // active. The isInitialized test below keeps drops made before initialisation out of the list.
  bool kept = modelType == LimbsModelType::Player || (save && save->isActiveAndEnabled());
  if (isInitialized && kept && info)
    if (LimbDropsManager* drops = limbDrops()) drops->AddToLimbDrops(info);
  return limb;
}

// ---- the player's limb actions ----

void LimbsPartManager::Update() {
  if (modelType == LimbsModelType::Player && limbPickUp) PlayerLimbActions();
}

void LimbsPartManager::PlayerLimbActions() {
  ObjectTypeScript* limb = limbPickUp.get();
  if (!limb) return;
  if (!playerInteractions) playerInteractions = GetComponent<PlayerInteractions>();
  PlayerInteractions* pi = playerInteractions.get();
  ObjectInteraction* sensor = pi ? pi->interactCollider.get() : nullptr;
  // A sensor can only come from a valid pi, so passing this test also makes pi safe to use in the
  // lambda and the branches below.
  if (!sensor) return;
  auto* anim = GetComponent<A_PlayerAnimations>();
  const std::string action = sensor->GetActionName();
  auto clearInteract = [&] {
    pi->objectToInteract = nullptr;
    if (anim) {
      anim->SetObjectToInteract(false);
      anim->SetInteractType(0);
    }
  };
  if (action == "USE") {
    if (has(limb->description, "Incompatible") || has(limb->objectName, "Damaged")) return;
    clearInteract();
    if (!anim) return;
    anim->SetObjectToPickGrounded(IsLimbGrounded(limb->gameObject()));
    // Finds the slot whose suffix the limb's type contains and stops at the first match; a type
    // with no known suffix sets no pick-up.
    for (int slot = 0; slot < kLimbSlots; ++slot) {
      if (!has(limb->objectType, LimbSuffix(slot).c_str())) continue;
      auto* controls = GetComponent<ZK_PlayerControls>();
      HumanoidDamageSys* d = damageSys_.get();
      bool attached = d && (slot == 1 ? !d->isTorsoDetached || !d->isArmRDetached : !d->IsLimbDetached(slot));
      // The replace trigger needs both the held button and a filled slot. Otherwise the same
      // pick-up type plays without it.
      if (controls && controls->P1_Pressed && attached) anim->SetLimbReplaceTrigger();
      anim->SetObjectToPick(true);
      // Types 51 to 56 stand for slots 0 to 5, so a left leg in slot 4 gives 55. The "CORE" action
      // uses 57, just past this range.
      anim->SetPickUpType(51 + slot);
      break;
    }
  } else if (action == "CARRY") {
    if (anim) {
      anim->SetObjectToPick(false);
      anim->SetPickUpType(0);
    }
    // With sub-actions present, the first one is carried in place of the selected limb.
    ObjectTypeScript* carried = limb->subActions.empty() ? limb : limb->subActions.front().get();
    pi->objectToInteract = carried;
    pi->SubActionCarryObject(carried);
  } else if (action == "CORE") {
    if (!has(limb->objectType, "-torso") || has(limb->objectName, "Damaged")) return;
    clearInteract();
    if (anim) {
      anim->SetObjectToPick(true);
      anim->SetPickUpType(57);
      anim->SetObjectToPickGrounded(IsLimbGrounded(limb->gameObject()));
    }
    // The cache is filled at once here, whereas "USE" leaves it to the clip's CacheLimbPickUp
    // step.
    limbPickUpCache = limb;
  }
}

// ---- replacement, step by step ----

void LimbsPartManager::CacheLimbPickUp() {
  // An empty selection keeps the earlier cache. The later steps read the cache, so they go on with
  // the same limb even if the selection changes during the clip.
  if (limbPickUp) limbPickUpCache = limbPickUp;
}

void LimbsPartManager::LookAtLimb() {
  ObjectTypeScript* cached = limbPickUpCache.get();
  if (!cached) return;
  Vector3 to = cached->transform().position() - transform().position();
  // A limb straight above or below has no horizontal direction, so the body keeps its facing.
  if (std::fabs(to.x) < 1e-4f && std::fabs(to.z) < 1e-4f) return;
  // The yaw is measured from +z towards +x and turned from radians into degrees: an offset of x 1,
  // z 0 gives 90, and x 1, z 1 gives 45. Height plays no part.
  float yaw = std::atan2(to.x, to.z) * 57.29578f;
  Tween::Rotate(gameObject(), {0, yaw, 0}, 0.3f);
}

void LimbsPartManager::PickUpLimb() {
  ObjectTypeScript* source = limbPickUpCache.get();
  LimbsCollection* cat = LimbsCollection::collection.get();
  if (!source || !cat) {
    breakAnimation();
    return;
  }
  const std::string partID = LimbTypePartID(source->objectType);
  auto dropWeapons = [source] {
    for (WeaponType* w : source->GetComponentsInChildren<WeaponType>(true)) w->DropWeaponIgnorePlayerLayer();
  };
  // A torso gives up its weapons but is not taken into the hand this way.
  if (has(partID, "-torso")) {
    dropWeapons();
    breakAnimation();
    return;
  }
  // The copy comes first: a part the catalogue does not know leaves the source as it is.
  LimbAbilities* ability = nullptr;
  GameObject* copy = partID.empty() ? nullptr : cat->GetLimb(partID, &ability);
  if (!copy) {
    breakAnimation();
    return;
  }
  // Weapons come off before the source is hit and destroyed, otherwise they would go with it.
  dropWeapons();
  auto* sourceHit = source->GetComponent<A_HitCollissions>();
  // A loose limb is a body of its own; a body's limb sits somewhere under that body.
  auto* body = source->GetComponentInParent<HumanoidDamageSys>();
  bool loose = !body;
  int life = sourceHit ? sourceHit->lifeValue : 0;
  // For a limb still on a body, that body's own life record replaces the value on the hit
  // component. A loose limb without a hit component gets 0.
  if (body) life = body->GetLimbLifeValue(partID);
  // What the attach needs of the source goes onto the copy now.
  auto* copyHit = copy->GetComponent<A_HitCollissions>();
  if (copyHit) {
    copyHit->lifeValue = life;
    if (sourceHit) {
      copyHit->maxLifeValue = sourceHit->maxLifeValue;
      copyHit->sp_graphennium = sourceHit->sp_graphennium;
      copyHit->sp_antiEMP = sourceHit->sp_antiEMP;
      copyHit->sp_HeatResistance = sourceHit->sp_HeatResistance;
      copyHit->sp_FreezeResistance = sourceHit->sp_FreezeResistance;
      copyHit->ult_nanoBots = sourceHit->ult_nanoBots;
      copyHit->ult_plasmaBuffer = sourceHit->ult_plasmaBuffer;
    }
  }
  if (auto* copyInfo = copy->GetComponent<ObjectTypeScript>()) copyInfo->objectID = source->objectID;
  // These fields are the hand-over to AttachLimb, which runs from a later clip step and reads them
  // instead of the source.
  limbToAttach_partID = partID;
  limbToAttach_lifeValue = life;
  limbToAttach_Ahit = copyHit;
  limbToAttach_ability = ability;
  if (sourceHit) {
    sourceHit->HitTakeLimb(false);
    // Only a loose limb is destroyed. A body's limb object belongs to that body and is left to it.
    // The delay also keeps the source readable for the rest of this method.
    if (loose) sourceHit->DestroyDelay(1);
  } else if (loose) {
    Destroy(source->gameObject(), 1);
  }
  // Saved after the limb has been taken, so the order matters: saving earlier would record the
  // body as it was before the hit.
  if (body)
    if (auto* save = body->GetComponent<BodyLimbSaveState>()) save->SaveBodyLifeAndPos();
  limbToAttach = copy;
  if (auto* c = copy->GetComponent<Collider>()) c->setEnabled(false);
  copy->SetActive(true);
  Vector3 pos, rot;
  Transform* parent = nullptr;
  GetLimbHandPos(source->objectType, pos, rot, parent);
  copy->transform().SetParent(parent, false);
  copy->transform().setLocalPosition(pos);
  copy->transform().setLocalRotation(Quaternion::Euler(rot));
  // Kept for AttachLimb, which passes the same scale on to the damage system for the new limb.
  limbToAttach_scale = {1, 1, 1};
  copy->transform().setLocalScale(limbToAttach_scale);
  CheckStuckLimbOnHand(*copy);
  if (auto* sounds = GetComponent<PlayerSoundEffects>()) sounds->PlayLimbPickupSound();
  if (auto* controls = GetComponent<ZK_PlayerControls>()) controls->ApplySmallGravity();
  if (auto* ground = GetComponent<GroundSlopeDetection>()) ground->ActivateRigidBodiesAround(0.5f, "OBJ_TeRePod");
}

void LimbsPartManager::RemoveLimb(int indexToDrop) {
  ObjectTypeScript* cached = limbPickUpCache.get();
  if (!cached) {
    breakAnimation();
    return;
  }
  int slot = GetLimbIndex(cached->objectType);
  // The index comes from the clip and must agree with the cached limb's slot. On a mismatch both
  // held limbs are dropped, so that the wrong limb is not taken off.
  if (indexToDrop != slot) {
    breakAnimation();
    DropLimbToAttach();
    DropLimbOnHand();
    return;
  }
  if (slot == 1) return;  // a torso is never taken off into the hand
  // The true here, against the false in RemoveLimbJustDrop, is what tells taking the limb into the
  // hand from letting it drop.
  if (damageSys_) damageSys_->DropLimbIndex(slot, true);
}

void LimbsPartManager::RemoveLimbJustDrop() {
  if (!limbToAttach) {
    breakAnimation();
    return;
  }
  if (!damageSys_) return;
  // Called before the drop because the limb coming off may be a leg.
  damageSys_->BypassImmobilization(0.3f);
  // The slot comes from the part waiting in the hand, so this step does not depend on the pick-up
  // cache.
  damageSys_->DropLimbIndex(GetLimbIndex(limbToAttach_partID), false);
}

void LimbsPartManager::AttachLimb() {
  HumanoidDamageSys* d = damageSys_.get();
  std::vector<Ref<GameObject>> eyes;
  // This is the body's own model for the part. The copy in the hand only supplies values and is
  // destroyed at the end.
  GameObject* part = limbToAttach && d ? GetLimb(limbToAttach_partID, &eyes) : nullptr;
  // A filled slot, or a part this body has no model for, keeps both held limbs as loose ones.
  if (!part || CheckLimbExist(limbToAttach_partID) || !limbToAttach_Ahit) {
    breakAnimation();
    DropLimbToAttach();
    DropLimbOnHand();
    return;
  }
  const std::string partID = limbToAttach_partID;
  int slot = GetLimbIndex(partID);
  parts_inUse[slot] = part;
  partIDs_inUse[slot] = partID;
  part->SetActive(true);
  // Life, maximum and flags are read through limbToAttach_Ahit, so these calls must stay ahead of
  // clearReplacement and the destruction of the copy.
  d->RestoreLimbLife(partID, limbToAttach_lifeValue, limbToAttach_Ahit->maxLifeValue);
  d->SetLimbScale(partID, limbToAttach_scale);
  d->SetAllFlags(partID, *limbToAttach_Ahit);
  abilityManager.SetLimbAbilityRef(slot, limbToAttach_ability.get());
  UpdateAbilityReferences();
  if (slot == 0) wakeHeadEyes(eyes);
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->CheckForRedlineDamage();
  limbPickUpCache = nullptr;
  clearReplacement();
  // Destroying the copy also ends its pending stuck check, which finds a null Ref. The player's
  // own removed limb in limbOnHand is not touched and stays until DropLimbOnHand or its own timer
  // releases it.
  if (GameObject* held = limbToAttach.get()) Destroy(*held);
  limbToAttach = nullptr;
  // With no selection left, Update stops calling PlayerLimbActions until a new limb is chosen.
  limbPickUp = nullptr;
  if (auto* camera = GetComponent<CameraPPManager>())
    if (OSD_toggleButtons* osd = camera->osdButtons.get()) osd->ShowHelpInfoButton();
}

}  // namespace game
