// AI_SensingAbility: a robot's senses on its "AI_Senses" child: sight of the
// closest visible enemy, awareness of being hit, hearing of noise tags and a
// one-time call to nearby allies. It only pushes targets and alerts into the
// brain of its parent.
#pragma once
#include <string>
#include "enemies/AiTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform { class Transform; }

namespace game {

class SoundBroadcastNotify;
class AI_MainControl;
class AI_Animations;
class HumanoidDamageSys;
class LifeSys;

class AI_SensingAbility : public platform::Component {
  HC_COMPONENT(AI_SensingAbility, platform::Component)
  using AI_State = game::AI_State;
  using SoundAlert = game::SoundAlert;
  static constexpr float kTickSeconds = 0.4f;
  static constexpr float kAllyCallDelay = 4;

  bool enableVision = true;
  bool enableHearing = true;
  bool senseInsideVehicles = true;
  float rearSensingDist = 1;
  bool enableHitSensor = true;
  bool enableBroadcastToAllies = true;
  bool enableBroadcastReceive = true;
  float broadcastRadius = 40;
  float minorAlertTimeout = 20;
  float heavyAlertTimeout = 30;
  float majorAlertTimeout = 60;

  float updateTimer = 0;
  // The hit count already answered by the hit sensor.
  int attackHitCounter = 0;
  float alertTimeoutCounter = 0;
  platform::Ref<SoundBroadcastNotify> previousSoundTag;
  bool isBroadcastToAlliesTriggered = false;

  platform::Ref<AI_MainControl> ai_agent;
  platform::Ref<AI_Animations> ai_anim;
  platform::Ref<HumanoidDamageSys> damageSys;
  platform::Ref<LifeSys> lifeSystem;

  void Awake() override;
  void LateUpdate() override;
  void SoundSenseReciever(SoundBroadcastNotify& soundTag);
  void BroadcastTargetReceiver(platform::Transform* target);
  // Hit since the hit sensors were last reset: the animation driver counts every hit.
  bool IsHitNotReset() const;
  // The side tag of the robot (its parent object).
  std::string GetBodyTag() const;
  // The closest enemy this robot sees, other than its current target; rear
  // sensing pursues an enemy close behind on the way. Null when none.
  platform::Transform* FindClosestVisibleEnemy();
  void RequestAllyCall(float delay);

  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

 private:
  void SightStep();
  void HitStep();
  platform::Routine AllyCallDelay(float delay);
};

}  // namespace game
