/*
 * Turns stick input and boost requests into the walker's animation, effects and sounds, and
 * reports speed and engine load back from the animator's motion. Move and BoostersUpdate advance
 * by the frame's delta time, so they are meant to run once per frame. StartBoost and
 * StartBoostJump share isBoosting, which makes BoostersUpdate drain the boost timer; an emptied
 * timer locks both out until it is full again. The engine flag gates the glowing parts, the
 * hit-and-run colliders and the speed readings.
 */
#include "vehicles/walker/Vehicle_Bipedal.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleHitAndRunCollissions.h"
#include "vehicles/VehicleLights.h"
#include "vehicles/walker/Veh_PedAnimations.h"
#include "vehicles/walker/VehicleWalkerSounds.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(Vehicle_Bipedal)

void Vehicle_Bipedal::Register(TypeBuilder<Vehicle_Bipedal>& t) {
  t.handler(message::SetAsImmobile, &Vehicle_Bipedal::SetAsImmobile);
  t.routine(routine::EnableEmmissionMeshDelay, &Vehicle_Bipedal::EnableEmmissionMeshDelay);
}

// Fills only empty references, so those already set are kept. Start runs it again to pick up what
// was not yet there in Awake.
void Vehicle_Bipedal::findComponents() {
  if (!pedAnim) pedAnim = GetComponent<Veh_PedAnimations>();
  if (!charController) charController = GetComponent<CharacterMover>();
  if (!walkerSounds) walkerSounds = GetComponent<VehicleWalkerSounds>();
}

void Vehicle_Bipedal::Awake() { findComponents(); }

void Vehicle_Bipedal::Start() {
  findComponents();
  // Puts lights, glowing parts and colliders in their off state, so an engine switched on before
  // Start does not stay on.
  StartEngine(false);
  boostTimer = boostMaxDuration;
}

void Vehicle_Bipedal::play(std::vector<Ref<GameObject>>& effects, bool on) {
  for (auto& go : effects) {
    if (!go) continue;
    // Play restarts nothing already emitting; a stop lets live particles fade.
    for (ParticleEmitter* p : go->GetComponents<ParticleEmitter>()) {
      if (on) p->Play(false);
      else p->Stop(false);
    }
  }
}

void Vehicle_Bipedal::activate(std::vector<Ref<GameObject>>& objects, bool on) {
  for (auto& go : objects)
    if (go) go->SetActive(on);
}

void Vehicle_Bipedal::EnableHitAndRunCollisions(bool enable) {
  for (auto& h : hitAndRunCollisions)
    if (h) h->EnableCollider(enable);
}

void Vehicle_Bipedal::StartEngine(bool start) {
  isEngineOn = start;
  // A pending switch-on is cancelled first, so quick stops and starts leave at most one routine
  // waiting.
  StopRoutine(emission_);
  emission_ = {};
  if (start) {
    emission_ = StartRoutine(routine::EnableEmmissionMeshDelay, kEmissionDelay);
  } else {
    activate(emmissionMesh, false);
    // Switching off is immediate, whereas switching on waits for the delay together with the
    // glowing parts.
    EnableHitAndRunCollisions(false);
  }
  if (VehicleLights* l = vehLights.get()) l->SetEngineOn(start);
}

Routine Vehicle_Bipedal::EnableEmmissionMeshDelay(float delay) {
  co_await Wait(delay);
  emission_ = {};
  // An engine stopped within the delay keeps its parts dark and its triggers off.
  if (!isEngineOn) co_return;
  activate(emmissionMesh, true);
  EnableHitAndRunCollisions(true);
}

void Vehicle_Bipedal::Move(Vector2 direction) {
  const float dt = Time::deltaTime();
  // Eases toward the stick by a share of the remaining gap. The clamp makes a long frame land on
  // the target instead of overshooting it.
  moveSmoothing = Vector2::Lerp(moveSmoothing, direction, Mathf::Clamp01(dt * kSmoothing));
  // A NaN would otherwise survive each later Lerp and never leave the animation input.
  if (!std::isfinite(moveSmoothing.x) || !std::isfinite(moveSmoothing.y)) moveSmoothing = Vector2{};
  if (Veh_PedAnimations* a = pedAnim.get()) a->Move(moveSmoothing);
  // Only a boosting walker is turned here, and by the raw stick rather than the smoothed one.
  if (!isBoosting) return;
  // One degree per frame at full stick, whatever the frame rate.
  const Vector3 e = transform().eulerAngles();
  transform().setRotation(Quaternion::Euler(e.x, e.y + direction.x, e.z));
  // During a boost the ground effects go out when the walker leaves the ground and return on
  // landing; a boost jump leaves them alone.
  if (!isBoostJumping) play(groundEffects, IsGrounded());
}

// Keeps moveSmoothing, unlike Halt: after a smoothed 0.8, the next Move eases on from 0.8, but
// after Halt it starts from 0.
void Vehicle_Bipedal::Stop() {
  if (Veh_PedAnimations* a = pedAnim.get()) a->Move(Vector2{});
}

void Vehicle_Bipedal::Halt() {
  moveSmoothing = Vector2{};
  Stop();
}

void Vehicle_Bipedal::StartBoost(bool isOn) {
  // Calls that change nothing are dropped, so the state can be passed in repeatedly without
  // restarting sounds. During cooldown even a request to stop is ignored.
  if (isBoostCooldown || isOn == isBoosting) return;
  if (VehicleWalkerSounds* s = walkerSounds.get()) {
    if (isOn) s->PlayBoostSound();
    else s->StopBoostSound();
  }
  if (Veh_PedAnimations* a = pedAnim.get()) a->Boost(isOn);
  play(groundEffects, isOn);
  play(boosters, isOn);
  play(boostersEnd, !isOn);
  isBoosting = isOn;
}

// Runs fn once after the delay, unless the walker has gone by then. fn is a plain function
// pointer, so the lambdas cannot capture and get the walker as their argument.
void Vehicle_Bipedal::afterScaled(float seconds, void (*fn)(Vehicle_Bipedal&)) {
  Ref<Vehicle_Bipedal> self(this);
  Tween::Value(gameObject(), 0.0f, 1.0f, seconds).setOnComplete([self, fn] {
    if (Vehicle_Bipedal* me = self.get()) fn(*me);
  });
}

// Setting isBoosting blocks a second jump and drains the boost timer as a normal boost does. The
// stages below are all timed from the start of the jump, not from one another.
void Vehicle_Bipedal::StartBoostJump() {
  if (isBoostCooldown || isBoosting) return;
  isBoosting = true;
  isBoostJumping = true;
  if (Veh_PedAnimations* a = pedAnim.get()) a->BoostJump();
  if (VehicleWalkerSounds* s = walkerSounds.get()) s->PlayBoostSound();
  play(boosters, true);
  afterScaled(kJumpBoostersOff, [](Vehicle_Bipedal& me) {
    play(me.boosters, false);
    if (VehicleWalkerSounds* s = me.walkerSounds.get()) s->StopBoostSound();
  });
  afterScaled(kJumpEndBurstOn, [](Vehicle_Bipedal& me) { play(me.boostersEnd, true); });
  afterScaled(kJumpEndBurstOff, [](Vehicle_Bipedal& me) { play(me.boostersEnd, false); });
  afterScaled(kJumpEnd, [](Vehicle_Bipedal& me) {
    me.isBoosting = false;
    me.isBoostJumping = false;
  });
}

// Returns the remaining boost as a fraction from 0 to 1. Refilling from empty takes
// boostMaxCooldown seconds: with a duration of 10 and a cooldown of 5, the timer gains 2 per
// second. A cooldown of zero or less refills it at once.
float Vehicle_Bipedal::BoostersUpdate() {
  const float dt = Time::deltaTime();
  if (isBoosting) boostTimer -= dt;
  else if (boostMaxCooldown > 0) boostTimer += dt * boostMaxDuration / boostMaxCooldown;
  else boostTimer = boostMaxDuration;
  boostTimer = std::clamp(boostTimer, 0.0f, std::max(0.0f, boostMaxDuration));
  boostPercentage = boostMaxDuration > 0 ? boostTimer / boostMaxDuration : 0.0f;
  if (isBoosting && boostTimer <= 0) {
    // Must come before the cooldown flag is set, since StartBoost ignores calls during cooldown
    // and the boost would stay on.
    StartBoost(false);
    isBoostCooldown = true;
    // Leaving here keeps the test below from lifting the cooldown in the same frame when
    // boostMaxDuration is 0.
    return boostPercentage;
  }
  // Cooldown ends only at a full timer. A boost released before the timer is empty never enters it
  // and may start again at once.
  if (boostTimer >= boostMaxDuration) isBoostCooldown = false;
  return boostPercentage;
}

float Vehicle_Bipedal::RootMotionSpeed() const {
  Veh_PedAnimations* a = pedAnim.get();
  Animator* anim = a ? a->GetAnimator() : nullptr;
  if (!anim) return 0;
  const float speed = anim->velocity().magnitude();
  return std::isfinite(speed) ? speed : 0.0f;
}

// Each call advances the smoothing by one frame's share, so a second call in the same frame moves
// the reading further. With the engine off it returns 0 and leaves velocityLerp as it was.
float Vehicle_Bipedal::GetVelocity() {
  if (!isEngineOn) return 0;
  velocityLerp = Mathf::Lerp(velocityLerp, RootMotionSpeed() * kSpeedFactor, Mathf::Clamp01(Time::deltaTime() * kSmoothing));
  if (!std::isfinite(velocityLerp)) velocityLerp = 0;
  return velocityLerp;
}

float Vehicle_Bipedal::GetEngineRPM(float maxValue) const {
  if (!isEngineOn) return 0;
  // Written as a negated test so that NaN is caught along with zero and negative values, before
  // the division.
  if (!(maxValue > 0)) return 1;
  // A running engine never reads below 0.1: with a maxValue of 10, a speed of 3 gives 0.3 and
  // standing still gives 0.1.
  return std::clamp(RootMotionSpeed() / maxValue, 0.1f, 1.0f);
}

// Hands the walker from the mover to the physics body: the mover stops detecting collisions and
// the body stops being kinematic. Nothing in this class clears isImmobile again.
void Vehicle_Bipedal::SetAsImmobile() {
  if (Veh_PedAnimations* a = pedAnim.get()) a->Immobile(true);
  if (CharacterMover* m = charController.get()) m->setDetectCollisions(false);
  if (auto* rb = GetComponent<Rigidbody>()) {
    rb->setIsKinematic(false);
    rb->setCollisionDetectionMode(GameDataScript::activeCollisionType);
  }
  isImmobile = true;
}

bool Vehicle_Bipedal::IsGrounded() const {
  // The foot IK's ground test is not part of this game yet: the mover's stands in.
  CharacterMover* m = charController.get();
  // Without a mover the walker counts as airborne, so Move keeps the ground effects off during a
  // boost.
  return m && m->isGrounded();
}

void Vehicle_Bipedal::OpenDoor() {
  if (Veh_PedAnimations* a = pedAnim.get()) a->OpenEntry();
}

void Vehicle_Bipedal::CloseDoor() {
  if (Veh_PedAnimations* a = pedAnim.get()) a->CloseEntry();
}

void Vehicle_Bipedal::Fields(FieldVisitor& v) {
  v("groundEffects", groundEffects);
  v("boosters", boosters);
  v("boostersEnd", boostersEnd);
  v("emmissionMesh", emmissionMesh);
  v("hitAndRunCollisions", hitAndRunCollisions);
  v("vehLights", vehLights);
  v("pilotPosition", pilotPosition);
  v("isEngineOn", isEngineOn);
  v("boostMaxDuration", boostMaxDuration);
  v("boostMaxCooldown", boostMaxCooldown);
  v("pedAnim", pedAnim);
  v("charController", charController);
  v("walkerSounds", walkerSounds);
  v("moveSmoothing", moveSmoothing);
  v("isBoosting", isBoosting);
  v("isBoostJumping", isBoostJumping);
  v("isBoostCooldown", isBoostCooldown);
  v("boostPercentage", boostPercentage);
  v("isImmobile", isImmobile);
  v("boostTimer", boostTimer);
  v("velocityLerp", velocityLerp);
}

}  // namespace game
