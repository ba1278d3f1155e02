// Small components for level designers: hologram lines between marker points,
// a distance measure, a teleport to named area points, a visibility flag and a
// gravity setting. Nothing in the game calls them; designers bind them to
// buttons or read them in the scene.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace platform {
class Material;
class Transform;
}  // namespace platform

namespace game {

class MaterialsCollection;

class TesseractLines : public platform::Component {
  HC_COMPONENT(TesseractLines, platform::Component)
 public:
  static constexpr int kHologramLayer = 23;
  static inline platform::Ref<MaterialsCollection> materialCollection;

  std::vector<platform::Ref<platform::Transform>> innerPositions;
  std::vector<platform::Ref<platform::Transform>> outerPositions;
  platform::Ref<platform::Material> lineMaterial;  // this tesseract's own copy

  void CreateLine(platform::Vector3 start, platform::Vector3 end);
  void Awake() override;
  void Start() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  std::unique_ptr<platform::Material> ownMaterial_;
};

class AToolDistanceMeasure : public platform::Component {
  HC_COMPONENT(AToolDistanceMeasure, platform::Component)
 public:
  platform::Ref<platform::Transform> position1;
  platform::Ref<platform::Transform> position2;

  float GetDistance() const;  // 0 while a point is missing
  void Fields(platform::FieldVisitor& v) override;
};

class AToolTeleportToArea : public platform::Component {
  HC_COMPONENT(AToolTeleportToArea, platform::Component)
 public:
  platform::Ref<platform::Transform> player;
  std::vector<platform::Ref<platform::Transform>> areaPositions;

  // Moves the player's root, and its rigid body, to the area point; an index
  // without a point is ignored.
  void GotoArea(int gotoIndex);
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<AToolTeleportToArea>& t);
};

class RendererChecker : public platform::Component {
  HC_COMPONENT(RendererChecker, platform::Component)
 public:
  bool isVisible = false;

  void OnBecameVisible() override { isVisible = true; }
  void OnBecameInvisible() override { isVisible = false; }
  void Fields(platform::FieldVisitor& v) override;
};

class FakeGravityController : public platform::Component {
  HC_COMPONENT(FakeGravityController, platform::Component)
 public:
  float gravity = 1;

  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
