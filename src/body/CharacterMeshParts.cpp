// Part lookups of a model set and the catalogue's ability flag copy.
#include "body/CharacterMeshParts.h"

#include "body/A_HitCollissions.h"
#include "body/LimbAbilities.h"
#include "body/LimbTexts.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace game {

using namespace platform;

// Finds a model set's part objects by slot number or by part id, and switches them and the glow
// eyes on or off. The id is the object's current name plus the slot suffix, so renaming the object
// changes the ids it answers to. On Awake, a set lying under the limb collection also hands its
// parts' ability flags to their hit colliders.
HC_REGISTER_COMPONENT(CharacterMeshParts)

std::optional<std::string> CharacterMeshParts::GetPartID(int index) const {
  if (index < 0 || index >= kLimbSlots) return std::nullopt;
  return gameObject().name() + LimbSuffix(index);
}

GameObject* CharacterMeshParts::GetLimbPartObject(int index) const {
  switch (index) {
    case 0: return head.get();
    case 1: return torso.get();
    case 2: return armL.get();
    case 3: return armR.get();
    case 4: return legL.get();
    case 5: return legR.get();
    default: return nullptr;
  }
}

GameObject* CharacterMeshParts::GetLimbPartObject(const std::string& partID) const {
  // An id that matches no slot gives null, which ActivateLimbPartID takes as nothing to do.
  for (int s = 0; s < kLimbSlots; ++s)
    if (GetPartID(s) == partID) return GetLimbPartObject(s);
  return nullptr;
}

void CharacterMeshParts::ActivateLimbPartID(const std::string& partID, bool enable) {
  if (GameObject* part = GetLimbPartObject(partID)) part->SetActive(enable);
}

void CharacterMeshParts::ActivateAllParts(bool enable) {
  for (int s = 0; s < kLimbSlots; ++s)
    if (GameObject* part = GetLimbPartObject(s)) part->SetActive(enable);
  for (auto& g : glowEyes)
    if (g) g->SetActive(enable);
}

void CharacterMeshParts::MoveGlowEyesToHead(Transform& headTransform) {
  if (!glowEyesToHead) return;
  for (auto& g : glowEyes)
    if (g) g->transform().SetParent(&headTransform, true);
}

void CharacterMeshParts::Awake() {
  GameObject* parent = gameObject().parentObject();
  // The parent's name need only contain the text, so a copy with a suffix after it matches too.
  // Under another parent the colliders keep the flags they have.
  if (parent && parent->name().find("A_LimbsCollection") != std::string::npos) CopyAbilityFlagsToColliders();
}

void CharacterMeshParts::CopyAbilityFlagsToColliders() {
  for (int s = 0; s < kLimbSlots; ++s) {
    GameObject* part = GetLimbPartObject(s);
    if (!part) continue;
    auto* abilities = part->GetComponent<LimbAbilities>();
    auto* hit = part->GetComponent<A_HitCollissions>();
    // A part needs both components; one that lacks either is passed over and the other slots are
    // still copied.
    if (!abilities || !hit) continue;
    const FullSetAbilities& f = abilities->fullSetAbilities;
    // Plain assignment, so a false ability also clears a flag that was set on the collider. The
    // copy is made once and does not follow later changes.
    hit->sp_graphennium = f.sp_Graphennium;
    hit->sp_antiEMP = f.sp_AntiEMP;
    hit->sp_HeatResistance = f.sp_HeatResistance;
    hit->sp_FreezeResistance = f.sp_FreezeResistance;
    hit->ult_nanoBots = f.ult_NanoBots;
    hit->ult_plasmaBuffer = f.ult_PlasmaBuffer;
  }
}

void CharacterMeshParts::Fields(FieldVisitor& v) {
  v("head", head);
  v("torso", torso);
  v("armL", armL);
  v("armR", armR);
  v("legL", legL);
  v("legR", legR);
  v("glowEyes", glowEyes);
  v("glowEyesToHead", glowEyesToHead);
}

}  // namespace game
