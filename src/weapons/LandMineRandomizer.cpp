// LandMineRandomizer: the mines it placed are the ones it removes (instances
// keep the template's name, so names cannot tell them apart).
#include "weapons/LandMineRandomizer.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Physics.h"

namespace game {

using namespace platform;

// Scatters mine instances around this object and remembers them for removal.
// RandomizeMinePlacements first clears the previous batch, then draws a position, takes its height
// from a downward ray and records each instance in landmines, the list RemoveAll works from.
HC_REGISTER_COMPONENT(LandMineRandomizer)

namespace {
constexpr float kRayStartAbove = 30;
constexpr float kRayLength = 100;
}  // namespace

void LandMineRandomizer::RemoveAll() {
  // Mines already destroyed leave empty references, which are skipped.
  for (auto& m : landmines)
    if (GameObject* mine = m.get()) Destroy(*mine);
  landmines.clear();
}

float LandMineRandomizer::GetYposByRaycast(float x, float z) const {
  RaycastHit hit;
  // From a height of 10 the ray runs from 40 down to -60; ground at 12 gives 12 - 0.2 = 11.8. A
  // miss returns this object's own height, without sinking.
  Vector3 from(x, transform().position().y + kRayStartAbove, z);
  if (Physics::Raycast(from, Vector3::down(), hit, kRayLength)) return hit.point.y - underGroundYvalue;
  return transform().position().y;
}

void LandMineRandomizer::RandomizeMinePlacements() {
  RemoveAll();
  Vector3 centre = transform().position();
  const float r = placementLimitRadius;
  for (int i = 0; i < numOfMines; ++i) {
    float x = centre.x + Random::Range(-r, r);
    float z = centre.z + Random::Range(-r, r);
    Vector3 at(x, GetYposByRaycast(x, z), z);
    GameObject* mine = InstantiateTemplate(landminePrefab, at, transform().rotation(), &transform());
    // A failed instantiation is not retried, so fewer than numOfMines may result.
    if (mine) landmines.emplace_back(mine);
  }
}

void LandMineRandomizer::Fields(FieldVisitor& v) {
  v("landminePrefab", landminePrefab);
  v("placementLimitRadius", placementLimitRadius);
  v("numOfMines", numOfMines);
  v("minSpacing", minSpacing);
  v("underGroundYvalue", underGroundYvalue);
  v("landmines", landmines);
}

}  // namespace game
