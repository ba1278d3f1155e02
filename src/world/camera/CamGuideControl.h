// CamGuideControl: the orbit camera's look target, a child of the player. After
// each frame it stands upright, damps its height, follows the torso while the
// body lies as a ragdoll or rides the walker, drops under the scope, slides
// aside while the info display is open, and lowers itself and widens the view
// under a low roof.
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace game {

class CameraPPManager;
class PlayerStatsManager;
class ZK_PlayerControls;

class CamGuideControl : public platform::Component {
  HC_COMPONENT(CamGuideControl, platform::Component)
 public:
  static constexpr float kLowRoofFov = 60, kOpenFov = 40;
  static constexpr float kHeadRoom = 1.5f;  // a roof closer than this above the cast start is low

  platform::Ref<platform::Transform> torsoBone;
  bool keepUpright = false;
  bool heightDamping = false;
  float heightDampingMltp = 8;
  bool raycastHeadRoom = false;
  bool followTorso = false;
  float torsoBoneHeight = 0;
  platform::Vector3 defaultLocalPos;
  platform::Vector3 lowRoofLocalPos{0, -0.5f, 0};
  float yPosDammped = 0;
  platform::Ref<platform::Transform> rootTransform;
  platform::Ref<ZK_PlayerControls> playerControls;
  platform::Ref<PlayerStatsManager> playerStatsMan;

  void SmoothMoveFrom(platform::Vector3 fromPosition);
  bool IsTorsoGrounded() const;
  bool RaycastCheckHeadRoomTooLow() const;

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  bool IsInfoDisplayOn() const;
  CameraPPManager* hub() const;
};

}  // namespace game
