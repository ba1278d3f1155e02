// Eye states as scale tweens on the eye models, with their timed returns.
#include "enemies/GlowEyesAnimations.h"

#include "body/CharacterMeshParts.h"
#include "body/LimbsPartManager.h"
#include "platform/anim/SpringBone.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(GlowEyesAnimations)

namespace {
// Matches "SCREEN" anywhere in the name, in capitals only; such eyes change scale only at death.
bool isScreen(const GameObject& eye) { return eye.name().find("SCREEN") != std::string::npos; }
}  // namespace

// Bodies on the PlayerBody layer take no eyes from their limbs here; they can still get them
// through EnableGlowEyes.
void GlowEyesAnimations::Start() {
  if (isEnabled && gameObject().layer() != layer::PlayerBody) InitializeGlowEyes();
}

bool GlowEyesAnimations::canChangeTo(EyeState s) const {
  return isEnabled && _eyeState != s && _eyeState != EyeState::Dead && !isHitOverride;
}

// Empty references and skipped screens are not counted, so the result is the number of return
// timers a caller starts.
int GlowEyesAnimations::scaleEyes(Vector3 scale, float time, bool withScreens) {
  int n = 0;
  for (auto& eye : eyeModels) {
    if (!eye || (!withScreens && isScreen(*eye))) continue;
    Tween::Scale(*eye, scale, time);
    ++n;
  }
  return n;
}

void GlowEyesAnimations::showEyes(bool show) {
  for (auto& eye : eyeModels)
    if (eye) eye->SetActive(show);
}

// Skips canChangeTo on purpose of its effect: it sets Normal from whatever state came before, Dead
// included, so newly attached eyes can light up.
void GlowEyesAnimations::SetWakeUp() {
  if (!isEnabled) return;
  _eyeState = EyeState::Normal;
  // Snapping to zero first makes the tween grow the eyes from nothing; without it, eyes already at
  // full scale would show no change.
  for (auto& eye : eyeModels)
    if (eye && !isScreen(*eye)) eye->transform().setLocalScale(Vector3::zero());
  scaleEyes(Vector3::one(), 0.6f, false);
}

void GlowEyesAnimations::SetNormal() {
  if (!canChangeTo(EyeState::Normal)) return;
  _eyeState = EyeState::Normal;
  scaleEyes(Vector3::one(), 0.3f, false);
}

void GlowEyesAnimations::SetAllert() {
  if (!canChangeTo(EyeState::Allert)) return;
  _eyeState = EyeState::Allert;
  scaleEyes(allertEyeScale, 0.3f, false);
}

void GlowEyesAnimations::SetPursuit() {
  if (!canChangeTo(EyeState::Pursuit)) return;
  _eyeState = EyeState::Pursuit;
  scaleEyes(pursuitEyeScale, 0.3f, false);
}

void GlowEyesAnimations::SetFocusing(float time) {
  if (!canChangeTo(EyeState::Focusing)) return;
  _eyeState = EyeState::Focusing;
  // Shrinks to 1 / 2.4, about 0.42 of full size. With two eyes two timers start, and each one's
  // return covers both eyes.
  int n = scaleEyes(Vector3::one() * (1.f / 2.4f), 0.4f, false);
  for (int i = 0; i < n; ++i) StartRoutine(FocusingWait(time));
}

void GlowEyesAnimations::SetSleep() {
  if (!canChangeTo(EyeState::Sleep)) return;
  _eyeState = EyeState::Sleep;
  scaleEyes(sleepEyeScale, 0.7f, false);
}

// The old state must be saved before it is overwritten. As canChangeTo refuses a hit during a hit,
// the saved state is never Hits itself.
void GlowEyesAnimations::SetHits() {
  if (!canChangeTo(EyeState::Hits)) return;
  _previousEyeState = _eyeState;
  _eyeState = EyeState::Hits;
  isHitOverride = true;
  int n = scaleEyes(hitsEyeScale, 0.2f, false);
  for (int i = 0; i < n; ++i) StartRoutine(HitsWait());
}

// Tests only for Dead and not for isHitOverride, so death can cut into a squint. Screens join in:
// 0.1 s up to full scale, then from 0.14 s a fade of 1.3 s, about 1.44 s in all.
void GlowEyesAnimations::SetFinalDeath() {
  if (!isEnabled || _eyeState == EyeState::Dead) return;
  _eyeState = EyeState::Dead;
  int n = scaleEyes(Vector3::one(), 0.1f, true);
  for (int i = 0; i < n; ++i) StartRoutine(FinalDeathWait());
}

// Works without the flare and even when isEnabled is false. This is also the one place that scales
// otherEmissions.
void GlowEyesAnimations::SetDead(float time) {
  _eyeState = EyeState::Dead;
  scaleEyes(Vector3::zero(), time, true);
  for (auto& glow : otherEmissions)
    if (glow) Tween::Scale(*glow, Vector3::zero(), time);
}

void GlowEyesAnimations::DisableEyes() {
  if (isEnabled) showEyes(false);
}

void GlowEyesAnimations::ReturnToNormal() {
  // A focusing timer may end after death has begun; this keeps it from reopening fading eyes.
  if (_eyeState == EyeState::Dead) return;
  scaleEyes(Vector3::one(), 0.3f, false);
  _eyeState = EyeState::Normal;
}

void GlowEyesAnimations::ReturnToPreviousState() {
  // Death during the 0.2 s squint wins: the late return must not replace Dead with the saved
  // state.
  if (_eyeState == EyeState::Dead) return;
  Vector3 scale = _previousEyeState == EyeState::Sleep     ? sleepEyeScale
                  : _previousEyeState == EyeState::Pursuit ? pursuitEyeScale
                                                           : Vector3::one();
  scaleEyes(scale, 0.3f, false);
  isHitOverride = false;
  _eyeState = _previousEyeState;
}

Routine GlowEyesAnimations::FocusingWait(float time) {
  co_await Wait(time);
  ReturnToNormal();
}

Routine GlowEyesAnimations::HitsWait() {
  // As long as the squint's own tween, so the eyes begin to open as they reach the narrowest
  // scale.
  co_await Wait(0.2f);
  ReturnToPreviousState();
}

Routine GlowEyesAnimations::FinalDeathWait() {
  co_await Wait(0.14f);
  SetDead(1.3f);
}

void GlowEyesAnimations::EnableGlowEyes(const std::vector<Ref<GameObject>>& models) {
  // The old models must be hidden while eyeModels still lists them; after the assignment they
  // could no longer be reached from here.
  DisablePreviousGlowEyes();
  eyeModels = models;
  showEyes(true);
  SetWakeUp();
}

void GlowEyesAnimations::DisablePreviousGlowEyes() { showEyes(false); }

// Uses the eyes of the first limb part and shows them at the scale they have, with no wake-up
// tween. A missing manager or part leaves eyeModels as it was.
void GlowEyesAnimations::InitializeGlowEyes() {
  auto* limbs = GetComponent<LimbsPartManager>();
  if (!limbs || limbs->charLimbParts.empty() || !limbs->charLimbParts[0]) return;
  eyeModels = limbs->charLimbParts[0]->glowEyes;
  showEyes(true);
}

void GlowEyesAnimations::AddSecondaryMotionExclusions(const std::vector<Ref<GameObject>>& models) {
  if (!secondaryMotion) return;
  for (auto& eye : models)
    if (eye) secondaryMotion->AddExclusion(&eye->transform());
}

void GlowEyesAnimations::ResetSecondaryMotion(float delay) { StartRoutine(SecondaryMotionReset(delay)); }

Routine GlowEyesAnimations::SecondaryMotionReset(float delay) {
  if (secondaryMotion) secondaryMotion->setEnabled(false);
  co_await Wait(delay);
  // Tested again because the reference may have become empty during the wait.
  if (secondaryMotion) secondaryMotion->setEnabled(true);
}

// eyeModels is left out, since it is filled at run time from the limb parts or by EnableGlowEyes.
void GlowEyesAnimations::Fields(FieldVisitor& v) {
  v("isEnabled", isEnabled);
  v("secondaryMotion", secondaryMotion);
  v("otherEmissions", otherEmissions);
  v("allertEyeScale", allertEyeScale);
  v("pursuitEyeScale", pursuitEyeScale);
  v("sleepEyeScale", sleepEyeScale);
  v("hitsEyeScale", hitsEyeScale);
}

void GlowEyesAnimations::RuntimeState(FieldVisitor& v) const {
  // The visitor gets local copies, so this const method cannot change the component through it;
  // the state goes out as its number, 4 for Sleep.
  int state = static_cast<int>(_eyeState);
  v("eyeState", state);
  bool hit = isHitOverride;
  v("isHitOverride", hit);
}

}  // namespace game
