// PlayerSoundEffects: timed footsteps, the clip handlers and the foot
// particles that go with steps. The one-shot table is in PlayerSoundOneShots.cpp.
#include "player/sound/PlayerSoundEffects.h"

#include "body/AbilityRecords.h"
#include "body/LifeSys.h"
#include "body/SoundSensingFlags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterMover.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/particles/PlayerParticleEffects.h"
#include "state/GameVocabulary.h"
#include "world/AudioTools.h"

namespace game {

using namespace platform;
using sound::Gait;

HC_REGISTER_COMPONENT(PlayerSoundEffects)

namespace sound {

// The result is compared with a timer fed by scaled frame time, hence the factor timeScale. A run
// step at half speed needs 0.48 * 0.5 = 0.24 scaled seconds, which still take 0.48 real seconds to
// pass.
float StepInterval(Gait gait, float timeScale, bool carryOrHeavy, float movementAnimSpeed) {
  switch (gait) {
    case Gait::Walk: return 0.78f * timeScale;
    case Gait::Run: return (carryOrHeavy ? 0.58f : 0.48f) * timeScale;
    // Sprint steps follow the animation: at speed 1.4 the interval shrinks from 0.28 to 0.2. The
    // test also keeps a speed of zero out of the division.
    case Gait::Sprint: return movementAnimSpeed > 0 ? 0.28f * timeScale / movementAnimSpeed : 0;
  }
  return 0;
}

// Death, air and sliding silence every gait, while crouching blocks only walk steps and an open
// terminal only sprint steps. The caller therefore need not fill terminalOpen for the other gaits.
bool StepAllowed(Gait gait, const StepState& s) {
  if (s.dead || !s.grounded || s.jumping || s.sliding) return false;
  if (gait == Gait::Walk && s.crouching) return false;
  if (gait == Gait::Sprint && s.terminalOpen) return false;
  return true;
}

// The difference is measured between two sampled steps, not between frames, so a gentle slope
// counts too once it gains more than 0.3 from one step to the next.
int HeightChange(float previousY, float currentY) {
  float rise = currentY - previousY;
  if (rise > 0.3f) return 1;
  if (rise < -0.3f) return -1;
  return 0;
}

float StepPitch(int heightChange) { return heightChange > 0 ? 1.05f : heightChange < 0 ? 0.87f : 1.f; }

}  // namespace sound

void PlayerSoundEffects::Register(TypeBuilder<PlayerSoundEffects>& t) {
  t.handler("PlayWalkSoundUpdate", &PlayerSoundEffects::PlayWalkSoundUpdate);
  t.handler("PlayRunSoundUpdate", &PlayerSoundEffects::PlayRunSoundUpdate);
  t.handler("PlaySprintSoundUpdate", &PlayerSoundEffects::PlaySprintSoundUpdate);
  t.handler("ResetMoveTimer", &PlayerSoundEffects::ResetMoveTimer);
  t.handler("ResetMoveTimers", &PlayerSoundEffects::ResetMoveTimers);
  t.handler("AnimSoundJumpStart", &PlayerSoundEffects::AnimSoundJumpStart);
  t.handler("AnimSoundJumpLanding", &PlayerSoundEffects::AnimSoundJumpLanding);
  t.handler("AnimSoundSideJumpLanding", &PlayerSoundEffects::AnimSoundSideJumpLanding);
  t.handler("PlaySprintSound", &PlayerSoundEffects::PlaySprintSound);
  t.handler("PlayFootstepHardSound", &PlayerSoundEffects::PlayFootstepHardSound);
  t.handler("PlayFootstepGroundSound", &PlayerSoundEffects::PlayFootstepGroundSound);
  t.handler("PlaySlidingSound", &PlayerSoundEffects::PlaySlidingSound);
  t.handler("StopSlidingSound", &PlayerSoundEffects::StopSlidingSound);
  t.handler("PlayBulletHitSound", &PlayerSoundEffects::PlayBulletHitSound);
  t.handler("PlayTorsoRevive", &PlayerSoundEffects::PlayTorsoRevive);
  t.handler("PlayPickUpBuzz", &PlayerSoundEffects::PlayPickUpBuzz);
  t.handler("PlayLimbPickupSound", &PlayerSoundEffects::PlayLimbPickupSound);
  t.handler("PlayVehiclePullSound", &PlayerSoundEffects::PlayVehiclePullSound);
  t.handler("StopVehiclePullSound", &PlayerSoundEffects::StopVehiclePullSound);
  t.handler("PlayPunchSwoosh", &PlayerSoundEffects::PlayPunchSwoosh);
  t.handler("PlayPlayBladeSlash", &PlayerSoundEffects::PlayPlayBladeSlash);
  t.handler("PlayPlayBladeSlashSP", &PlayerSoundEffects::PlayPlayBladeSlashSP);
  t.handler("PlayArmWeapon", &PlayerSoundEffects::PlayArmWeapon);
  t.handler("PlayDisArmWeapon", &PlayerSoundEffects::PlayDisArmWeapon);
  t.handler("PlayThrowWeapon", &PlayerSoundEffects::PlayThrowWeapon);
  // These two names lead to the void wrappers, because the methods that do the work return a bool.
  t.handler("PlayStartAimingSound", &PlayerSoundEffects::StartAimingSoundOnce);
  t.handler("AimingSoundTriggerReset", &PlayerSoundEffects::AimingSoundReset);
  t.handler("PlayScopeOnSound", &PlayerSoundEffects::PlayScopeOnSound);
  t.handler("PlayScopeOffSound", &PlayerSoundEffects::PlayScopeOffSound);
  t.handler("PlayPickUpItem", &PlayerSoundEffects::PlayPickUpItem);
  t.handler("PlayKnifeHit1", &PlayerSoundEffects::PlayKnifeHit1);
  t.handler("PlayPullSpineSound", &PlayerSoundEffects::PlayPullSpineSound);
  t.handler("PlayEnergyAbsorb01", &PlayerSoundEffects::PlayEnergyAbsorb01);
  t.handler("PlayTimeDilationTo", &PlayerSoundEffects::PlayTimeDilationTo);
  t.handler("PlayTimeDilationFrom", &PlayerSoundEffects::PlayTimeDilationFrom);
  // Routines are registered under the same constants that StartRoutine is given later; the two
  // uses must stay in agreement.
  t.routine(routine::PlayCrawlDragDelay, &PlayerSoundEffects::PlayCrawlDragDelay);
  t.routine(routine::AnimSoundJumpLandingDelay, &PlayerSoundEffects::AnimSoundJumpLandingDelay);
}

void PlayerSoundEffects::Fields(FieldVisitor& v) {
  v("bodyAudioSource", bodyAudioSource);
  v("footstepSoftSurface", footstepSoftSurface);
  v("footstepMediumSurface", footstepMediumSurface);
  v("footstepHardSurface", footstepHardSurface);
  v("slideSound", slideSound);
  v("bodyDrag", bodyDrag);
  v("armKnifeSound", armKnifeSound);
  v("armPistolSound", armPistolSound);
  v("armRifleSound", armRifleSound);
  v("disArmKnifeSound", disArmKnifeSound);
  v("disArmPistolSound", disArmPistolSound);
  v("disArmRifleSound", disArmRifleSound);
  v("startAimingSound", startAimingSound);
  v("scopeOnSound", scopeOnSound);
  v("scopeOffSound", scopeOffSound);
  v("pickItemSound", pickItemSound);
  v("pickUpBuzz", pickUpBuzz);
  v("vehiclePullSound", vehiclePullSound);
  v("pickLimbSound", pickLimbSound);
  v("meleeHit01", meleeHit01);
  v("meleeHit02", meleeHit02);
  v("meleeSpinePull01", meleeSpinePull01);
  v("bulletHit01", bulletHit01);
  v("knifeHit01", knifeHit01);
  v("bladeSlash01", bladeSlash01);
  v("bladeSlash02", bladeSlash02);
  v("bladeSlash03", bladeSlash03);
  v("bladeSlash04", bladeSlash04);
  v("bladeSlashSP01", bladeSlashSP01);
  v("energyAbsorb01", energyAbsorb01);
  v("torsoRevive01", torsoRevive01);
  v("boosters", boosters);
  v("timeDilationTo", timeDilationTo);
  v("timeDilationFrom", timeDilationFrom);
}

void PlayerSoundEffects::RuntimeState(FieldVisitor& v) const {
  // Taking the value by copy hands the visitor a local variable, so whatever it does with it
  // cannot change the component from this const method.
  auto copy = [&v](const char* n, auto value) { v(n, value); };
  copy("moveTimer", moveTimer);
  copy("previousGroundYPosition", previousGroundYPosition);
  copy("isBoostersPlaying", isBoostersPlaying);
}

void PlayerSoundEffects::Awake() {
  // These lookups may come back empty, and the code below tests each reference before use, so a
  // body without, say, sound tags still plays its steps.
  audioSource = GetComponent<AudioSource>();
  playerCtrl = GetComponent<ZK_PlayerControls>();
  charCtrl = GetComponent<CharacterMover>();
  playerAnim = GetComponent<A_PlayerAnimations>();
  particleEffects = GetComponent<PlayerParticleEffects>();
  soundTags = GetComponent<SoundSensingFlags>();
  life = GetComponent<LifeSys>();
  // Gives the first step a real height to compare with. Left at 0, a player starting at y = 12
  // would have the first step pitched up to 1.05 as if climbing.
  previousGroundYPosition = transform().position().y;
  AudioTools::SetListenerPosition(&transform());
}

// ---- small pieces ----

const std::string& PlayerSoundEffects::GetFloorSurfaceSound() const {
  // Surface 2 is the fallback without a controller, and any value other than 0 or 1 ends at the
  // hard clip.
  int surface = playerCtrl ? playerCtrl->floorSurfaceType : 2;
  if (surface == 0) return footstepSoftSurface;
  if (surface == 1) return footstepMediumSurface;
  return footstepHardSurface;
}

// Pitch belongs to the source and outlasts the call, so by default it is put back to 1 here.
// Callers that have just chosen a pitch must pass false, or their choice is lost before the clip
// starts.
void PlayerSoundEffects::playOnce(const std::string& clip, float volume, bool resetPitch) {
  if (!audioSource || clip.empty()) return;
  if (resetPitch) audioSource->pitch = 1;
  audioSource->PlayOneShot(clip, volume);
}

void PlayerSoundEffects::placeTag(Gait gait) {
  if (!soundTags) return;
  Vector3 at = transform().position();
  if (gait == Gait::Walk) soundTags->PlaceTagFootstepWalk(at);
  else if (gait == Gait::Run) soundTags->PlaceTagFootstepRun(at);
  else soundTags->PlaceTagFootstepSprint(at);
}

bool PlayerSoundEffects::grounded() const {
  // Either the controller or the mover is enough, so a sound is held back only when both fail to
  // report ground.
  return (playerCtrl && playerCtrl->isPlayerGrounded) || (charCtrl && charCtrl->isGrounded());
}

bool PlayerSoundEffects::terminalOpen() const {
  // The display is reached through a static reference, not through this object; if it or its
  // component is missing, the terminal counts as closed.
  GameObject* hud = OSD_toggleButtons::thisObject.get();
  auto* osd = hud ? hud->GetComponent<OSD_toggleButtons>() : nullptr;
  return osd && osd->isGameTerminalOn;
}

bool PlayerSoundEffects::carryOrHeavy() const {
  bool carry = playerCtrl && playerCtrl->isCarryObject;
  return carry || neighbour::GetBool(gameObject(), "PlayerWeapons", "isHeavyWeapon", false);
}

// Not a plain query: when the ability is present, this plays the quiet step and places the walk
// tag itself. True means the step has been dealt with, so callers must skip their own sound and
// tag, and should call it only after their other conditions have passed.
bool PlayerSoundEffects::PlaySilentStepsAbility() {
  const ComboAbilities* combos = PlayerCombos(gameObject());
  if (!combos || !combos->sp_SilentSteps) return false;
  playOnce(GetFloorSurfaceSound(), 0.3f);
  placeTag(Gait::Walk);
  return true;
}

int PlayerSoundEffects::CheckForHeightChange() {
  float y = transform().position().y;
  int change = sound::HeightChange(previousGroundYPosition, y);
  previousGroundYPosition = y;
  return change;
}

// Uses up the height change like any other call, so the next timed step measures from here.
float PlayerSoundEffects::GetPitchBasedOnGroundSlope() { return sound::StepPitch(CheckForHeightChange()); }

// ---- timed footsteps ----

void PlayerSoundEffects::PlayWalkSoundUpdate() { timedStep(Gait::Walk); }
void PlayerSoundEffects::PlayRunSoundUpdate() { timedStep(Gait::Run); }
void PlayerSoundEffects::PlaySprintSoundUpdate() { timedStep(Gait::Sprint); }

void PlayerSoundEffects::timedStep(Gait gait) {
  // One timer serves all gaits: time gathered while walking counts towards the first run step
  // unless a reset comes between.
  moveTimer += Time::deltaTime();
  float animSpeed = playerAnim ? playerAnim->GetMovementAnimSpeed() : 1;
  float interval = sound::StepInterval(gait, Time::timeScale(), carryOrHeavy(), animSpeed);
  // No rhythm without time or a standing animation: the world is frozen.
  if (!(interval > 0) || moveTimer < interval) return;
  // Cleared before the checks below, so a step that is not allowed still spends its interval.
  // After a slide ends, the next sound waits for the rest of the running beat and does not burst
  // out at once.
  moveTimer = 0;
  // Without a controller or life component the defaults of StepState stand, which describe a
  // living body that is not crouching, jumping or sliding.
  sound::StepState s;
  s.dead = life && life->isDead;
  s.grounded = grounded();
  if (playerCtrl) {
    s.crouching = playerCtrl->isCrouching;
    s.jumping = playerCtrl->isJumping;
    s.sliding = playerCtrl->isSliding;
  }
  // Looked up for sprint alone, the only gait whose rule reads it.
  if (gait == Gait::Sprint) s.terminalOpen = terminalOpen();
  if (!sound::StepAllowed(gait, s)) return;

  // Sampled only for steps that pass, so the baseline stays at the last step that counted. It
  // comes before the silent step exit, which keeps it current under that ability too.
  float pitch = sound::StepPitch(CheckForHeightChange());
  // Walk steps raise no particles and do not ask for the silent steps ability. For the faster
  // gaits the particles come first, so silent steps still kick up dust.
  if (gait != Gait::Walk) {
    PlayFootParticlesMoving(gait == Gait::Run ? 20.f : 40.f);
    if (PlaySilentStepsAbility()) return;
  }
  // While ChangePitch holds the source, the slope pitch is worked out but not applied.
  if (audioSource && !changePitchBypass) audioSource->pitch = pitch;
  // A prone walk drags the body: one drag now at 0.4 and a fainter one at 0.1 from the routine.
  // Both pass false for resetPitch, so the pitch already on the source stays.
  if (gait == Gait::Walk && playerCtrl && playerCtrl->isProning) {
    playOnce(bodyDrag, 0.4f, false);
    StartRoutine(routine::PlayCrawlDragDelay, 0.8f);
  } else {
    // Loudness grows with gait; the matching noise tag is placed below for prone drags as well.
    float volume = gait == Gait::Walk ? 0.3f : gait == Gait::Run ? 0.6f : 1.f;
    playOnce(GetFloorSurfaceSound(), volume, false);
  }
  placeTag(gait);
}

Routine PlayerSoundEffects::PlayCrawlDragDelay(float delay) {
  co_await Wait(delay);
  playOnce(bodyDrag, 0.1f, false);
}

// ---- clip handlers ----

void PlayerSoundEffects::AnimSoundJumpStart(float /*delay*/) {
  if (!grounded()) return;
  // Comes after the ground test, since the call itself makes a sound and places a tag.
  if (PlaySilentStepsAbility()) return;
  playOnce(GetFloorSurfaceSound(), 0.4f);
  // Tagged as a sprint step although the clip plays at only 0.4, so the tag does not follow the
  // volume here.
  placeTag(Gait::Sprint);
}

void PlayerSoundEffects::AnimSoundJumpLanding(float delay) {
  if (!grounded()) return;
  PlayFootParticlesStationary(40);
  bool crouching = playerCtrl && playerCtrl->isCrouching;
  // A standing landing with a nonzero delay gets a second, softer footstep at 0.7; crouched
  // landings have just the one sound.
  if (!crouching && delay != 0) StartRoutine(routine::AnimSoundJumpLandingDelay, delay);
  if (!PlaySilentStepsAbility()) {
    playOnce(GetFloorSurfaceSound(), crouching ? 0.3f : 1.5f);
    placeTag(Gait::Sprint);
  }
  if (playerCtrl) playerCtrl->ResetFallType();
  // The landing height becomes the new baseline. Without this, coming down 3 units lower would
  // make the next timed step read as a drop and play at 0.87.
  previousGroundYPosition = transform().position().y;
}

Routine PlayerSoundEffects::AnimSoundJumpLandingDelay(float delay) {
  co_await Wait(delay);
  playOnce(GetFloorSurfaceSound(), 0.7f);
}

// Unlike the ordinary landing, this does not test for ground, so the clip's event alone decides.
// It leaves a walk tag even though the sound plays at 1.2.
void PlayerSoundEffects::AnimSoundSideJumpLanding(float /*delay*/) {
  PlayFootParticlesStationary(20);
  if (!PlaySilentStepsAbility()) {
    playOnce(GetFloorSurfaceSound(), 1.2f);
    placeTag(Gait::Walk);
  }
  if (playerCtrl) playerCtrl->ResetFallType();
  previousGroundYPosition = transform().position().y;
}

void PlayerSoundEffects::PlaySprintSound() {
  // The order matters: with the terminal open the silent step is never tried, so not even the
  // quiet sound is played.
  if (terminalOpen() || PlaySilentStepsAbility()) return;
  playOnce(GetFloorSurfaceSound(), 1);
  placeTag(Gait::Sprint);
}

void PlayerSoundEffects::PlayFootstepHardSound() {
  // Plays the hard clip whatever the surface, and leaves no noise tag.
  if (grounded()) playOnce(footstepHardSurface, 0.3f);
}

void PlayerSoundEffects::PlayFootstepGroundSound(float volumeScale) {
  // Asks the controller alone, without the mover that grounded() would also accept.
  if (!playerCtrl || !playerCtrl->isPlayerGrounded) return;
  // Leaving here also skips the particles below, unlike timed run and sprint steps, which raise
  // them before asking.
  if (PlaySilentStepsAbility()) return;
  playOnce(GetFloorSurfaceSound(), volumeScale);
  PlayFootParticlesMoving(20);
}

// ---- foot particles by surface ----

void PlayerSoundEffects::PlayFootParticlesMoving(float rate) {
  if (!particleEffects) return;
  int surface = playerCtrl ? playerCtrl->floorSurfaceType : 2;
  // Rocks get half the requested rate: a sprint step asking for 40 emits dust at 40 but rocks at
  // 20. The second argument shifts the spray along the foot emitter's local z.
  if (surface == 0) particleEffects->PlayFootDustEffect(rate, 1.3f);
  else if (surface == 1) particleEffects->PlayFootRocksEffect(rate * 0.5f, -0.17f);
  else particleEffects->PlayFootNoEffect(rate, 0);
  // Asked for on every surface; the particle component itself decides by the time scale whether
  // sparks appear.
  particleEffects->PlayFootElectricEffect(0.8f);
}

// For landings: the same choice by surface as for moving steps, but with the sprays and sparks
// nearer the body.
void PlayerSoundEffects::PlayFootParticlesStationary(float rate) {
  if (!particleEffects) return;
  int surface = playerCtrl ? playerCtrl->floorSurfaceType : 2;
  if (surface == 0) particleEffects->PlayFootDustEffect(rate, 0.5f);
  else if (surface == 1) particleEffects->PlayFootRocksEffect(rate * 0.5f, 0);
  else particleEffects->PlayFootNoEffect(rate, 0);
  particleEffects->PlayFootElectricEffect(0);
}

// For slides: both offsets are negative, which puts the spray behind the feet. Rocks keep the full
// rate here, and no sparks are asked for.
void PlayerSoundEffects::PlayFootParticlesPushBack(float rate) {
  if (!particleEffects) return;
  int surface = playerCtrl ? playerCtrl->floorSurfaceType : 2;
  if (surface == 0) particleEffects->PlayFootDustEffect(rate, -0.3f);
  else if (surface == 1) particleEffects->PlayFootRocksEffect(rate, -0.17f);
  else particleEffects->PlayFootNoEffect(rate, 0);
}

}  // namespace game
