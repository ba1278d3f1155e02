// VehicleDamageSys: part destruction after each frame, the part life list,
// percentages and repair steps.
#include "vehicles/VehicleDamageSys.h"

#include "body/A_HitCollissions.h"
#include "platform/base/NumberText.h"
#include "platform/base/StringUtil.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Watches the life of each destructible part after every frame and carries out the destruction of
// those that have reached 0: the part is hidden, marked dead, announced to the object's components
// and given an effect. Life can also be saved and loaded as a text list, summed into a fraction,
// or raised by repair steps. The order of the parts ties the text list to them, so reordering them
// changes what a saved list means. A start-up period suppresses the destruction effects but not
// the destruction itself.
HC_REGISTER_COMPONENT(VehicleDamageSys)

void VehicleDamageSys::Register(TypeBuilder<VehicleDamageSys>& t) {
  t.routine(routine::SetInitialization, &VehicleDamageSys::SetInitializationRoutine);
}

void VehicleDamageSys::Start() {
  // The model owns its parts: their hits and the repair bay find it through them.
  for (DestructibleBodyPart& part : destructibleParts)
    for (auto& h : part.hitColliders)
      if (h) h->SetRootBodyObject(&transform());
  SetInitialization(kInitializationSeconds);
}

void VehicleDamageSys::SetInitialization(float delay) { StartRoutine(routine::SetInitialization, delay); }

// While the flag is up, parts found at 0 are destroyed without an effect. A life list loaded in
// this period therefore removes its lost parts quietly.
Routine VehicleDamageSys::SetInitializationRoutine(float delay) {
  isInitializing = true;
  co_await Wait(delay);
  isInitializing = false;
}

void VehicleDamageSys::LateUpdate() {
  for (DestructibleBodyPart& part : destructibleParts) {
    if (part.HasDamage()) hasDamage = true;
    // The isDead test keeps a part that stays at 0 from being hidden and announced again on every
    // frame.
    if (!part.isDead && part.GetLifeValue() == 0) destroyPart(part);
  }
}

void VehicleDamageSys::destroyPart(DestructibleBodyPart& part) {
  part.HideBodyPart();
  part.SetAsDead();
  sendPartMessages(part);
  if (!isInitializing) spawnDestroyEffect(part);
  // Losing a leg hands the body over to physics, so forces and gravity can move it.
  if (part.isLeg)
    if (auto* rb = GetComponent<Rigidbody>()) rb->setIsKinematic(false);
}

void VehicleDamageSys::sendPartMessages(const DestructibleBodyPart& part) {
  GameObject& self = gameObject();
  part.SendDestroyMessage(self);
  // The same model serves objects with no cabin or lights, so a message that nobody handles must
  // not count as an error.
  const auto opt = SendMessageOptions::DontRequireReceiver;
  if (part.isCabin) self.SendMessage(message::SetCabinOpen, {}, opt);
  if (part.isFrontLights) self.SendMessage(message::SetFrontLightsNG, {}, opt);
  if (part.isRearLights) self.SendMessage(message::SetRearLightsNG, {}, opt);
}

void VehicleDamageSys::spawnDestroyEffect(const DestructibleBodyPart& part) const {
  const std::string& effect = part.isGlass ? glassDestroyEffect : destroyedEffect;
  if (effect.empty() || part.hitColliders.empty() || !part.hitColliders.front()) return;
  if (!TemplateExists(effect)) return;
  const A_HitCollissions& first = *part.hitColliders.front();
  Vector3 at = first.transform().position();
  // The centre of the rendered bounds is preferred because a part's pivot can lie away from its
  // visible shape.
  if (auto* r = first.GetComponent<Renderer>()) at = r->bounds().center;
  InstantiateTemplate(effect, at, Quaternion::identity());
}

std::string VehicleDamageSys::GetLifeValuesString() const {
  std::string out;
  for (size_t i = 0; i < destructibleParts.size(); ++i) {
    if (i) out += ",";
    out += base::FormatInt(destructibleParts[i].GetLifeValue());
  }
  return out;
}

// Fields match parts by position and surplus fields are ignored. With "80,x,0" the first part is
// set to 80, the second keeps its life and the third is set to 0, which leaves its destruction to
// LateUpdate.
void VehicleDamageSys::SetLifeValues(const std::string& savedValues) {
  const std::vector<std::string> fields = base::Split(savedValues, ',');
  for (size_t i = 0; i < destructibleParts.size() && i < fields.size(); ++i) {
    int life = 0;
    if (!base::TryParseInt(fields[i], life)) continue;
    destructibleParts[i].SetLifeValue(life);
  }
}

// Checks the parts again rather than relying on the flag alone, so damage taken since the last
// LateUpdate is already counted.
bool VehicleDamageSys::HasDamage() {
  for (DestructibleBodyPart& part : destructibleParts)
    if (part.HasDamage()) hasDamage = true;
  return hasDamage;
}

// Returns a fraction, not a number out of 100, and weights parts by their maximum: 30 of 40 and 50
// of 160 give 80 / 200 = 0.4.
float VehicleDamageSys::GetLifePercentage() const {
  long long life = 0, max = 0;
  for (const DestructibleBodyPart& part : destructibleParts) {
    life += part.GetLifeValues();
    max += part.GetMaxLifeValues();
  }
  // With no parts, or none with a maximum, the object counts as whole, which also avoids dividing
  // by zero.
  if (max <= 0) return 1.0f;
  return static_cast<float>(static_cast<double>(life) / static_cast<double>(max));
}

bool VehicleDamageSys::RepairAllParts(int repairValue, const std::string& repairEffect) {
  bool allWhole = true;
  for (DestructibleBodyPart& part : destructibleParts) {
    Vector3 at;
    // No early exit here: each part gets its repair step even after one has reported that it isn't
    // whole yet.
    if (!part.Repair(repairValue, at)) allWhole = false;
    // A position still at zero is taken to mean there is no place to show the effect.
    if (at == Vector3() || repairEffect.empty() || !TemplateExists(repairEffect)) continue;
    if (GameObject* fx = InstantiateTemplate(repairEffect, at, Quaternion::identity())) fx->SetActive(true);
  }
  return allWhole;
}

// Repeats only the messages for parts at 0, for components that need to be told again; nothing is
// hidden and no effect appears.
void VehicleDamageSys::ReCheckSendDestroyMessages() {
  for (const DestructibleBodyPart& part : destructibleParts)
    if (part.GetLifeValue() == 0) sendPartMessages(part);
}

void VehicleDamageSys::SetColliderTags(const std::string& tagName) {
  for (DestructibleBodyPart& part : destructibleParts)
    for (auto& h : part.hitColliders)
      if (h) h->gameObject().setTag(tagName);
}

void VehicleDamageSys::HideAllDestructibleBodyParts() {
  for (DestructibleBodyPart& part : destructibleParts) part.HideBodyPart();
}

void VehicleDamageSys::Fields(FieldVisitor& v) {
  v("destructibleParts", destructibleParts);
  v("destroyedEffect", destroyedEffect);
  v("glassDestroyEffect", glassDestroyEffect);
  v("isInitializing", isInitializing);
  v("hasDamage", hasDamage);
}

}  // namespace game
