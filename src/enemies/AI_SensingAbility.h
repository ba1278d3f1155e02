// AI_SensingAbility: a robot's senses on its "AI_Senses" child. This holds the
// hearing of noise tags; sight, hit alerts and ally calls come with the brain.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class SoundBroadcastNotify;
class AI_MainControl;
class AI_Animations;
class LifeSys;

class AI_SensingAbility : public platform::Component {
  HC_COMPONENT(AI_SensingAbility, platform::Component)
  enum class SoundAlert { None = 0, MinorSound = 1, HeavySound = 2, MajorAlert = 3 };

  bool enableHearing = true;
  // The hit count already answered by the hit sensor.
  int attackHitCounter = 0;
  platform::Ref<SoundBroadcastNotify> previousSoundTag;
  platform::Ref<AI_MainControl> ai_agent;
  platform::Ref<AI_Animations> ai_anim;
  platform::Ref<LifeSys> lifeSystem;

  void Awake() override;
  void SoundSenseReciever(SoundBroadcastNotify& soundTag);
  // Hit since the hit sensors were last reset: the animation driver counts every hit.
  bool IsHitNotReset() const;
  // The side tag of the robot (its parent object).
  std::string GetBodyTag() const;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
