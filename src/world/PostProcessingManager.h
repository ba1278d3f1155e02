// PostProcessingManager: the five post-processing volumes of the game scene
// (main, scope, headless black-and-white, head hit, night vision), the main
// volume's colour adjustments, aberration and blur, the camera looks' tweens,
// the render pipeline's scale and shadow distance, and the frame rate. It sits
// on the object "0A_PPmanager".
#pragma once
#include "platform/core/Component.h"

namespace platform {
class GameObject;
class PostProcessVolume;
struct RenderPipelineSettings;
}  // namespace platform

namespace game {

class PostProcessingManager : public platform::Component {
  HC_COMPONENT(PostProcessingManager, platform::Component)
 public:
  static inline bool isLowQualityMode = false;

  platform::Ref<platform::GameObject> PPVolumeMain;
  platform::Ref<platform::GameObject> PPVolumeScope;
  platform::Ref<platform::GameObject> PPVolumeHeadless;
  platform::Ref<platform::GameObject> PPVolumeHeadHit;
  platform::Ref<platform::GameObject> PPVolumeNightVision;
  bool FPSLock30 = false;  // development: 30 frames per second inside the editing tool
  bool allPP_OFF = false;  // keeps main, scope and night vision from being switched on
  platform::Ref<platform::PostProcessVolume> mainPPVolume;
  float postExposureDefault = 0.2f;
  float postContrastDefault = 31;

  // The engine has one render pipeline; this is it.
  static platform::RenderPipelineSettings& urpAsset();

  void EnableMainPP();
  void EnableScopePP();
  void EnableMainBlackWhite();
  void EnableNightVision(bool enable);
  void DisableAllPP();

  void SetExposure(float value);
  void SetContrast(float value);
  void SetMainColorSaturation(float value);
  void SetMainHueShift(float value);
  void EnableMainChromaticAberation(bool enable);
  void SetMainChromaticAberationIntensity(float value);
  void EnableMainMotionBlur(bool enable);
  void SetMainMotionBlur(float value);
  // Tweens in scaled time.
  void SetExposureFrom(float exposureLevel, float time);
  void SetContrastFrom(float contrastLevel, float time);
  void SetMainHueShiftFrom(float fromValue, float toValue, float time);
  void SetChromaticAberationFrom(float fromValue, float toValue, float time);
  float GetDefaultExposure() const { return postExposureDefault; }
  float GetDefaultContrast() const { return postContrastDefault; }
  void SetPauseColors(bool isPaused, bool isNightTime);

  void SetRenderScale(float value);
  void SetShadowDistance(float value);
  float GetRenderScale() const;
  float GetShadowDistance() const;

  void Awake() override;
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<PostProcessingManager>& t);

 private:
  platform::Routine InitializeDelay(float delay);
  static bool IsActive(const platform::Ref<platform::GameObject>& volume);
  static void SetActive(const platform::Ref<platform::GameObject>& volume, bool active);
};

}  // namespace game
