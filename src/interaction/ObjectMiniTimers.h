// ObjectMiniTimers: on a child of the player, a sphere trigger that puts a
// small countdown with a face over every electric stun effect in range.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Ref.h"
#include "interaction/MiniMarkerSphere.h"

namespace game {

class SpBulletElectroStun;

class ObjectMiniTimers : public MiniMarkerSphere {
  HC_COMPONENT(ObjectMiniTimers, MiniMarkerSphere)

  struct MiniTimerStunBullet : MarkerWidget {
    platform::Ref<SpBulletElectroStun> stunBullet;
    float animTextTimer = 0;  // 0 to 1: where in the face's cycle
  };

  std::vector<MiniTimerStunBullet> timerMarkerList;
  int markerCount = 0;

  // The countdown and face for `remaining` seconds at `t` of the cycle.
  static std::string TimerText(float remaining, float t);
  static std::string Spinner(float t);
  static std::string SleepingFace(float t);
  static std::string WakingFace(float t);

  void ClearAllMarkers() override;

  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<ObjectMiniTimers>& t);
};

}  // namespace game
