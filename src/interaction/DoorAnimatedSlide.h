// Sliding doors: they open for any body that walks up, lock and unlock at their
// control panel, and a trap door shuts the player in until listed robots are
// dead. Robots walk through locked doors; the player is stopped by a lock.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Animation;
class AudioSource;
class Collider;
}  // namespace platform

namespace game {

class LifeSys;
class ObjectTypeScript;

// The robots whose death unlocks a trap door; an empty list is no trap.
struct DoorUnlockConditionAIDeath {
  std::string name = "Condition 1";
  std::vector<platform::Ref<LifeSys>> aiLives;
  bool isAllConditionsMet = false;

  // All listed robots destroyed or dead (latched once true).
  bool IsConditionMet();
  bool HasCondition() const { return !aiLives.empty(); }
  void Fields(platform::FieldVisitor& v);
};

class DoorAnimatedSlide : public platform::Component {
  HC_COMPONENT(DoorAnimatedSlide, platform::Component)

  std::string openAnimation = "SlideDoor_Open";
  std::string closeAnimation = "SlideDoor_Close";
  std::string lockedSound, panelButtonSound, openSound, closeSound;
  platform::Ref<platform::GameObject> redIndicatorIN, redIndicatorOUT, renIndicatorConsole;
  platform::Ref<platform::GameObject> greenIndicatorIN, greenIndicatorOUT, greenIndicatorConsole;
  platform::Ref<ObjectTypeScript> controlPanel;
  bool isOpen = false;
  bool isLocked = false;
  bool isAnimating = false;
  DoorUnlockConditionAIDeath doorUnlockCondition;

  void LockDoor(bool lockDoor, bool noAnimation);
  void OpenDoor(bool lockCheck);
  void CloseDoor(bool lockCheck);
  void ForceClose();
  void KeepOpen(bool enable);
  void LockPlayerInside(bool isInside);
  bool LockConditionGood() { return doorUnlockCondition.IsConditionMet(); }
  // End events of the open and close clips.
  void AnimSetAsOpen();
  void AnimSetAsClose();

  void Awake() override;
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<DoorAnimatedSlide>& t);

  platform::Routine DelayedClose(float seconds);
  platform::Routine TrapCheck(float seconds);
  platform::Routine DelayedLockedSound(float seconds);

 private:
  void playClip(const std::string& clip);
  void playSound(const std::string& sound);
  void cancelPending();
  platform::Ref<platform::Animation> anim_;
  platform::Ref<platform::AudioSource> audio_;
  std::vector<platform::RoutineHandle> pending_;
};

// The volume in front of the door: any body's torso opens it (a robot's even when locked).
class DoorAutoTrigger : public platform::Component {
  HC_COMPONENT(DoorAutoTrigger, platform::Component)
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

// The volume inside the room: the player's torso entering traps or frees the player.
class DoorInsideTrigger : public platform::Component {
  HC_COMPONENT(DoorInsideTrigger, platform::Component)
  void OnTriggerEnter(platform::Collider& other) override;
};

// The scene's door list and its save entry (one "True"/"False" per door, in order).
class DoorsStateSave : public platform::Component {
  HC_COMPONENT(DoorsStateSave, platform::Component)
  std::vector<platform::Ref<DoorAnimatedSlide>> slideDoors;
  static inline platform::Ref<DoorsStateSave> instance;

  // The record as saved: positions without a door write "False".
  std::string BuildRecord() const;
  void SaveStates();
  void LoadStates();

  void Awake() override;
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
  platform::Routine LoadDelay(float seconds);
};

}  // namespace game
