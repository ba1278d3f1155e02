// LandMineRandomizer: a level tool that scatters mines over the ground in a
// square around itself, replacing the ones it placed before.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class LandMineRandomizer : public platform::Component {
  HC_COMPONENT(LandMineRandomizer, platform::Component)

  std::string landminePrefab;  // template
  float placementLimitRadius = 40;
  int numOfMines = 20;
  float minSpacing = 5;  // not used: mines may lie close together
  float underGroundYvalue = 0.2f;
  std::vector<platform::Ref<platform::GameObject>> landmines;

  void Fields(platform::FieldVisitor& v) override;

  void RandomizeMinePlacements();
  void RemoveAll();
  float GetYposByRaycast(float x, float z) const;
};

}  // namespace game
