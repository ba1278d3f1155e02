// AreaEffectDamage: the set of parts inside, the tick, and the player's
// ambient temperature (where the scene has a day and night cycle).
#include "weapons/AreaEffectDamage.h"

#include <algorithm>

#include "body/A_HitCollissions.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "world/DayNightCycle.h"

namespace game {

using namespace platform;

// Hurts body parts on a shared timer for as long as they stay in the trigger. The enter and exit
// callbacks maintain hitColliders, and Update hits what is in it whenever damageRateSec has built
// up. The same callbacks switch the ambient temperature for the player's torso, whether or not
// that part is resistant.
HC_REGISTER_COMPONENT(AreaEffectDamage)

namespace {
constexpr float kDormantSeconds = 6;
constexpr float kTemperatureIn = 4, kTemperatureOut = 6;
}  // namespace

void AreaEffectDamage::Awake() {
  Collider* trigger = GetComponent<Collider>();
  if (!trigger) return;
  trigger->setEnabled(false);
  // The callback holds a Ref, so a collider destroyed during the dormant seconds tests as empty
  // instead of dangling.
  Ref<Collider> t = trigger;
  Tween::Value(gameObject(), 0.0f, 1.0f, kDormantSeconds).setOnComplete([t] {
    if (t) t->setEnabled(true);
  });
}

bool AreaEffectDamage::spares(const A_HitCollissions& part) const {
  // With both flags set a part needs both resistances to be spared; with neither set, all parts
  // are spared.
  if (heatType && !part.sp_HeatResistance) return false;
  if (freezeType && !part.sp_FreezeResistance) return false;
  return true;
}

bool AreaEffectDamage::Contains(const A_HitCollissions& part) const {
  return std::any_of(hitColliders.begin(), hitColliders.end(), [&](const auto& r) { return r.get() == &part; });
}

bool AreaEffectDamage::isPlayerTorso(const Collider& c, const A_HitCollissions& part) {
  Transform* body = part.GetRootBodyObject();
  return c.gameObject().name().find("Torso") != std::string::npos && body &&
         body->gameObject().layer() == layer::PlayerBody;
}

void AreaEffectDamage::OnTriggerEnter(Collider& other) {
  auto* part = other.GetComponent<A_HitCollissions>();
  if (!part) return;
  // Resistance is checked on entry only. The Contains test keeps a repeated entry from doubling
  // the damage per tick.
  if (!spares(*part) && !Contains(*part)) hitColliders.emplace_back(part);
  if (isPlayerTorso(other, *part))
    if (DayNightCycle* cycle = DayNightCycle::instance.get()) cycle->AmbientTemperatureOverride(temperatureValue, kTemperatureIn);
}

void AreaEffectDamage::OnTriggerExit(Collider& other) {
  auto* part = other.GetComponent<A_HitCollissions>();
  if (!part) return;
  std::erase_if(hitColliders, [&](const auto& r) { return r.get() == part; });
  if (isPlayerTorso(other, *part))
    if (DayNightCycle* cycle = DayNightCycle::instance.get()) cycle->AmbientTemperatureReset(kTemperatureOut);
}

void AreaEffectDamage::Update() {
  updateTimer += Time::deltaTime();
  if (updateTimer < damageRateSec) return;
  // The timer also runs while the zone is empty, so at a 2 s rate a part entering at 1.9 is hit
  // about 0.1 s later.
  updateTimer = 0;
  // Parts destroyed while inside drop out of the set.
  std::erase_if(hitColliders, [](const auto& r) { return !r; });
  // Iterating over a copy keeps the loop valid if a hit changes the set, and each reference is
  // tested again in case an earlier hit destroyed that part.
  for (auto& r : std::vector<Ref<A_HitCollissions>>(hitColliders))
    if (A_HitCollissions* part = r.get()) part->MeleeHit(damage);
}

void AreaEffectDamage::Fields(FieldVisitor& v) {
  v("damageRateSec", damageRateSec);
  v("damage", damage);
  v("temperatureValue", temperatureValue);
  v("heatType", heatType);
  v("freezeType", freezeType);
  v("hitColliders", hitColliders);
  v("updateTimer", updateTimer);
}

}  // namespace game
