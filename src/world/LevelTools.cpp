/*
 * Draws hologram lines between marker points, measures the distance between two points and moves a
 * player to a chosen point, while two further components only hold a value. The components work
 * apart from each other; the lines and the teleport share just PointAt, whose null result makes
 * them skip the work. For the lines, Awake prepares the material and Start hands it to each line
 * it creates, so Awake has to come first.
 */
#include "world/LevelTools.h"

#include "interaction/MaterialsCollection.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"

namespace game {

HC_REGISTER_COMPONENT(TesseractLines)
HC_REGISTER_COMPONENT(AToolDistanceMeasure)
HC_REGISTER_COMPONENT(AToolTeleportToArea)
HC_REGISTER_COMPONENT(RendererChecker)
HC_REGISTER_COMPONENT(FakeGravityController)

namespace {
// The point at `index`, or null when the list has no such point.
platform::Transform* PointAt(const std::vector<platform::Ref<platform::Transform>>& points, int index) {
  // The negative test has to precede the cast, since -1 as size_t would become a huge index.
  if (index < 0 || index >= static_cast<int>(points.size())) return nullptr;
  return points[static_cast<size_t>(index)].get();
}
}  // namespace

// --- hologram lines ---------------------------------------------------------------

void TesseractLines::Fields(platform::FieldVisitor& v) {
  v("innerPositions", innerPositions);
  v("outerPositions", outerPositions);
}

void TesseractLines::Awake() {
  // The collection is static, so once one tesseract has found it the others skip the search.
  if (!materialCollection) materialCollection = MaterialsCollection::Find();
  if (!materialCollection) return;
  if (platform::Material* fill = MaterialsCollection::Resolve(materialCollection->outlineFillMaterial)) {
    // ownMaterial_ owns the copy and lineMaterial only refers to it, so the copy must live as long
    // as the lines use it.
    ownMaterial_ = fill->Instantiate();
    lineMaterial = ownMaterial_.get();
  }
}

// Drawn once from where the points are now; a tesseract short of points draws
// the lines it has points for.
void TesseractLines::Start() {
  // One line joins inner 0 to outer 0, then a chain runs through outer 0, 1, 2 and 3 without
  // closing. With one inner and two outer points, only the first two lines appear.
  const std::pair<platform::Transform*, platform::Transform*> lines[] = {
      {PointAt(innerPositions, 0), PointAt(outerPositions, 0)},
      {PointAt(outerPositions, 0), PointAt(outerPositions, 1)},
      {PointAt(outerPositions, 1), PointAt(outerPositions, 2)},
      {PointAt(outerPositions, 2), PointAt(outerPositions, 3)},
  };
  for (const auto& [from, to] : lines)
    if (from && to) CreateLine(from->position(), to->position());
}

void TesseractLines::CreateLine(platform::Vector3 start, platform::Vector3 end) {
  platform::GameObject& line = platform::GameObject::Create("Line");
  line.transform().SetParent(&transform(), false);
  line.setLayer(kHologramLayer);
  line.transform().setPosition(start);
  auto* renderer = line.AddComponent<platform::LineRenderer>();
  renderer->setSharedMaterial(lineMaterial.get());
  renderer->startWidth = 20;
  renderer->endWidth = 20;
  renderer->SetPositions({start, end});
}

// --- measure and teleport -------------------------------------------------------------

void AToolDistanceMeasure::Fields(platform::FieldVisitor& v) {
  v("position1", position1);
  v("position2", position2);
}

float AToolDistanceMeasure::GetDistance() const {
  // Two points at the same place also give 0, so callers cannot tell that from a missing point.
  if (!position1 || !position2) return 0;
  return platform::Vector3::Distance(position1->position(), position2->position());
}

void AToolTeleportToArea::Register(platform::TypeBuilder<AToolTeleportToArea>& t) {
  t.handler("GotoArea", &AToolTeleportToArea::GotoArea);
}

void AToolTeleportToArea::Fields(platform::FieldVisitor& v) {
  v("player", player);
  v("areaPositions", areaPositions);
}

void AToolTeleportToArea::GotoArea(int gotoIndex) {
  platform::Transform* target = PointAt(areaPositions, gotoIndex);
  if (!player || !target) return;
  platform::Transform& root = player->root();
  // Copied before the move, because a target parented under the player's root would shift along
  // with it.
  const platform::Vector3 to = target->position();
  root.setPosition(to);
  // The body gets the same destination as the transform, so physics does not hold on to the old
  // place. Only a body on the root itself is looked for.
  if (auto* body = root.gameObject().GetComponent<platform::Rigidbody>()) body->MovePosition(to);
}

// --- flags ------------------------------------------------------------------------------

void RendererChecker::Fields(platform::FieldVisitor& v) { v("isVisible", isVisible); }

void FakeGravityController::Fields(platform::FieldVisitor& v) { v("gravity", gravity); }

}  // namespace game
