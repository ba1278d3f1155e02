/*
 * Switches post-processing by turning volume objects on and off, and writes values of the main
 * volume and the render pipeline. Awake() stores the main volume's exposure and contrast, which
 * later fades and the end of a pause return to; Start() enables the main volume after a short
 * wait. The current mode is not stored: the switching methods ask which objects are active, so
 * changing a volume from elsewhere changes what they do next. Missing volumes are passed over
 * throughout.
 */
#include "world/PostProcessingManager.h"

#include "platform/core/Application.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"

namespace game {

HC_REGISTER_COMPONENT(PostProcessingManager)

void PostProcessingManager::Register(platform::TypeBuilder<PostProcessingManager>& t) {
  t.routine(routine::InitializeDelay, &PostProcessingManager::InitializeDelay);
}

void PostProcessingManager::Fields(platform::FieldVisitor& v) {
  v("PPVolumeMain", PPVolumeMain);
  v("PPVolumeScope", PPVolumeScope);
  v("PPVolumeHeadless", PPVolumeHeadless);
  v("PPVolumeHeadHit", PPVolumeHeadHit);
  v("PPVolumeNightVision", PPVolumeNightVision);
  v("FPSLock30", FPSLock30);
  v("allPP_OFF", allPP_OFF);
  v("mainPPVolume", mainPPVolume);
  v("postExposureDefault", postExposureDefault);
  v("postContrastDefault", postContrastDefault);
}

// These settings belong to the current pipeline and not to this object, so a write through the
// reference affects whatever else renders with it.
platform::RenderPipelineSettings& PostProcessingManager::urpAsset() { return platform::RenderPipeline::current(); }

void PostProcessingManager::Awake() {
  if (PPVolumeMain) mainPPVolume = PPVolumeMain->GetComponent<platform::PostProcessVolume>();
  if (mainPPVolume) {
    // Has to happen before the first SetExposure() or SetContrast(), or a changed value would be
    // taken for the default.
    postExposureDefault = mainPPVolume->colorAdjustments.postExposure;
    postContrastDefault = mainPPVolume->colorAdjustments.contrast;
  }
  // With vertical sync on, the display would set the pace and the target rate below would not
  // count. The target is 30 when FPSLock30 is set in the editor and 60 otherwise.
  platform::Application::setVSyncCount(0);
  platform::Application::setTargetFrameRate(FPSLock30 && platform::Application::isEditor() ? 30 : 60);
}

void PostProcessingManager::Start() { StartRoutine(routine::InitializeDelay, 0.3f); }

platform::Routine PostProcessingManager::InitializeDelay(float delay) {
  co_await platform::Wait(delay);
  // Headless may have been switched on during the wait, and EnableMainPP() would turn it off
  // again.
  if (!IsActive(PPVolumeHeadless)) EnableMainPP();
}

bool PostProcessingManager::IsActive(const platform::Ref<platform::GameObject>& volume) {
  // Looks at the object's own switch and not at its parents; a missing volume counts as inactive.
  return volume && volume->activeSelf();
}

void PostProcessingManager::SetActive(const platform::Ref<platform::GameObject>& volume, bool active) {
  if (volume) volume->SetActive(active);
}

// --- volume switching ----------------------------------------------------------
// Main, scope and headless exclude one another; night vision stands in for main
// and may run beside scope or headless.

void PostProcessingManager::EnableMainPP() {
  // Headless can be on even with allPP_OFF set, because EnableMainBlackWhite() does not test that
  // flag, so it is still turned off here.
  if (allPP_OFF) {
    SetActive(PPVolumeHeadless, false);
    return;
  }
  if (IsActive(PPVolumeMain)) return;
  SetActive(PPVolumeScope, false);
  SetActive(PPVolumeHeadless, false);
  // With night vision on, the main volume stays off, but scope and headless have been closed all
  // the same.
  if (!IsActive(PPVolumeNightVision)) SetActive(PPVolumeMain, true);
}

void PostProcessingManager::EnableScopePP() {
  // Night vision is left as it is, since it may run beside the scope.
  if (allPP_OFF || IsActive(PPVolumeScope)) return;
  SetActive(PPVolumeMain, false);
  SetActive(PPVolumeHeadless, false);
  SetActive(PPVolumeScope, true);
}

void PostProcessingManager::EnableMainBlackWhite() {
  if (IsActive(PPVolumeHeadless)) return;
  SetActive(PPVolumeScope, false);
  SetActive(PPVolumeMain, false);
  SetActive(PPVolumeHeadless, true);
}

void PostProcessingManager::EnableNightVision(bool enable) {
  if (allPP_OFF) return;
  if (enable) {
    // The main volume gives way to night vision; scope or headless, if active, stays on.
    if (IsActive(PPVolumeMain)) SetActive(PPVolumeMain, false);
    SetActive(PPVolumeNightVision, true);
  } else {
    // The main volume returns just when nothing else has replaced it. If night vision ends while
    // the scope is up, the scope stays and main waits for the next EnableMainPP().
    if (!IsActive(PPVolumeScope) && !IsActive(PPVolumeHeadless)) SetActive(PPVolumeMain, true);
    SetActive(PPVolumeNightVision, false);
  }
}

// Turns the volumes off without setting allPP_OFF, so a later enable call can bring one back.
void PostProcessingManager::DisableAllPP() {
  SetActive(PPVolumeMain, false);
  SetActive(PPVolumeScope, false);
  SetActive(PPVolumeHeadless, false);
  SetActive(PPVolumeHeadHit, false);
  SetActive(PPVolumeNightVision, false);
}

// --- main volume values ------------------------------------------------------------

void PostProcessingManager::SetExposure(float value) {
  if (mainPPVolume) mainPPVolume->colorAdjustments.postExposure = value;
}

void PostProcessingManager::SetContrast(float value) {
  if (mainPPVolume) mainPPVolume->colorAdjustments.contrast = value;
}

void PostProcessingManager::SetMainColorSaturation(float value) {
  if (mainPPVolume) mainPPVolume->colorAdjustments.saturation = value;
}

void PostProcessingManager::SetMainHueShift(float value) {
  if (mainPPVolume) mainPPVolume->colorAdjustments.hueShift = value;
}

// The switch and the intensity are separate: an intensity set while the effect is inactive is
// stored but does not show.
void PostProcessingManager::EnableMainChromaticAberation(bool enable) {
  if (mainPPVolume) mainPPVolume->chromaticAberration.active = enable;
}

void PostProcessingManager::SetMainChromaticAberationIntensity(float value) {
  if (mainPPVolume) mainPPVolume->chromaticAberration.intensity = value;
}

void PostProcessingManager::EnableMainMotionBlur(bool enable) {
  if (mainPPVolume) mainPPVolume->motionBlur.active = enable;
}

void PostProcessingManager::SetMainMotionBlur(float value) {
  if (mainPPVolume) mainPPVolume->motionBlur.intensity = value;
}

// Runs from the given level back to the default stored by Awake(): with a default of 0, a level of
// 2 passes 1 on its way. The callback checks its Ref because the component may be gone before the
// tween ends.
void PostProcessingManager::SetExposureFrom(float exposureLevel, float time) {
  platform::Ref<PostProcessingManager> self(this);
  platform::Tween::Value(gameObject(), exposureLevel, postExposureDefault, time).setOnUpdate([self](float v) {
    if (self) self->SetExposure(v);
  });
}

void PostProcessingManager::SetContrastFrom(float contrastLevel, float time) {
  platform::Ref<PostProcessingManager> self(this);
  platform::Tween::Value(gameObject(), contrastLevel, postContrastDefault, time).setOnUpdate([self](float v) {
    if (self) self->SetContrast(v);
  });
}

void PostProcessingManager::SetMainHueShiftFrom(float fromValue, float toValue, float time) {
  platform::Ref<PostProcessingManager> self(this);
  platform::Tween::Value(gameObject(), fromValue, toValue, time).setOnUpdate([self](float v) {
    if (self) self->SetMainHueShift(v);
  });
}

// Does not switch the effect on, so the caller enables it first.
void PostProcessingManager::SetChromaticAberationFrom(float fromValue, float toValue, float time) {
  platform::Ref<PostProcessingManager> self(this);
  platform::Tween::Value(gameObject(), fromValue, toValue, time)
      .setOnUpdate([self](float v) {
        if (self) self->SetMainChromaticAberationIntensity(v);
      })
      .setOnComplete([self, toValue] {
        // A fade down to 0 ends by switching the effect off. The test uses the requested end
        // value, which is exact, and not the last tweened one.
        if (self && toValue == 0) self->EnableMainChromaticAberation(false);
      });
}

void PostProcessingManager::SetPauseColors(bool isPaused, bool isNightTime) {
  // A pause gives -0.5 at night and -1.3 by day. These are absolute levels and not offsets from
  // the default, and on resuming isNightTime has no effect.
  SetExposure(isPaused ? (isNightTime ? -0.5f : -1.3f) : postExposureDefault);
}

// --- render pipeline ------------------------------------------------------------------

void PostProcessingManager::SetRenderScale(float value) { urpAsset().renderScale = value; }
// Takes effect through the shared pipeline settings, so it applies whichever volume is active.
void PostProcessingManager::SetShadowDistance(float value) { urpAsset().shadowDistance = value; }
float PostProcessingManager::GetRenderScale() const { return urpAsset().renderScale; }
float PostProcessingManager::GetShadowDistance() const { return urpAsset().shadowDistance; }

}  // namespace game
