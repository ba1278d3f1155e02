// Free-look orbit rig: three orbits (top, middle, bottom) around a follow
// target, blended by a vertical axis (0 bottom .. 1 top) and turned by a
// horizontal axis in world degrees. After every LateUpdate it places its own
// object and the camera it drives, looking at the look-at target, and gives
// that camera the rig's lens.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {

class FieldVisitor;

struct OrbitRigOrbit {
  float height = 0;          // above the follow target
  float radius = 1;          // horizontal distance from it
  float verticalDamping = 0; // seconds to catch up with vertical target moves
  float depthDamping = 0;    // seconds to catch up along the view direction
  void Fields(FieldVisitor& v);
};

struct OrbitAxis {
  float value = 0;
  float inputAxisValue = 0;  // written by the input each frame
  float maxSpeed = 0;        // value units per second at full input
  void Fields(FieldVisitor& v);
};

struct OrbitRecentering {
  bool enabled = false;
  float waitTime = 1;         // seconds without horizontal input before recentring
  float recenteringTime = 2;  // seconds to swing round to the target's heading
  void Fields(FieldVisitor& v);
};

struct OrbitLens {
  float fieldOfView = 40;
  float nearClipPlane = 0.1f;
  float farClipPlane = 5000;
  void Fields(FieldVisitor& v);
};

class OrbitRig : public Component {
  HC_COMPONENT(OrbitRig, Component)

  Ref<Transform> follow;
  Ref<Transform> lookAt;    // the follow target when unset
  Ref<GameObject> camera;   // placed with the rig's pose and lens; the main camera when unset
  OrbitRigOrbit topRig{4.5f, 1.75f};
  OrbitRigOrbit middleRig{2.5f, 3.0f};
  OrbitRigOrbit bottomRig{0.4f, 1.3f};
  OrbitAxis xAxis{0, 0, 300};   // degrees, wraps to [-180, 180]
  OrbitAxis yAxis{0.5f, 0, 2};  // clamped to [0, 1]
  OrbitRecentering recenterToTargetHeading;
  OrbitLens lens;

  // 0 top, 1 middle, 2 bottom.
  OrbitRigOrbit& orbit(int i) { return i <= 0 ? topRig : (i == 1 ? middleRig : bottomRig); }
  // Height and radius (and damping) at the current vertical axis value.
  OrbitRigOrbit blendedOrbit() const;
  // Next placement snaps to the target, with no damping.
  void SnapNextPlacement() { placed_ = false; }

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Advances the axes and places the camera; the camera module calls it.
  void Place(float dt);

 private:
  Vector3 tracked_;        // damped follow position
  bool placed_ = false;
  float sinceInput_ = 0;   // seconds since the horizontal input was last non-zero
};

}  // namespace platform
