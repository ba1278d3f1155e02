// Body state bookkeeping: lives, flags, object data and scales put on a body's
// hit colliders by the limb manager; life queries; pod recharge, repair and
// nanobots; the red outlines and the attach effect.
#include <algorithm>
#include "body/A_HitCollissions.h"
#include "body/AbilityManager.h"
#include "body/HumanoidDamageSys.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "terminal/PlayerStatsManager.h"

namespace game {

using namespace platform;
using Model = LimbsPartManager::LimbsModelType;

namespace {
// Slot of a part ID by its suffix; -1 when it has none.
int suffixSlot(const std::string& partID) {
  for (int s = 0; s < kLimbSlots; ++s)
    if (partID.find(LimbSuffix(s)) != std::string::npos) return s;
  return -1;
}
void enable(A_HitCollissions* c, bool on) {
  if (c)
    if (Collider* col = c->GetCollider()) col->setEnabled(on);
}
int lifeOf(const A_HitCollissions* c) { return c ? c->lifeValue : 0; }
int maxOf(const A_HitCollissions* c) { return c ? c->maxLifeValue : 0; }
}  // namespace

std::array<A_HitCollissions*, 2> HumanoidDamageSys::SlotColliders(int slot) const {
  static constexpr int kFirst[kLimbSlots] = {0, 1, 2, 4, 6, 8};
  if (slot < 0 || slot >= kLimbSlots) return {nullptr, nullptr};
  return {collidersList[kFirst[slot]].get(), slot >= 2 ? collidersList[kFirst[slot] + 1].get() : nullptr};
}

Transform* HumanoidDamageSys::slotJoint(int slot) const {
  switch (slot) {
    case 0: return headJoint.get();
    case 2: return shoulderLJoint.get();
    case 3: return shoulderRJoint.get();
    case 4: return legLJoint.get();
    case 5: return legRJoint.get();
    default: return nullptr;
  }
}

// ---- setting up a body ----

void HumanoidDamageSys::SetLimbAsDetached(int limbIndex) {
  bool* flags[] = {&isHeadDetached, &isTorsoDetached, &isArmLDetached,
                   &isArmRDetached, &isLegLDetached,  &isLegRDetached};
  if (limbIndex < 0 || limbIndex >= kLimbSlots) return;
  *flags[limbIndex] = true;
  if (limbIndex == 1) return;
  for (A_HitCollissions* c : SlotColliders(limbIndex)) enable(c, false);
}

void HumanoidDamageSys::setLife(int slot, int life, int max, bool on) {
  for (A_HitCollissions* c : SlotColliders(slot)) {
    if (!c) continue;
    c->maxLifeValue = max;
    c->lifeValue = life;
    if (slot != 1) enable(c, on);
  }
}

void HumanoidDamageSys::SetLimbLifeValues(const std::string& partID, int lifeValue, int lifeValueMax) {
  int slot = suffixSlot(partID);
  if (slot < 0) return;
  bool missing = lifeValue <= 0;
  setLife(slot, lifeValue, lifeValueMax, !missing);
  if (slot == 1) {
    if (missing) StartRoutine(routine::SetTorsoAsDamageRoutine, 0.3f);
    isTorsoDetached = missing;
    return;
  }
  if (missing && slot >= 4 && isPlayerBody()) LegCheck();
}

Routine HumanoidDamageSys::SetTorsoAsDamageRoutine(float seconds) {
  co_await Wait(seconds);
  TorsoBlackFill();
  if (colliderTorso) colliderTorso->SetTorsoInfoAsDamaged();
}

void HumanoidDamageSys::SetLimbLifeValuesNoDetachCheck(const std::string& partID, int lifeValue, int lifeValueMax) {
  int slot = suffixSlot(partID);
  if (slot < 0) return;
  for (A_HitCollissions* c : SlotColliders(slot))
    if (c) {
      c->maxLifeValue = lifeValueMax;
      c->lifeValue = lifeValue;
    }
}

void HumanoidDamageSys::RestoreLimbLife(const std::string& partID, int lifeValue, int lifeValueMax) {
  int slot = suffixSlot(partID);
  if (slot < 0) return;
  setLife(slot, lifeValue, lifeValueMax, true);
  for (A_HitCollissions* c : SlotColliders(slot)) enable(c, true);
  bool* flags[] = {&isHeadDetached, &isTorsoDetached, &isArmLDetached,
                   &isArmRDetached, &isLegLDetached,  &isLegRDetached};
  *flags[slot] = false;
  PlayLimbAttachEffect(slot == 1 ? (colliderTorso ? &colliderTorso->transform() : nullptr) : slotJoint(slot));
  if (isPlayerBody() && !isLegLDetached && !isLegRDetached) isImmobilized = false;
}

void HumanoidDamageSys::ResetLifeValues() {
  for (auto& c : collidersList)
    if (c) c->lifeValue = 0;
  isHeadDetached = isTorsoDetached = isArmLDetached = isArmRDetached = isLegLDetached = isLegRDetached = false;
}

void HumanoidDamageSys::setFlag(const std::string& partID, bool A_HitCollissions::*flag, bool on) {
  int slot = suffixSlot(partID);
  if (slot < 0) return;
  for (A_HitCollissions* c : SlotColliders(slot))
    if (c) c->*flag = on;
}

void HumanoidDamageSys::SetPierceImmunities(const std::string& id, bool e) { setFlag(id, &A_HitCollissions::sp_graphennium, e); }
void HumanoidDamageSys::SetStunImmunities(const std::string& id, bool e) { setFlag(id, &A_HitCollissions::sp_antiEMP, e); }
void HumanoidDamageSys::SetNanoBots(const std::string& id, bool e) { setFlag(id, &A_HitCollissions::ult_nanoBots, e); }
void HumanoidDamageSys::SetPlasmaBuffer(const std::string& id, bool e) { setFlag(id, &A_HitCollissions::ult_plasmaBuffer, e); }
void HumanoidDamageSys::SetHeatResistance(const std::string& id, bool e) { setFlag(id, &A_HitCollissions::sp_HeatResistance, e); }
void HumanoidDamageSys::SetFreezeResistance(const std::string& id, bool e) { setFlag(id, &A_HitCollissions::sp_FreezeResistance, e); }

void HumanoidDamageSys::SetAllFlags(const std::string& partID, const A_HitCollissions& from) {
  SetPierceImmunities(partID, from.sp_graphennium);
  SetStunImmunities(partID, from.sp_antiEMP);
  SetHeatResistance(partID, from.sp_HeatResistance);
  SetFreezeResistance(partID, from.sp_FreezeResistance);
  SetNanoBots(partID, from.ult_nanoBots);
  SetPlasmaBuffer(partID, from.ult_plasmaBuffer);
}

namespace {
void copyObjectType(ObjectTypeScript* to, const ObjectTypeScript& from) {
  if (!to) return;
  to->objectType = from.objectType;
  to->objectName = from.objectName;
  to->description = from.description;
  to->remoteOutline = from.remoteOutline;
}
}  // namespace

void HumanoidDamageSys::SetLimbObjectType(int limbIndex, const ObjectTypeScript* objType) {
  if (!objType || limbIndex < 0 || limbIndex >= kLimbSlots) return;
  auto [upper, lower] = SlotColliders(limbIndex);
  if (limbIndex <= 1) {
    if (upper) copyObjectType(upper->GetComponent<ObjectTypeScript>(), *objType);
    return;
  }
  for (A_HitCollissions* c : {upper, lower})
    if (c)
      if (auto* info = c->GetComponent<ObjectTypeScript>()) info->remoteOutline = objType->remoteOutline;
  if (lower) copyObjectType(lower->GetComponent<ObjectTypeScript>(), *objType);
  if (upper) copyObjectType(upper->GetComponent<ObjectTypeScript>(), *objType);
}

void HumanoidDamageSys::SetPlayerDummyObjectType(int limbIndex, const ObjectTypeScript* objType) {
  if (!objType) return;
  for (A_HitCollissions* c : SlotColliders(limbIndex))
    if (c)
      if (auto* info = c->GetComponent<ObjectTypeScript>()) info->remoteOutline = objType->remoteOutline;
}

// ---- scales ----

void HumanoidDamageSys::SetLimbScale(const std::string& partID, Vector3 scale) {
  if (Transform* j = slotJoint(suffixSlot(partID))) j->setLocalScale(scale);
}

void HumanoidDamageSys::SetAllLimbScale(const std::vector<float>& scales) {
  for (int i = 0; i < kLimbSlots && i < static_cast<int>(scales.size()); ++i)
    if (Transform* j = slotJoint(i)) j->setLocalScale({scales[i], scales[i], scales[i]});
}

void HumanoidDamageSys::SetAllLimbScale(const std::string& scales) {
  std::vector<float> values;
  size_t start = 0;
  while (start <= scales.size()) {
    size_t comma = scales.find(',', start);
    std::string item = scales.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    float f = std::strtof(item.c_str(), &end);
    values.push_back(end != item.c_str() ? f : 1.0f);  // an unreadable entry keeps the natural size
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  SetAllLimbScale(values);
}

void HumanoidDamageSys::SetAllLimbScale(float scale) { SetAllLimbScale(std::vector<float>(kLimbSlots, scale)); }

Vector3 HumanoidDamageSys::GetLimbScale(int limbIndex) const {
  if (limbIndex == 1) return transform().localScale();
  if (Transform* j = slotJoint(limbIndex)) return j->localScale();
  return {1, 1, 1};
}

Vector3 HumanoidDamageSys::GetLimbScale(const std::string& partID) const { return GetLimbScale(suffixSlot(partID)); }

std::array<float, 6> HumanoidDamageSys::GetAllLimbScale() const { return {1, 1, 1, 1, 1, 1}; }

// ---- queries ----

int HumanoidDamageSys::GetLimbLifeValue(const std::string& partID) const {
  int slot = suffixSlot(partID);
  if (slot < 0) return 0;
  auto [upper, lower] = SlotColliders(slot);
  return lower ? std::min(lifeOf(upper), lifeOf(lower)) : lifeOf(upper);
}

LifeList HumanoidDamageSys::GetLimbMaxLifeValues() const {
  LifeList out{};
  for (int s = 0; s < kLimbSlots; ++s) out[s] = maxOf(SlotColliders(s)[0]);
  return out;
}

int HumanoidDamageSys::GetLimbTotalMaxLifeValues() const {
  int total = 0;
  for (int s = 0; s < kLimbSlots; ++s) {
    bool present = s == 1 ? lifeOf(colliderTorso.get()) > 0 : !IsLimbDetached(s);
    if (present) total += maxOf(SlotColliders(s)[0]);
  }
  return total;
}

int HumanoidDamageSys::GetLimbTotalCurrentLifeValues() const {
  LifeList lives = GetLimbLifeValues();
  int total = 0;
  for (int v : lives) total += v;
  return total;
}

bool HumanoidDamageSys::HasLimbDamage() const {
  for (auto& c : collidersList)
    if (c && c->lifeValue < c->maxLifeValue) return true;
  return false;
}

// ---- red outlines ----

void HumanoidDamageSys::CheckAllForRedlineDamage() {
  for (auto& c : collidersList)
    if (c) c->CheckForRedLineDamage();
}

void HumanoidDamageSys::CheckForRedlineDamage(int limbIndex) {
  for (A_HitCollissions* c : SlotColliders(limbIndex))
    if (c) c->CheckForRedLineDamage();
}

void HumanoidDamageSys::RemoveAllRedDamageFillColor() {
  for (auto& c : collidersList)
    if (c) c->RemoveRedColorFillFast();
}

void HumanoidDamageSys::RemoveRedDamageFillColor() {
  for (int s = 0; s < kLimbSlots; ++s)
    if (GetLimbLifeValue(LimbSuffix(s)) > LimbsCollection::lifeValueRedline)
      for (A_HitCollissions* c : SlotColliders(s))
        if (c) c->RemoveRedColorFill();
}

// ---- recharge, repair, nanobots ----

int HumanoidDamageSys::GetRechargeLifeDistribution(int rechargeValue, int neededValue, int& remaining) const {
  if (rechargeValue <= 0) {
    remaining = 0;
    return 0;
  }
  if (rechargeValue < neededValue) {
    remaining = 0;
    return rechargeValue;
  }
  remaining = rechargeValue - neededValue;
  return neededValue;
}

void HumanoidDamageSys::RechargeLimbLife(int rechargeValue) {
  struct Serve {
    int slot;
    float seconds;
  };
  static constexpr Serve kOrder[] = {{1, 2.0f}, {0, 2.3f}, {4, 2.6f}, {5, 2.8f}, {3, 3.6f}, {2, 3.2f}};
  int pool = rechargeValue;
  for (const Serve& s : kOrder) {
    bool present = s.slot == 1 ? lifeOf(colliderTorso.get()) > 0 : !IsLimbDetached(s.slot);
    if (!present) continue;
    auto [upper, lower] = SlotColliders(s.slot);
    int life = lower ? std::min(lifeOf(upper), lifeOf(lower)) : lifeOf(upper);
    int max = maxOf(upper);
    int needed = std::clamp(max - life, 0, std::max(max, 0));
    int remaining = 0;
    int given = GetRechargeLifeDistribution(pool, needed, remaining);
    if (isPlayerBody()) PlayerStatsManager::ShowLimbLifeRestoreText(s.slot, given, s.seconds);
    for (A_HitCollissions* c : {upper, lower})
      if (c) c->lifeValue = std::min(c->lifeValue + given, c->maxLifeValue);
    if (remaining == 0) return;
    pool = remaining;
  }
}

void HumanoidDamageSys::RepairLimb(int limbIndex, int repairValue) {
  if (limbIndex < 0 || limbIndex >= kLimbSlots || IsLimbDetached(limbIndex)) return;
  for (A_HitCollissions* c : SlotColliders(limbIndex))
    if (c) c->lifeValue = std::min(c->lifeValue + repairValue, c->maxLifeValue);
  if (isPlayerBody()) PlayerStatsManager::ShowLimbLifeRestoreText(limbIndex, repairValue, 0.6f);
}

void HumanoidDamageSys::NanoBotsUpdate() {
  nanoRepairUpdateTimer += Time::deltaTime();
  if (nanoRepairUpdateTimer < 5) return;
  nanoRepairUpdateTimer = 0;
  AbilityManager* abilities = abilityManager();
  if (!abilities) return;
  for (int s = 0; s < kLimbSlots; ++s)
    if (abilities->GetActiveSoloAbility(FullSetAbilities::AbilitiesType::NanoBots, s)) RepairLimb(s, 15);
}

void HumanoidDamageSys::DamageTestAllLimbs(int damageValue) {
  for (auto& c : collidersList)
    if (c) c->BulletHit(damageValue, 0);
}

// ---- attach effect ----

void HumanoidDamageSys::PlayLimbAttachEffect(Transform* partTransform) {
  if (!partTransform || attachLimbEffect.empty() || !TemplateExists(attachLimbEffect)) return;
  InstantiateTemplate(attachLimbEffect, partTransform->position(), Quaternion::identity(), partTransform);
}

void HumanoidDamageSys::PlayAttachLimbEffect(int index) {
  if (index == 1) return;
  PlayLimbAttachEffect(slotJoint(index));
}

void HumanoidDamageSys::PlayAttachLimbEffectWithDelay(int limbIndex, float delay) {
  Ref<HumanoidDamageSys> self(this);
  Tween::Value(gameObject(), 0, 1, delay).setIgnoreTimeScale(true).setOnComplete([self, limbIndex] {
    if (self) self->PlayAttachLimbEffect(limbIndex);
  });
}

}  // namespace game
