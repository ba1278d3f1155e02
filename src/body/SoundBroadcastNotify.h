// SoundBroadcastNotify: a noise tag. Every 0.5 s it tells the senses of every
// robot within its radius, other than the sender's side, until it expires.
#pragma once
#include <string>
#include <vector>
#include "enemies/AI_SensingAbility.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "state/GameVocabulary.h"

namespace game {

class SoundBroadcastNotify : public platform::Component {
  HC_COMPONENT(SoundBroadcastNotify, platform::Component)
  static constexpr float kBroadcastInterval = 0.5f;

  AI_SensingAbility::SoundAlert alertType = AI_SensingAbility::SoundAlert::None;
  float soundRadius = 5;
  float expireTimeSec = 3;
  float remainingTime = 100;
  std::string senderTag = tag::Untagged;
  float updateTimer = 0;
  float expireTimeCounter = 0;
  std::vector<platform::Ref<platform::GameObject>> aiSensesFound;

  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void Broadcast();
  bool searched_ = false;
  double age_ = 0;
  double sinceBroadcast_ = 0;
};

}  // namespace game
