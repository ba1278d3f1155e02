// Area volumes: a building (`IndoorEnvironment`) or an outdoor zone
// (`OutdoorEnableTriggers`) whose robots and objects are awake only while the
// player's torso is inside. A building also switches its lamps and the day and
// night cycle's indoor lighting. `OutsideObjectsDisabler` hides the outside
// world from inside a vehicle. `EnvironmentParticles` marks an area's particles.
#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace game {

class AI_MainControl;

// What both area volumes share: the robots, the start-up sequence and the
// player torso's entry and exit.
class AreaTrigger : public platform::Component {
  HC_COMPONENT(AreaTrigger, platform::Component)
 public:
  std::vector<platform::Ref<AI_MainControl>> aiRobots;
  bool isPlayerIn = false;

  // A collider of the player's torso: a hit collider named "ColliderTorso" whose
  // body is on the player's layer.
  static bool IsPlayerTorso(platform::Collider& other);

  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 protected:
  // The area's lamps and objects on or off.
  virtual void SetAreaActive(bool active) = 0;
  virtual void PlayerEntered() {}
  virtual void PlayerLeft() {}
  // Whether waking a robot tagged "NeutralTag" gives it its senses back.
  virtual bool WakesNeutralSenses() const = 0;
  // Robots on or off; a pending sleep is cancelled either way.
  void SwitchRobots(bool active);
  // Senses off, back to idle, and asleep 20 s of real time later.
  void ResetRobots();

 private:
  platform::Routine RobotsOffDelay(float delay);
  platform::Routine PlayerInsideCheck(float delay);
  platform::Routine ColliderEnableDelay(float delay);
};

class IndoorEnvironment : public AreaTrigger {
  HC_COMPONENT(IndoorEnvironment, AreaTrigger)
 public:
  std::vector<platform::Ref<platform::GameObject>> indoorLights;
  bool isPitchBlack = false;
  std::vector<platform::Ref<platform::GameObject>> childOBjects;

  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 protected:
  void SetAreaActive(bool active) override;
  void PlayerEntered() override;
  void PlayerLeft() override;
  bool WakesNeutralSenses() const override { return false; }
};

class OutdoorEnableTriggers : public AreaTrigger {
  HC_COMPONENT(OutdoorEnableTriggers, AreaTrigger)
 public:
  std::vector<platform::Ref<platform::GameObject>> areaObjects;

  void Fields(platform::FieldVisitor& v) override;

 protected:
  void SetAreaActive(bool active) override;
  bool WakesNeutralSenses() const override { return true; }
};

class OutsideObjectsDisabler : public platform::Component {
  HC_COMPONENT(OutsideObjectsDisabler, platform::Component)
 public:
  std::vector<platform::Ref<platform::Collider>> outsideColliders;
  std::vector<platform::Ref<platform::GameObject>> outsideObjects;

  void EnableColliders(bool enable);
  void EnableAllColliders() { EnableColliders(true); }
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  static bool IsPlayerTorso(platform::Collider& other);
};

// Marks an area's particle system; the cycle plays and stops them.
class EnvironmentParticles : public platform::Component {
  HC_COMPONENT(EnvironmentParticles, platform::Component)
};

}  // namespace game
