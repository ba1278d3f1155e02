// Loose limbs: up to six held against the torso, put down together; fitted to a
// body carried at the same time, or assembled into a new passive body when they
// include a torso and at least one more piece.
#include <memory>
#include <string>
#include <vector>

#include "body/A_HitCollissions.h"
#include "body/BodyLimbSaveState.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/PlayerInteractions.h"
#include "platform/anim/Animator.h"
#include "platform/base/StringUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/tween/Tween.h"
#include "player/ZK_PlayerControls.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

namespace {

// Keeps the limbs a player holds against the torso and decides what becomes of them on landing.
// AddObject gives each limb a place by its order of arrival and scatter sends them to the floor;
// after that move they are fitted to fullBodyCarry if a body is carried, or built into a new one
// by AssembleLimbs. ReorderLimbs sorts them by slot, and the order of the suffixes here sets the
// slot numbers: 0 is the head and 1 the torso. When assembling, the list has to outlive the throw
// and is cleared once the landing has been dealt with.
constexpr const char* kSlotSuffixes[kLimbSlots] = {"-head", "-torso", "-armL", "-armR", "-legL", "-legR"};

bool has(const std::string& text, const char* token) { return text.find(token) != std::string::npos; }

ObjectTypeScript* typeOf(const Ref<Transform>& t) {
  return t ? t->gameObject().GetComponent<ObjectTypeScript>() : nullptr;
}

}  // namespace

Vector3 PlayerInteractions::CarryObject::GetObjectLocalPosition(int index) {
  static constexpr Vector3 kPlaces[] = {{-0.334f, 0.102f, -0.305f}, {-0.386f, 0.116f, -0.161f},
                                        {-0.281f, 0.114f, -0.416f}, {-0.474f, 0.186f, -0.164f},
                                        {-0.455f, 0.227f, -0.277f}, {-0.441f, 0.251f, -0.392f}};
  // Indexes outside 0 to 5 get a common fallback place instead of reading past the table.
  if (index < 0 || index >= 6) return {-0.4f, 0.1f, -0.25f};
  return kPlaces[index];
}

bool PlayerInteractions::CarryObject::AddObject(Transform* carryItem, Transform* parent) {
  if (GetObjectsCount() >= multiObjLimit || !carryItem) return false;
  GameObject& go = carryItem->gameObject();
  // The rigid body is destroyed, not made kinematic; scatter brings one back through
  // RestoreRigidBody.
  if (auto* ots = go.GetComponent<ObjectTypeScript>()) ots->DestroyRigidBody();
  carryItem->SetParent(parent, true);
  go.setLayer(layer::PlayerBody);
  Vector3 euler = has(go.name(), "_Arm") ? Vector3{32.8f, 82.28f, 83.5f} : Vector3{9, -6, -32};
  carryItem->setLocalRotation(Quaternion::Euler(euler));
  // The count is read before the limb is appended, so it is the new limb's index: the first goes
  // to place 0, the third to place 2.
  Tween::MoveLocal(go, GetObjectLocalPosition(GetObjectsCount()), 0.6f).setIgnoreTimeScale(true);
  multiObjectToCarry.emplace_back(carryItem);
  return true;
}

bool PlayerInteractions::CarryObject::IsReadyToCarryMoreLimbs(const ObjectTypeScript* limbType) const {
  // A torso is refused only while a full body is carried; a null limb type is let through.
  return !(hasFullBody && limbType && has(limbType->objectType, "-torso"));
}

void PlayerInteractions::CarryObject::scatter(Vector3 pos, float moveTime, bool assembling) {
  for (const Ref<Transform>& limb : multiObjectToCarry) {
    if (!limb) continue;
    limb->SetParent(nullptr, true);
    // A random shift of up to 0.2 on x and z keeps the limbs from landing on one point; the height
    // is shared.
    Vector3 to{pos.x + Random::Range(-0.2f, 0.2f), pos.y, pos.z + Random::Range(-0.2f, 0.2f)};
    // One shared handle: release builds misread copied handles' releases as a use after free.
    auto type = std::make_shared<Ref<ObjectTypeScript>>(typeOf(limb));
    auto arrive = [type, assembling] {
      ObjectTypeScript* t = type->get();
      if (!t) return;
      t->RestoreRigidBody(false);
      if (assembling) t->RestoreLayerAll();
      else t->IgnorePlayerLayer(2);
    };
    if (moveTime <= 0) {
      limb->setPosition(to);
      arrive();
    } else {
      Tween::Move(limb->gameObject(), to, moveTime).setIgnoreTimeScale(true).setOnComplete(arrive);
    }
  }
}

void PlayerInteractions::CarryObject::DropMultiLimbs(Vector3 pos, float moveTime) {
  // The list can be cleared at once here: the landing callbacks hold their own handles and nothing
  // is assembled.
  scatter(pos, moveTime, false);
  ClearObjects();
}

void PlayerInteractions::CarryObject::DropMultiLimbsWithAssemble(Vector3 pos, float moveTime) {
  scatter(pos, moveTime, true);
  Transform* carrier = carrierTransform.get();
  auto* owner = carrier ? carrier->gameObject().GetComponent<PlayerInteractions>() : nullptr;
  auto finish = [](CarryObject& record) {
    if (record.hasFullBody) record.ReAttachLimbsToFullTorso();
    else record.AssembleLimbs();
    record.ClearObjects();
  };
  if (!owner || moveTime <= 0) {
    finish(*this);
    return;
  }
  Ref<PlayerInteractions> self(owner);
  // Waits as long as the limbs travel. The callback goes through the player's handle to the record
  // instead of keeping this, as the player may be destroyed meanwhile.
  Tween::Value(owner->gameObject(), 0, 1, moveTime).setIgnoreTimeScale(true).setOnComplete([self, finish] {
    if (PlayerInteractions* s = self.get()) finish(s->carryObjectCache);
  });
}

PlayerInteractions::CarryObject::OrderedLimbs PlayerInteractions::CarryObject::ReorderLimbs() const {
  OrderedLimbs out;
  for (const Ref<Transform>& limb : multiObjectToCarry) {
    ObjectTypeScript* type = typeOf(limb);
    if (!type) continue;
    std::vector<std::string> words = base::Split(type->objectType, ' ');
    auto* hit = type->GetComponent<A_HitCollissions>();
    for (int slot = 0; slot < kLimbSlots; ++slot) {
      // The first limb found for a slot keeps it; a second left arm is left out of the result and
      // stays a loose limb.
      if (!has(type->objectType, kSlotSuffixes[slot]) || out.limbs[slot]) continue;
      out.limbs[slot] = type;
      // The part ID is the second word of the type: "limb x-armL" gives "x-armL" in slot 2. A type
      // of one word gives kNoLimb.
      out.partIDs[slot] = words.size() > 1 ? words[1] : kNoLimb;
      out.lives[slot] = hit ? hit->lifeValue : 0;
      break;
    }
  }
  return out;
}

bool PlayerInteractions::CarryObject::AssembleLimbs() {
  OrderedLimbs ordered = ReorderLimbs();
  // A torso and at least two held limbs are needed. This and the checks below come before any limb
  // is destroyed, so on false the pieces stay as they are.
  if (!ordered.limbs[1] || GetObjectsCount() < 2) return false;
  LimbsCollection* catalogue = LimbsCollection::collection.get();
  Transform* carrier = carrierTransform.get();
  if (!catalogue || catalogue->dummyBodyPrefab.empty() || !carrier) return false;
  Vector3 at = carrier->position() + carrier->forward() * 0.5f + carrier->up() * 0.25f;
  Quaternion rot = carrier->rotation() * Quaternion::Euler(Vector3{0, -90, 0});
  GameObject* go = InstantiateTemplate(catalogue->dummyBodyPrefab, at, rot);
  auto* body = go ? go->GetComponent<LimbsPartManager>() : nullptr;
  if (!body) {
    if (go) Destroy(go);
    return false;
  }
  body->modelType = LimbsPartManager::LimbsModelType::Dummy;
  body->LoadLimbsInUse(ordered.partIDs, ordered.lives);
  if (auto* animator = go->GetComponent<Animator>())
    if (animator->HasParameter("PoseType")) animator->SetInteger("PoseType", 0);
  auto* save = go->GetComponent<BodyLimbSaveState>();
  if (save) save->uID = ordered.limbs[1]->objectID;
  auto* damage = go->GetComponent<HumanoidDamageSys>();
  if (damage) {
    damage->FallDownRagdollPassives();
    float delay = 0.01f;
    for (int slot = 0; slot < kLimbSlots; ++slot) {
      // Slots without life are skipped without using up delay: with only head, torso and right
      // arm, the effects start at 0.01, 0.11 and 0.21.
      if (ordered.lives[slot] <= 0) continue;
      damage->PlayAttachLimbEffectWithDelay(slot, delay);
      delay += 0.1f;
    }
  }
  if (save) {
    Ref<BodyLimbSaveState> saved(save);
    Ref<LimbsPartManager> limbs(body);
    // Saved a second later and through handles, so a body destroyed before then is not saved.
    Tween::Value(*go, 0, 1, 1).setIgnoreTimeScale(true).setOnComplete([saved, limbs] {
      BodyLimbSaveState* s = saved.get();
      if (!s) return;
      s->ClearStartUpHold();
      s->SaveBodyLifeAndPos();
      if (limbs) s->SaveLimbs(limbs->GetLimbsInUse());
    });
  }
  // Only the limbs given a slot go; their IDs and lives were copied into the body above.
  for (const Ref<ObjectTypeScript>& limb : ordered.limbs)
    if (limb) Destroy(limb->gameObject());
  body->ResetBodyForces(0.1f, 1);
  return true;
}

void PlayerInteractions::CarryObject::ReAttachLimbsToFullTorso() {
  Transform* body = fullBodyCarry.get();
  auto* parts = body ? body->gameObject().GetComponent<LimbsPartManager>() : nullptr;
  if (parts) {
    // A copy: an attached limb is destroyed by the body.
    std::vector<Ref<Transform>> limbs = multiObjectToCarry;
    for (const Ref<Transform>& limb : limbs)
      if (ObjectTypeScript* type = typeOf(limb)) parts->AttachSoloLimb(type);
    parts->ResetBodyForces(0.1f, 1);
  }
  SetFullBodyCarry(nullptr);
}

// ---- the handlers the limb clips call ----

void PlayerInteractions::StartCarryMultiObject() {
  if (playerControl && playerControl->isHitPushBack) return;
  if (playerControl) playerControl->isCarryObject = true;
  pauseGroundDetection();
  setCarryAnim(true, carryObjectCache.type);
  Transform* limb = carryObjectCache.objectToCarryCache.get();
  carryObjectCache.AddObject(limb, torsoBone());
  // AssembleLimbs places the new body by this transform, and DropMultiLimbsWithAssemble finds the
  // player through it; without it no body is built.
  carryObjectCache.SetCarrierTransform(&transform());
  if (limb)
    if (auto* hit = limb->gameObject().GetComponent<A_HitCollissions>()) hit->PlayDropSound(0.3f, 0.4f);
  objectToInteract = nullptr;
  showCarryControls(false);
  ResetInteractionCollider();
  settlePlayer();
  wakeBodiesAround("None");
}

void PlayerInteractions::DropCarryLimbs() {
  Vector3 drop = transform().position() + transform().forward() + transform().up() / 3.0f;
  drop -= transform().forward() * backOffWall(0.5f);
  // The limbs land after 1 s and are then fitted or assembled, so the body put down below must
  // still be on record; DropCarryBody keeps it for 1.2 s.
  carryObjectCache.DropMultiLimbsWithAssemble(drop, 1);
  if (carryObjectCache.hasFullBody) {
    carryObjectCache.objectToCarryCache = carryObjectCache.fullBodyCarry;
    DropCarryBody();
  }
  ResetInteractionCollider();
  setCarryAnim(false, 0);
  if (playerControl) playerControl->isCarryObject = false;
}

}  // namespace game
