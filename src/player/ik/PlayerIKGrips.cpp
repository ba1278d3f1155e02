// PlayerIKMechanics: the heavy gun's grips by stance, the prone root tilt and
// the timed pauses of the feet and hands.
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "player/ground/GroundSlopeDetection.h"
#include "player/ZK_PlayerControls.h"
#include "player/ik/PlayerIKMechanics.h"

namespace game {

using namespace platform;

namespace ik {

// The first matching stance wins, so the order counts: crouching without aiming, then prone,
// airborne, moving and firing. Crouching while aiming falls through to the later cases.
GripPose HeavyGunGripPose(const GripStance& s) {
  if (s.crouching && !s.aiming) return {{0.067f, 0, 0.263f}, {}, 8};
  if (s.proning) {
    // Firing uses rate 20 against 8, so the prone grip reaches its firing position faster than it
    // settles back.
    if (s.aiming)
      return s.firing ? GripPose{{-0.08f, 0.507f, -0.18f}, {}, 20} : GripPose{{0.04f, 0.507f, -0.103f}, {}, 8};
    if (s.crawling) return {{0.046f, 0.637f, -0.045f}, {3.846f, -11, 175.628f}, 8};
    return {{0.264f, 0.078f, 0.016f}, {}, 8};
  }
  if (!s.grounded) return {{0.2f, 0.2f, 0}, {0, 0, 16}, 8};
  // A speed of exactly 1 still counts as standing. Moving is tested before firing, so firing on
  // the move keeps this pose.
  if (s.moveSpeed > 1) return {{0.07f, 0.2f, 0}, {0, 0, 16}, 8};
  if (s.firing) return {{-0.07f, 0, -0.07f}, {}, 20};
  // Standing still uses a zero offset, which brings the hand parents back to their local origin.
  return {{}, {}, 8};
}

}  // namespace ik

bool PlayerIKMechanics::controlsEnabled() const {
  ZK_PlayerControls* pc = playerControls.get();
  return pc && pc->enabled();
}

void PlayerIKMechanics::HeavyGunPositionUpdates(Transform* weapon) {
  // A paused right hand holds both hand parents, and the stored targets keep their last values.
  if (!controlsEnabled() || pauseRightHandIK) return;
  ZK_PlayerControls& pc = *playerControls;
  ik::GripStance s;
  s.crouching = pc.isCrouching;
  s.aiming = pc.isAiming;
  s.proning = pc.isProning;
  s.firing = pc.isWeaponFiring;
  s.crawling = pc.proneCrawlState;
  s.grounded = pc.isPlayerGrounded;
  s.moveSpeed = pc.GetCharMoveSpeed();
  ik::GripPose pose = ik::HeavyGunGripPose(s);
  // Stored because PauseLeftHandIK reads these targets later; the blend below works from pose
  // itself.
  heavyGunPosLerp = pose.position;
  heavyGunRotLerp = pose.euler;
  float dt = Time::deltaTime();
  // At rate 8 and a frame of 0.02 seconds f is 0.16, so each frame covers 16% of the way that is
  // left.
  float f = ik::Rate(pose.rate, dt);
  Quaternion goal = Quaternion::Euler(pose.euler);
  for (Transform* p : {heavyGunLeftHandParent.get(), heavyGunRightHandParent.get()}) {
    if (!p) continue;
    p->setLocalPosition(Vector3::Lerp(p->localPosition(), pose.position, f));
    p->setLocalRotation(Quaternion::Slerp(p->localRotation(), goal, pose.rate * dt));
  }
  // Has to follow the loop: the weapon's own rotation replaces the one just blended for the left
  // parent.
  if (Transform* left = heavyGunLeftHandParent.get(); left && weapon) left->setLocalRotation(weapon->localRotation());
}

void PlayerIKMechanics::PauseLeftHandIK(bool pauseIK) {
  // setHand reads this flag and holds the left hand's constraint at weight 0 while it is set.
  pauseLeftHandIK = pauseIK;
  float dt = Time::deltaTime();
  // The free left hand's grip drops out of the way.
  heavyGunPosLerp.y = heavyGunRotLerp.y - 0.5f;
  if (Transform* left = heavyGunLeftHandParent.get())
    left->setLocalPosition(Vector3::Lerp(left->localPosition(), heavyGunPosLerp, ik::Rate(20, dt)));
  // The tilt is taken from the stance's target without keeping it, so a state
  // held without a heavy gun (no fresh targets each frame) does not wind it up.
  Vector3 tilted = heavyGunRotLerp + Vector3{20, 0, 0};
  if (Transform* right = heavyGunRightHandParent.get())
    right->setLocalRotation(Quaternion::Slerp(right->localRotation(), Quaternion::Euler(tilted), dt * 8));
}

// ---- prone root tilt ----

float PlayerIKMechanics::RootAngleTargetUpdate() {
  if (!controlsEnabled()) return 0;
  GroundSlopeDetection* ground = GetComponent<GroundSlopeDetection>();
  // Without the ground component, the layers that Start stored are used.
  int layers = ground ? ground->slopeLayers : groundLayers;
  Transform& t = transform();
  Vector3 down = -t.up();
  // The rays start half a unit up, so ground slightly above the body's origin is still met from
  // above.
  Vector3 lift{0, 0.5f, 0};
  RaycastHit back, front;
  // The two rays start a third of a unit behind and ahead of the body, two thirds apart in all.
  bool gotBack = Physics::Raycast(t.position() - t.forward() / 3.0f + lift, down, back, 10, layers,
                                  QueryTriggerInteraction::Ignore);
  bool gotFront = Physics::Raycast(t.position() + t.forward() / 3.0f + lift, down, front, 10, layers,
                                   QueryTriggerInteraction::Ignore);
  // A slope needs both points; with one missing the root goes back to level.
  if (!gotBack || !gotFront) {
    ResetRootTargetYPos();
    rootSlopeAngle = 0;
    return 0;
  }
  float h = front.point.y - back.point.y;
  SetRootTargetYPos(h);
  // Positive when the front is higher. The distance is taken between the hit points, not along the
  // flat: a rise of 0.1 over 0.67 gives about 8.5 degrees.
  rootSlopeAngle = std::atan2(h, Vector3::Distance(back.point, front.point)) * Mathf::Rad2Deg;
  bool steep = std::fabs(rootSlopeAngle) > 1;
  // Level ground writes false here and so ends a pause set by another caller, which has to set it
  // again to keep it.
  pauseLeftHandIK = steep;
  pauseRightHandIK = steep;
  // The caller gets the height times 1.2, while the root target above took the plain height.
  return h * 1.2f;
}

void PlayerIKMechanics::SetRootTargetYPos(float yLocalPosition) {
  // The height below is set at once; the smooth start comes from this weight, which is raised at
  // rate 8 until it reaches 0.99.
  if (AimConstraint* c = constraintRootAngle.get(); c && c->weight() < 0.99f)
    c->setWeight(ik::Approach(c->weight(), 1, ik::Rate(8, Time::deltaTime())));
  if (Transform* t = rootAngleTarget.get()) {
    Vector3 p = t->localPosition();
    p.y = yLocalPosition;
    t->setLocalPosition(p);
  }
}

void PlayerIKMechanics::ResetRootTargetYPos() {
  if (Transform* t = rootAngleTarget.get()) {
    Vector3 p = t->localPosition();
    p.y = 0;
    t->setLocalPosition(p);
  }
  // The weight drops in one step, unlike its gradual rise in SetRootTargetYPos.
  if (AimConstraint* c = constraintRootAngle.get()) c->setWeight(0);
}

// ---- pauses ----

void PlayerIKMechanics::PauseFootIK(float duration) {
  // A new pause replaces the running one; otherwise the older tween's end would switch the feet
  // back on too early.
  if (footPauseTween_) Tween::Cancel(footPauseTween_);
  // FootPlacement reads this and sets the leg weights to 0 until the tween ends.
  enableFootIk = false;
  Ref<PlayerIKMechanics> self(this);
  footPauseTween_ = Tween::Value(gameObject(), 0, 1, duration)
                        .setIgnoreTimeScale(true)
                        .setOnComplete([self] {
                          if (PlayerIKMechanics* me = self.get()) {
                            me->enableFootIk = true;
                            // 0 means no pause is running, so the next call does not cancel a
                            // finished tween.
                            me->footPauseTween_ = 0;
                          }
                        })
                        .id();
}

void PlayerIKMechanics::PauseHandIK(float duration) {
  // One handle shared by both callbacks.
  auto self = std::make_shared<Ref<PlayerIKMechanics>>(this);
  // No id is kept, so overlapping pauses run side by side. When the shorter one clears the flags,
  // the longer one's next update sets them again.
  Tween::Value(gameObject(), 0, 1, duration)
      .setIgnoreTimeScale(true)
      .setOnUpdate([self](float) {
        // Set on each update because RootAngleTargetUpdate and the animator hooks write the same
        // flags.
        if (PlayerIKMechanics* me = self->get()) me->pauseLeftHandIK = me->pauseRightHandIK = true;
      })
      .setOnComplete([self] {
        if (PlayerIKMechanics* me = self->get()) me->pauseLeftHandIK = me->pauseRightHandIK = false;
      });
}

}  // namespace game
