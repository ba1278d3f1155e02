// GroundSlopeDetection: what a landing costs, the pauses and resets others ask
// for, the wake-around of loose bodies and the routines the clips start.
#include <cstdio>
#include <string>
#include <vector>

#include "body/A_HitCollissions.h"
#include "body/AbilityRecords.h"
#include "body/HumanoidDamageSys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/ground/GroundSlopeDetection.h"
#include "player/ground/GroundTriggers.h"
#include "player/hud/OSD_toggleButtons.h"
#include "vehicles/RigidBodyHitEnabler.h"
#include "vehicles/VehicleHitAndRunCollissions.h"

namespace game {

using namespace platform;

namespace {
// An empty Ref is skipped, so a body part that isn't there takes no damage and the rest of the
// landing still goes on.
void hit(const Ref<A_HitCollissions>& collider, int damage) {
  if (collider) collider->MeleeHit(damage);
}
}  // namespace

// Raises startUpHold until the timer ends. A second call cancels the running timer first,
// otherwise the earlier one would lift the new hold too soon. Unlike PauseDetections, this timer
// does not ask to ignore the time scale.
void GroundSlopeDetection::HoldChecks(float duration) {
  startUpHold = true;
  if (holdTween_) Tween::Cancel(holdTween_);
  holdTween_ = Tween::Value(gameObject(), 0, 1, duration)
                   .setOnComplete([self = Ref<GroundSlopeDetection>(this)] {
                     if (!self) return;
                     // Air time restarts from zero as the hold lifts, so nothing counted before
                     // then is charged to the next landing.
                     self->airTime = 0;
                     self->startUpHold = false;
                   })
                   .id();
}

// Despite its name, airtimeAdj replaces the air time instead of being added: passing 0.5 leaves
// 0.5, whatever was there before.
void GroundSlopeDetection::ResetAirTime(float airtimeAdj) {
  initalFallDistance = 0;
  airTime = airtimeAdj;
}

// The carry operations pass how long the carry start needs the sensor quiet;
// the sensor honours it rather than a fixed second.
void GroundSlopeDetection::PauseDetections(float duration) {
  // Switches the whole component off until the timer ends. The latest call wins, even with a
  // shorter time: a 2 s pause followed at once by a 0.5 s one ends after 0.5 s. The timer ignores
  // the time scale, so slowed or stopped game time does not stretch the pause.
  setEnabled(false);
  if (pauseTween_) Tween::Cancel(pauseTween_);
  pauseTween_ = Tween::Value(gameObject(), 0, 1, duration)
                    .setIgnoreTimeScale(true)
                    .setOnComplete([self = Ref<GroundSlopeDetection>(this)] {
                      if (self) self->setEnabled(true);
                    })
                    .id();
}

void GroundSlopeDetection::ActivateRigidBodiesAround(float duration, const std::string& exemptName) {
  if (!areaRigidBodyEnabler) return;
  std::vector<std::string> exempt{"VEH_"};
  // "None" is the word for no extra exemption, as ActivateRigidBodiesAroundAll passes it. It
  // leaves just "VEH_" in the list, while a name such as "Crate" gives "VEH_" and "Crate".
  if (exemptName != "None") exempt.push_back(exemptName);
  areaRigidBodyEnabler->EnableColliderFastWithExemption(true, exempt);
  // The callback holds the enabler itself, not this component, and tests it again because it may
  // be gone when the time is up.
  Tween::Value(gameObject(), 0, 1, duration)
      .setIgnoreTimeScale(true)
      .setOnComplete([enabler = areaRigidBodyEnabler] {
        if (enabler) enabler->EnableColliderFastWithExemption(false, {});
      });
}

void GroundSlopeDetection::ResetOtherStates() {
  neighbour::Call(gameObject(), "UnparentCarryObject", Value(false));
  neighbour::Call(gameObject(), "ResetInteractionCollider");
}

// Touches only bodies that carry a RigidBodyHitEnabler, since that component does both the change
// and the way back; other bodies keep their drag.
void GroundSlopeDetection::ChangeRigidBodyDrag(Rigidbody* rBody, bool reset) {
  if (!rBody) return;
  auto* enabler = rBody->GetComponent<RigidBodyHitEnabler>();
  if (!enabler) return;
  if (reset) enabler->RestoreRigidBody();
  else enabler->ChangeDrag(20, 20);
}

// Needs both the PlayerPowerUps neighbour and the sp_BoostLanding flag in the player's combos; if
// either is absent the answer is false.
bool GroundSlopeDetection::hasBoostLanding() const {
  if (!neighbour::Find(gameObject(), "PlayerPowerUps")) return false;
  const ComboAbilities* combos = PlayerCombos(gameObject());
  return combos && combos->sp_BoostLanding;
}

// Turns air time into a band and charges the legs and torso for it. Without a damage system
// nothing happens, not even the log line.
void GroundSlopeDetection::FallDamageEffects(float currentAirtime) {
  ground::FallBand band = ground::FallBandFor(currentAirtime);
  if (band == ground::FallBand::None || !damageSys) return;
  // Indexed by the value of FallBand, so the order must stay None, Hard, Heavy, Fatal; a band
  // added to the enum needs a text here too.
  static constexpr const char* kBand[] = {"", "hard landing", "legs lost", "fatal fall"};
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%.2f", currentAirtime);
  Log::Info(std::string("Landing after ") + seconds + " s in the air: " + kBand[static_cast<int>(band)]);
  HumanoidDamageSys& body = *damageSys;
  switch (band) {
    case ground::FallBand::Fatal:
    // Heavy and Fatal both drop limbs 4 and 5 and differ only in damage: 50 to each leg and the
    // torso for Heavy, 300 to each leg and 99999 to the torso for Fatal.
    case ground::FallBand::Heavy: {
      bool fatal = band == ground::FallBand::Fatal;
      int legs = fatal ? 300 : 50;
      hit(body.colliderLegLU, legs);
      hit(body.colliderLegRU, legs);
      if (playerAnim) playerAnim->SetAnimationSpeed(2, 0.4f);
      body.DropLimbIndex(4, false);
      body.DropLimbIndex(5, false);
      hit(body.colliderTorso, fatal ? 99999 : 50);
      break;
    }
    case ground::FallBand::Hard:
      // The mildest band that costs anything: 20 to each leg and the torso, no limb dropped, and
      // movement paused for half a second if the HUD exists.
      if (playerAnim) {
        playerAnim->SetAnimationSpeed(2, 0.4f);
        playerAnim->HitFallBackfromJumpAnim();
      }
      if (GameObject* hud = OSD_toggleButtons::thisObject.get())
        if (auto* osd = hud->GetComponent<OSD_toggleButtons>()) osd->PauseMovementSec(0.5f);
      hit(body.colliderLegLU, 20);
      hit(body.colliderLegRU, 20);
      hit(body.colliderTorso, 20);
      break;
    case ground::FallBand::None:
      break;
  }
}

Routine GroundSlopeDetection::RagdollOnLanding(float delay) {
  // The flag stays up from the start of the routine until after the ragdoll call, so it covers the
  // whole delay.
  isRagdollInitiated = true;
  co_await Wait(delay);
  if (damageSys) damageSys->RagDollImpactHit();
  isRagdollInitiated = false;
}

Routine GroundSlopeDetection::FallHitColliderDisable(float delay) {
  co_await Wait(delay);
  // Both references are tested after the wait, not before, as either may have gone in the
  // meantime.
  if (fallHitCol)
    if (Collider* col = fallHitCol->col.get()) col->setEnabled(false);
}

}  // namespace game
