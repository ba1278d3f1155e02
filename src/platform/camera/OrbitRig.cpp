// Orbit rig placement: axis input, heading recentring, damped tracking and look-at.
#include "platform/camera/OrbitRig.h"

#include <cmath>
#include "platform/camera/CameraRigs.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

namespace platform {

// Turns axis values into a camera pose around a follow target. While enabled, a rig is registered
// with the camera module, which calls Place once per late update. Place advances the axes, blends
// the three orbits by the vertical one, moves a damped copy of the target position, and from it
// derives the pose for the rig's own object and the camera. The damped position and the input
// timer carry over between calls, so the order of steps inside Place matters.
HC_REGISTER_COMPONENT(OrbitRig)

namespace {
// Damping times are how long until 1% of a move remains.
float damped(float delta, float time, float dt) {
  // A time of zero or less means no damping, and this wins even when `dt` is zero.
  if (time <= 0 || dt <= 0) return time <= 0 ? delta : 0;
  // The constant is ln 100, so a step of `time` leaves 1%. Two steps of half that length leave 10%
  // of 10%, the same, so the motion does not depend on the frame rate.
  return delta * (1.0f - std::exp(-4.60517f * dt / time));
}

float wrapDegrees(float a) {
  // Shifting by half a turn centres the range on zero: 190 becomes 370, then 10, then -170.
  a = Mathf::Repeat(a + 180.0f, 360.0f) - 180.0f;
  return a;
}
}  // namespace

void OrbitRigOrbit::Fields(FieldVisitor& v) {
  v("height", height);
  v("radius", radius);
  v("verticalDamping", verticalDamping);
  v("depthDamping", depthDamping);
}

void OrbitAxis::Fields(FieldVisitor& v) {
  v("value", value);
  v("inputAxisValue", inputAxisValue);
  v("maxSpeed", maxSpeed);
}

void OrbitRecentering::Fields(FieldVisitor& v) {
  v("enabled", enabled);
  v("waitTime", waitTime);
  v("recenteringTime", recenteringTime);
}

void OrbitLens::Fields(FieldVisitor& v) {
  v("fieldOfView", fieldOfView);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
}

void OrbitRig::Fields(FieldVisitor& v) {
  v("follow", follow);
  v("lookAt", lookAt);
  v("camera", camera);
  v("topRig", topRig);
  v("middleRig", middleRig);
  v("bottomRig", bottomRig);
  v("xAxis", xAxis);
  v("yAxis", yAxis);
  v("recenterToTargetHeading", recenterToTargetHeading);
  v("lens", lens);
}

void OrbitRig::OnEnable() {
  // Makes a re-enabled rig snap to its target instead of gliding from an outdated position.
  placed_ = false;
  if (Engine::hasCurrent())
    if (auto* rigs = Engine::current().module<CameraRigs>()) rigs->add(*this);
}

void OrbitRig::OnDisable() {
  if (Engine::hasCurrent())
    if (auto* rigs = Engine::current().module<CameraRigs>()) rigs->remove(*this);
}

OrbitRigOrbit OrbitRig::blendedOrbit() const {
  const float y = Mathf::Clamp01(yAxis.value);
  const OrbitRigOrbit& a = y < 0.5f ? bottomRig : middleRig;
  const OrbitRigOrbit& b = y < 0.5f ? middleRig : topRig;
  // Each half of the axis is stretched to 0..1: 0.75 is halfway from middle to top, which with the
  // default orbits gives height 3.5 and radius 2.375. At 0.5 both halves meet in the middle orbit.
  const float t = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
  OrbitRigOrbit o;
  o.height = Mathf::Lerp(a.height, b.height, t);
  o.radius = Mathf::Lerp(a.radius, b.radius, t);
  o.verticalDamping = Mathf::Lerp(a.verticalDamping, b.verticalDamping, t);
  o.depthDamping = Mathf::Lerp(a.depthDamping, b.depthDamping, t);
  return o;
}

void OrbitRig::Place(float dt) {
  Transform* target = follow.get();
  if (!target) return;

  // Axes.
  if (xAxis.inputAxisValue != 0) sinceInput_ = 0;
  else sinceInput_ += dt;
  xAxis.value = wrapDegrees(xAxis.value + xAxis.inputAxisValue * xAxis.maxSpeed * dt);
  yAxis.value = Mathf::Clamp01(yAxis.value + yAxis.inputAxisValue * yAxis.maxSpeed * dt);
  if (recenterToTargetHeading.enabled && sinceInput_ >= recenterToTargetHeading.waitTime) {
    const float heading = target->eulerAngles().y;
    // Takes the shorter way round, so from 170 to -170 the turn is 20 degrees, not -340.
    const float turn = Mathf::DeltaAngle(xAxis.value, heading);
    xAxis.value = wrapDegrees(xAxis.value + damped(turn, recenterToTargetHeading.recenteringTime, dt));
  }

  // Damped tracking of the follow target, in the heading's frame.
  const OrbitRigOrbit o = blendedOrbit();
  const Quaternion heading = Quaternion::Euler(0, xAxis.value, 0);
  const Vector3 goal = target->position();
  if (!placed_) {
    tracked_ = goal;
  } else {
    const Vector3 right = heading * Vector3::right(), fwd = heading * Vector3::forward();
    const Vector3 d = goal - tracked_;
    // The sideways part is applied in full, so only height and depth lag behind the target.
    tracked_ += right * Vector3::Dot(d, right) + Vector3::up() * damped(d.y, o.verticalDamping, dt) +
                fwd * damped(Vector3::Dot(d, fwd), o.depthDamping, dt);
  }
  placed_ = true;

  // Negative z puts the camera behind the tracked point, as seen along the heading.
  const Vector3 pos = tracked_ + heading * Vector3(0, o.height, -o.radius);
  const Transform* look = lookAt ? lookAt.get() : target;
  const Vector3 toLook = look->position() - pos;
  // With camera and look-at point practically coinciding there is no direction to look in, so the
  // heading is used.
  const Quaternion rot = toLook.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(toLook) : heading;
  transform().SetPositionAndRotation(pos, rot);
  GameObject* cam = camera.get();
  if (!cam)
    if (Camera* main = Camera::main()) cam = &main->gameObject();
  if (!cam) return;
  cam->transform().SetPositionAndRotation(pos, rot);
  if (Camera* c = cam->GetComponent<Camera>()) {
    // Written on every placement, so lens values set directly on the camera last only until the
    // next one.
    c->fieldOfView = lens.fieldOfView;
    c->nearClipPlane = lens.nearClipPlane;
    c->farClipPlane = lens.farClipPlane;
  }
}

}  // namespace platform
