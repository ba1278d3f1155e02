/*
 * Compares the day and night cycle with a stored flag in each LateUpdate and acts when the two
 * differ. Lamps at nightfall and daybreak switch through a delayed routine whose handle is kept,
 * so that a newer decision can stop an older one; signs fade through a tween that writes the
 * material's colour. The flags isLightsON and isEmissionOn record the decision and not the visible
 * state, which lags behind by the delay or the fade. Without a DayNightCycle instance both updates
 * return at once.
 */
#include "world/NightLights.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "world/DayNightCycle.h"

namespace game {

HC_REGISTER_COMPONENT(NightLight)
HC_REGISTER_COMPONENT(NightEmission)

// --- lamp groups ----------------------------------------------------------------

void NightLight::Register(platform::TypeBuilder<NightLight>& t) {
  // LateUpdate() starts these routines by name, so they have to be registered under the same
  // constants.
  t.routine(routine::LightsOnDelay, &NightLight::LightsOnDelay);
  t.routine(routine::LightsOffDelay, &NightLight::LightsOffDelay);
}

void NightLight::Fields(platform::FieldVisitor& v) {
  v("lightObjects", lightObjects);
  v("alldayLights", alldayLights);
  v("randomizer", randomizer);
  v("isLightsON", isLightsON);
}

void NightLight::LightsOn(bool on) {
  // Empty entries and lamps that no longer exist are skipped, and the flag is set even if the list
  // is empty.
  for (const auto& lamp : lightObjects)
    if (lamp) lamp->SetActive(on);
  isLightsON = on;
}

// Puts the lamps and isLightsON in agreement from the start, whatever value the field was loaded
// with.
void NightLight::Awake() { LightsOn(alldayLights); }

float NightLight::SwitchDelay() const { return randomizer ? platform::Random::Range(0.3f, 1.4f) : 0.0f; }

platform::Routine NightLight::LightsOnDelay(float delay) {
  co_await platform::Wait(delay);
  LightsOn(true);
}

platform::Routine NightLight::LightsOffDelay(float delay) {
  co_await platform::Wait(delay);
  LightsOn(false);
}

void NightLight::LateUpdate() {
  DayNightCycle* cycle = DayNightCycle::instance.get();
  if (!cycle) return;
  // Being indoors is tested first and so overrides both night and alldayLights. The switch-off is
  // immediate, without the random delay.
  if (cycle->isIndoors) {
    // A switch-on still pending from nightfall must not light the lamps indoors.
    if (isLightsON) {
      StopRoutine(pending_);
      LightsOn(false);
    }
  } else if (alldayLights) {
    // After a stay indoors, all-day lamps come back at once and not through a routine.
    if (!isLightsON) LightsOn(true);
  } else if (cycle->isNightTime && !isLightsON) {
    // Each decision replaces one still pending, so a late switch-on cannot
    // light the lamps after daybreak has switched them off.
    StopRoutine(pending_);
    pending_ = StartRoutine(routine::LightsOnDelay, SwitchDelay());
    // Set now and not when the lamps light. Otherwise the next frame would enter this branch
    // again, stop the pending routine and start a new delay, and the lamps would stay dark.
    isLightsON = true;
  } else if (!cycle->isNightTime && isLightsON) {
    StopRoutine(pending_);
    pending_ = StartRoutine(routine::LightsOffDelay, SwitchDelay());
    isLightsON = false;
  }
}

// --- emissive signs -------------------------------------------------------------------

void NightEmission::Fields(platform::FieldVisitor& v) {
  v("signsMaterial", signsMaterial);
  v("isEmissionOn", isEmissionOn);
  v("emissionOn", emissionOn);
  v("emissionOff", emissionOff);
  v("emissionLerpValue", emissionLerpValue);
}

void NightEmission::Start() {
  material_ = platform::RenderSystem::current().FindMaterial(signsMaterial);
  if (!material_) platform::Log::Error(transform().path() + ": no material named \"" + signsMaterial + "\" for the signs");
  // The signs start unlit even at night; isEmissionOn is normally false then, so the first
  // LateUpdate() fades them up. If the material was not found, this and later writes do nothing.
  Write(emissionOff);
}

void NightEmission::Write(platform::Color c) {
  if (material_) material_->SetColor(kEmissionProperty, c);
}

void NightEmission::Fade(bool toNight) {
  platform::Ref<NightEmission> self(this);
  platform::Tween::Value(gameObject(), toNight ? 0.0f : 1.0f, toNight ? 1.0f : 0.0f, 4)
      .setOnUpdate([self](float v) {
        if (!self) return;
        // The night colour is scaled by the tween value: with the default 0.6 channels, v = 0.25
        // gives 0.15.
        self->emissionLerpValue = self->emissionOn * v;
        self->Write(self->emissionLerpValue);
      })
      .setOnComplete([self, toNight] {
        // At v = 0 the scaled colour need not equal emissionOff, whose default alpha is 1, so the
        // exact end colour is written once the fade is over.
        if (self) self->Write(toNight ? self->emissionOn : self->emissionOff);
      });
}

void NightEmission::LateUpdate() {
  DayNightCycle* cycle = DayNightCycle::instance.get();
  if (!cycle) return;
  if (cycle->isNightTime && !isEmissionOn) {
    Fade(true);
    // Set as the fade starts, since a flag set at its end would let a new tween begin in each
    // frame until then.
    isEmissionOn = true;
  } else if (!cycle->isNightTime && isEmissionOn) {
    Fade(false);
    isEmissionOn = false;
  }
}

}  // namespace game
