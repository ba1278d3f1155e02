// AI_Animations: the robots' animation component. Here: the hit reactions it
// receives by message and the hit counter the senses compare against.
#pragma once
#include "platform/core/Component.h"

namespace game {

class AI_Animations : public platform::Component {
  HC_COMPONENT(AI_Animations, platform::Component)
  int attackHitCounter = 0;
  int lastHitPart = 0;

  void HitBodyPartsAnimRoutine(int hitPartCode);
  void HitPushBackAnim();
  void BodyGroundHitAnimRoutine(int hitPartCode);
  // Get-up states of the robot's animator after a knock-down.
  void GetUpFlatFront();
  void GetUpFlatBack();
  void ClearAnimations();
  static void Register(platform::TypeBuilder<AI_Animations>& t);
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
