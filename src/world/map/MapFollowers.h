// The small helpers of the map views: an object kept above a target, the
// minimap view turned along the rendering camera's heading, robot map markers
// shown while their robot is alert, a rotation held on chosen axes, and the
// horizon camera's interface tag.
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace platform {
class Camera;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AI_MainControl;
class ZK_PlayerControls;

class MiniMapFollow : public platform::Component {
  HC_COMPONENT(MiniMapFollow, platform::Component)
 public:
  platform::Ref<platform::Transform> objectTofollow;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

class MirrorCamRotation : public platform::Component {
  HC_COMPONENT(MirrorCamRotation, platform::Component)
 public:
  platform::Ref<platform::Transform> followPos;
  platform::Ref<ZK_PlayerControls> playerControls;
  platform::Ref<platform::Camera> mainCamera, vehicleCamera;
  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

class MapMarkerLookTop : public platform::Component {
  HC_COMPONENT(MapMarkerLookTop, platform::Component)
 public:
  static constexpr float kWarmUp = 2;
  platform::Ref<platform::Transform> followPosition;
  platform::Ref<platform::SpriteRenderer> sprite;
  platform::Ref<AI_MainControl> aiMainControl;
  float updateTimer = 0;
  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

class LockLocalRotation : public platform::Component {
  HC_COMPONENT(LockLocalRotation, platform::Component)
 public:
  platform::Vector3 lockRotation;
  bool lockX = false, lockY = false, lockZ = false;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
};

class HorizonCamUI : public platform::Component {
  HC_COMPONENT(HorizonCamUI, platform::Component)
};

}  // namespace game
