// Save points: trigger volumes that save the game once when the player's
// torso walks out of them, and the manager that records which are used.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace game {

class SaveGamePoint : public platform::Component {
  HC_COMPONENT(SaveGamePoint, platform::Component)
 public:
  bool isUsed = false;

  // Only the player's torso leaving the volume uses the point; entering does nothing.
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  static bool IsPlayerTorso(platform::Collider& other);
  // Record the point as used, save, and go.
  void UseSavePoint();
};

class SavePointManager : public platform::Component {
  HC_COMPONENT(SavePointManager, platform::Component)
 public:
  std::vector<platform::Ref<SaveGamePoint>> savaPoints;

  void SaveAllSavePoints();
  void LoadAllSavePoints();
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
