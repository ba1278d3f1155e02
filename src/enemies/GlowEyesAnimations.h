// GlowEyesAnimations: a body's glowing eyes show its state of mind by scale
// alone: slits when alert, bars in pursuit, small when focusing, a squint on
// each hit, a flare and fade at death. The limb system hands over the eye
// models of each head it loads or attaches.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"

namespace platform {
class SpringBone;
}

namespace game {

class GlowEyesAnimations : public platform::Component {
  HC_COMPONENT(GlowEyesAnimations, platform::Component)
  enum class EyeState { Normal = 0, Focusing = 1, Allert = 2, Pursuit = 3, Sleep = 4, Hits = 5, Dead = 6 };

  bool isEnabled = false;
  platform::Ref<platform::SpringBone> secondaryMotion;
  std::vector<platform::Ref<platform::GameObject>> otherEmissions;
  std::vector<platform::Ref<platform::GameObject>> eyeModels;
  platform::Vector3 allertEyeScale{0.4f, 1, 1};
  platform::Vector3 pursuitEyeScale{1, 0.4f, 1};
  platform::Vector3 sleepEyeScale{0.5f, 0.3f, 1};
  platform::Vector3 hitsEyeScale{0.13f, 1, 1};
  EyeState _eyeState = EyeState::Normal;
  EyeState _previousEyeState = EyeState::Normal;
  bool isHitOverride = false;

  void Start() override;

  void SetWakeUp();
  void SetNormal();
  void SetAllert();
  void SetPursuit();
  void SetFocusing(float time);
  void SetSleep();
  void SetHits();
  void SetFinalDeath();
  void SetDead(float time);
  void DisableEyes();

  void EnableGlowEyes(const std::vector<platform::Ref<platform::GameObject>>& models);
  void DisablePreviousGlowEyes();
  void InitializeGlowEyes();
  void AddSecondaryMotionExclusions(const std::vector<platform::Ref<platform::GameObject>>& models);
  void ResetSecondaryMotion(float delay);

  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

 private:
  // A plain state change: ignored when off, already in it, dead or squinting.
  bool canChangeTo(EyeState s) const;
  // Tweens the eye models (without "SCREEN" ones unless asked) to a scale;
  // returns how many were tweened.
  int scaleEyes(platform::Vector3 scale, float time, bool withScreens);
  void showEyes(bool show);
  void ReturnToNormal();
  void ReturnToPreviousState();
  platform::Routine FocusingWait(float time);
  platform::Routine HitsWait();
  platform::Routine FinalDeathWait();
  platform::Routine SecondaryMotionReset(float delay);
};

}  // namespace game
