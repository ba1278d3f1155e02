// A robot's senses: a 0.4 s tick of sight and hit alerts, hearing pushed by
// noise tags and the one-time call to allies of the same side.
#include "enemies/AI_SensingAbility.h"

#include <limits>

#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/SoundBroadcastNotify.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/walker/VehiclePedCFinput.h"

namespace game {

// Sight, hits, noises and ally calls all end in one of two requests to the parent's brain: pursue
// this target, or be alert to this point. Sight and hits are polled on a timer in LateUpdate,
// while noises and ally calls arrive from outside. An enemy target outranks the rest: it stops the
// hit alerts and makes the robot refuse targets from allies. Unanswered or recent hits in turn
// block hearing until their alert has run out. Two hit counters, one here and one in the animation
// driver, carry that state and are cleared together.
HC_REGISTER_COMPONENT(AI_SensingAbility)

void AI_SensingAbility::Awake() {
  // The senses sit on a child object, so the robot's components are taken from the parent. Without
  // a parent the references stay null, and the methods test them before use.
  if (platform::GameObject* parent = gameObject().parentObject()) {
    ai_agent = parent->GetComponent<AI_MainControl>();
    ai_anim = parent->GetComponent<AI_Animations>();
    damageSys = parent->GetComponent<HumanoidDamageSys>();
    lifeSystem = parent->GetComponent<LifeSys>();
  }
}

std::string AI_SensingAbility::GetBodyTag() const {
  platform::GameObject* parent = gameObject().parentObject();
  return parent ? parent->tag() : std::string();
}

// The driver's counter covers hits that the next tick has yet to answer, and the own counter those
// already answered. Testing both leaves no gap between ticks in which a noise could replace a hit
// alert.
bool AI_SensingAbility::IsHitNotReset() const {
  return attackHitCounter > 0 || (ai_anim && ai_anim->attackHitCounter > 0);
}

void AI_SensingAbility::LateUpdate() {
  if (lifeSystem && lifeSystem->isDead) return;
  updateTimer += platform::Time::deltaTime();
  if (updateTimer < kTickSeconds) return;
  updateTimer = 0;
  // Sight runs first, so an enemy found in this tick already silences the hit step and can start
  // the ally call below.
  SightStep();
  HitStep();
  // Requested on each tick with an enemy target, but the flag in RequestAllyCall lets only the
  // first request through.
  if (ai_agent && ai_agent->IsCurrentTargetEnemy()) RequestAllyCall(kAllyCallDelay);
}

// --- sight --------------------------------------------------------------------------

void AI_SensingAbility::SightStep() {
  if (!enableVision || !ai_agent) return;
  platform::Transform* found = FindClosestVisibleEnemy();
  if (!found) return;
  float d = platform::Vector3::Distance(transform().position(), found->position());
  // A new enemy replaces the current one only when it is closer. A target that is not an enemy,
  // such as an alert point, gives way at any distance.
  if (d < ai_agent->GetCurrentTargetDistance() || !ai_agent->IsCurrentTargetEnemy()) ai_agent->SetPursuitTarget(found);
}

platform::Transform* AI_SensingAbility::FindClosestVisibleEnemy() {
  if (!ai_agent) return nullptr;
  AI_MainControl& brain = *ai_agent;
  const platform::Vector3 here = transform().position();
  const float reach = brain.GetExtendedVisionDist();
  // Starting at infinity lets the first visible candidate win. With visible enemies at 30, 12 and
  // 20 the result becomes 30, then 12, and the last is rejected by distance before its sight test.
  float best = std::numeric_limits<float>::infinity();
  platform::Transform* result = nullptr;
  for (platform::GameObject* object : platform::GameObject::FindGameObjectsWithTag(brain.enemyTag)) {
    // A vehicle is judged as a whole, a body by its own root; either may sit
    // under an area object.
    platform::Transform* vehicle = AI_MainControl::VehicleOf(object->transform());
    platform::Transform& root = vehicle ? *vehicle : AI_MainControl::BodyRoot(object->transform());
    // The current target is left out so that the caller compares it with the best alternative. The
    // robot's own root is left out in case it carries the enemy tag.
    if (&root == brain.GetCurrentTarget() || &root == &brain.transform()) continue;
    const float d = platform::Vector3::Distance(root.position(), here);
    // Works within rearSensingDist in any direction and needs no sight test. It sets the target at
    // once, so the brain may change its target even when this method returns null.
    if (d < rearSensingDist && !brain.IsCurrentTargetEnemy()) brain.SetPursuitTarget(&root);
    if (vehicle && senseInsideVehicles) {
      // A wheeled vehicle shows its driver only while its engine runs; the
      // walker shows its pilot whenever it has one.
      platform::GameObject* driver = nullptr;
      if (root.gameObject().layer() == layer::Vehicles) {
        auto* controller = root.GetComponent<VehicleCFInput>();
        // A vehicle with its engine off is passed over completely, even if someone sits in it.
        if (!controller || !controller->isEngineON) continue;
        driver = controller->GetDriverObject();
      } else if (auto* walker = object->GetComponent<VehiclePedCFinput>()) {
        driver = walker->GetDriverObject();
      }
      // An empty vehicle is never a result.
      if (!driver) continue;
      auto* life = driver->GetComponent<LifeSys>();
      // The driver becomes the target, while the distance is measured to the vehicle's root. A
      // driver without LifeSys counts as alive here, unlike a body below.
      if (d < best && d <= reach && !(life && life->isDead) && brain.IsTargetVisible(&driver->transform(), true)) {
        result = &driver->transform();
        best = d;
      }
      // Keeps the vehicle itself out of the body test. With senseInsideVehicles off, a vehicle
      // does reach that test and needs a LifeSys of its own to be seen.
      continue;
    }
    auto* life = root.GetComponent<LifeSys>();
    if (!life || life->isDead) continue;
    if (d < best && d <= reach && brain.IsTargetVisible(&root, false)) {
      result = &root;
      best = d;
    }
  }
  return result;
}

// --- hits ---------------------------------------------------------------------------

void AI_SensingAbility::HitStep() {
  if (!enableHitSensor || !ai_agent || !ai_anim || ai_agent->IsCurrentTargetEnemy()) return;
  const int h = ai_anim->attackHitCounter;
  if (h <= 0) return;
  // A whole tick is added because this step runs once per tick, not once per frame.
  alertTimeoutCounter += kTickSeconds;
  // Only a count above the one already answered is a new hit. It restarts the alert from its first
  // stage, and from the fourth hit on the alert is major.
  if (h > attackHitCounter) {
    alertTimeoutCounter = 0;
    attackHitCounter = h;
    ai_agent->SetAlertTarget(&transform(), h > 3 ? SoundAlert::MajorAlert : SoundAlert::HeavySound);
  }
  const float major = majorAlertTimeout, heavy = heavyAlertTimeout, minor = minorAlertTimeout;
  // The counter grows in steps of 0.4, so the stage ends are compared with a
  // little slack: 60 s are reached at the 150th tick, not one tick late.
  constexpr float kSlack = 1e-3f;
  // The stages are tested from last to first, since a time past the last end is also past the
  // earlier ones. With timeouts of 60, 30 and 20 s the first alert stands until 60, heavy lasts
  // until 90, minor until 110, and then the robot goes idle.
  if (alertTimeoutCounter + kSlack >= major + heavy + minor) {
    ai_agent->ResetFlagsToIdle();
    alertTimeoutCounter = 0;
    // Both counters must be cleared together. If the driver's count stayed, the next tick would
    // take it for a new hit and start the alert over.
    ai_anim->attackHitCounter = 0;
    attackHitCounter = 0;
  } else if (alertTimeoutCounter + kSlack >= major + heavy) {
    ai_agent->SetAlertTarget(&transform(), SoundAlert::MinorSound);
  } else if (alertTimeoutCounter + kSlack >= major) {
    ai_agent->SetAlertTarget(&transform(), SoundAlert::HeavySound);
  }
}

// --- hearing ------------------------------------------------------------------------

void AI_SensingAbility::SoundSenseReciever(SoundBroadcastNotify& soundTag) {
  if (!isActiveAndEnabled() || !enableHearing) return;
  if (lifeSystem && lifeSystem->isDead) return;
  if (ai_agent && ai_agent->aiState == AI_State::InPursuit) return;
  // Being hit outranks any noise until the hit alert has timed out.
  if (IsHitNotReset()) return;
  // A noise with a lower alert value is ignored while the previous tag still exists. An equal or
  // higher one takes over, and once the old tag is gone any noise is accepted.
  if (SoundBroadcastNotify* prev = previousSoundTag.get())
    if (!prev->gameObject().destroyPending() &&
        static_cast<int>(soundTag.alertType) < static_cast<int>(prev->alertType))
      return;
  previousSoundTag = &soundTag;
  if (ai_agent) ai_agent->SetAlertTarget(&soundTag.transform(), soundTag.alertType);
}

// --- ally call ----------------------------------------------------------------------

void AI_SensingAbility::RequestAllyCall(float delay) {
  if (!isActiveAndEnabled() || !enableBroadcastToAllies || isBroadcastToAlliesTriggered) return;
  // Set before the routine starts, so the ticks during the delay do not start more calls. Nothing
  // in this class clears it again.
  isBroadcastToAlliesTriggered = true;
  StartRoutine(AllyCallDelay(delay));
}

platform::Routine AI_SensingAbility::AllyCallDelay(float delay) {
  co_await platform::Wait(delay);
  // Tested after the wait, so a robot that loses its head during the delay never makes the call.
  // The target is read after the wait too, so allies get the one held at that moment, which may be
  // null.
  if (damageSys && damageSys->isHeadDetached) co_return;
  platform::Transform* target = ai_agent ? ai_agent->GetCurrentTarget() : nullptr;
  const std::string side = GetBodyTag();
  const platform::Vector3 here = transform().position();
  for (platform::GameObject* object : platform::GameObject::FindGameObjectsWithTag(tag::AI_Senses)) {
    auto* other = object->GetComponent<AI_SensingAbility>();
    if (!other || other == this || !other->isActiveAndEnabled()) continue;
    if (platform::Vector3::Distance(object->transform().position(), here) > broadcastRadius) continue;
    // The tag search finds the senses of both sides, so the parent's tag has to pick out the
    // allies.
    if (other->GetBodyTag() != side) continue;
    other->BroadcastTargetReceiver(target);
  }
}

// An empty call would send the ally into a pursuit of nothing, counted in
// combat: only a real target is answered.
void AI_SensingAbility::BroadcastTargetReceiver(platform::Transform* target) {
  if (!target || !isActiveAndEnabled() || !enableBroadcastReceive || !ai_agent) return;
  // An ally that already has an enemy keeps it, whatever the distances.
  if (ai_agent->IsCurrentTargetEnemy()) return;
  ai_agent->SetPursuitTarget(target);
}

// --- data ---------------------------------------------------------------------------

void AI_SensingAbility::Fields(platform::FieldVisitor& v) {
  // The strings are the keys under which the settings are exchanged, so renaming one cuts it off
  // from data stored under the old key.
  v("enableVision", enableVision);
  v("enableHearing", enableHearing);
  v("senseInsideVehicles", senseInsideVehicles);
  v("rearSensingDist", rearSensingDist);
  v("enableHitSensor", enableHitSensor);
  v("enableBroadcastToAllies", enableBroadcastToAllies);
  v("enableBroadcastReceive", enableBroadcastReceive);
  v("broadcastRadius", broadcastRadius);
  v("minorAlertTimeout", minorAlertTimeout);
  v("heavyAlertTimeout", heavyAlertTimeout);
  v("majorAlertTimeout", majorAlertTimeout);
}

void AI_SensingAbility::RuntimeState(platform::FieldVisitor& v) const {
  // The method is const, so the visitor gets local copies, and a value it writes back does not
  // reach the robot.
  int hits = attackHitCounter;
  float timeout = alertTimeoutCounter;
  bool called = isBroadcastToAlliesTriggered;
  v("attackHitCounter", hits);
  v("alertTimeoutCounter", timeout);
  v("isBroadcastToAlliesTriggered", called);
}

}  // namespace game
