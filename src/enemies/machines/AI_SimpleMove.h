// AI_SimpleMove: a brainless scripted figure that wakes at a set hour of the
// world clock, walks along its animation for a fixed time and stops. Its motion
// comes from the animator; this only starts it and voices the clips' events.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

namespace game {

class AI_SimpleMove : public platform::Component {
  HC_COMPONENT(AI_SimpleMove, platform::Component)

  float walkDuration = 140;
  platform::Ref<platform::AudioSource> audioSourceMain;
  std::string startSound;
  std::string footstepSound;
  std::vector<std::string> mechanicalSounds;
  float timeOfdayWakeup = 5;
  float timeOfdayLimit = 6;
  bool hasTriggered = false;

  static void Register(platform::TypeBuilder<AI_SimpleMove>& t);
  void Awake() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  void PlayFootstepSound();
  void PlayVocalStartSound();
  void PauseAnimator();
  void PlayMechanicalSound(int index);

  platform::Routine StartAnimationSequence(float delay);
  platform::Routine StartSoundSequence(float delay);

 private:
  void play(const std::string& clip, float volume);
  platform::Ref<platform::Animator> anim_;
};

}  // namespace game
