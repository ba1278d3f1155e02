// VehicleAdjSuspension: ride heights and their sounds.
#include "vehicles/VehicleAdjSuspension.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(VehicleAdjSuspension)

namespace {
AudioSource* ControllerAudio(const Component& c) {
  auto* input = c.GetComponent<VehicleCFInput>();
  // The sound source is borrowed from the VehicleCFInput on the same object; without one the
  // callers stay silent.
  return input ? input->audioSource.get() : nullptr;
}
}  // namespace

void VehicleAdjSuspension::Register(TypeBuilder<VehicleAdjSuspension>& t) {
  t.routine(routine::PlayRestSoundDelay, &VehicleAdjSuspension::PlayRestSoundDelay);
}

void VehicleAdjSuspension::SetActiveHeight() {
  // Sets just the target; LateUpdate moves the wheels. With the defaults they go from 2 down to 1
  // in local height, which lifts the body above them.
  currentYPos = activeYPos;
  if (AudioSource* a = ControllerAudio(*this); a && !suspenssionUpSound.empty()) a->PlayOneShot(suspenssionUpSound, 2);
}

void VehicleAdjSuspension::SetRestHeight() {
  currentYPos = restYPos;
  // The clip is tested here because the routine plays it without a test of its own.
  if (!suspenssionDownSound.empty()) StartRoutine(routine::PlayRestSoundDelay, 1.0f);
}

Routine VehicleAdjSuspension::PlayRestSoundDelay(float seconds) {
  co_await WaitRealtime(seconds);
  if (AudioSource* a = ControllerAudio(*this)) a->PlayOneShot(suspenssionDownSound, 0.5f);
}

void VehicleAdjSuspension::LateUpdate() {
  // The wheels keep their scene height until StartEngine sets isActive, which it does when
  // stopping as well as when starting.
  if (!isActive) return;
  // The share of the remaining gap covered this frame: at 0.02 s a wheel at 2 heading for 1 moves
  // to 1.98, then ever more slowly. Unscaled time keeps it moving while the game is slowed.
  const float t = Mathf::Clamp01(Time::unscaledDeltaTime());
  for (auto& w : wheelColliders) {
    Transform* wheel = w.get();
    if (!wheel) continue;
    Vector3 p = wheel->localPosition();
    p.y = Mathf::Lerp(p.y, currentYPos, t);
    wheel->setLocalPosition(p);
  }
}

void VehicleAdjSuspension::Fields(FieldVisitor& v) {
  v("wheelColliders", wheelColliders);
  v("restYPos", restYPos);
  v("activeYPos", activeYPos);
  v("suspenssionUpSound", suspenssionUpSound);
  v("suspenssionDownSound", suspenssionDownSound);
  v("isActive", isActive);
  v("currentYPos", currentYPos);
}

}  // namespace game
