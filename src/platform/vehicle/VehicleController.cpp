// Raycast vehicle over the physics layer's chassis body. The Bullet vehicle is
// (re)built whenever the chassis body or the set of wheels changes, and fed
// the inputs before every physics step.
#include "platform/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include "platform/core/Fields.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleSystem.h"
#include "platform/vehicle/VehicleWheel.h"

namespace platform {

HC_REGISTER_COMPONENT(VehicleController)

namespace {
constexpr float kTwoPi = 6.28318531f;

// Wheel rays see everything the chassis collides with, except the vehicle itself and triggers.
struct WheelRaycaster : btVehicleRaycaster {
  // Both pointers are filled in by BeforePhysicsStep when it builds the vehicle, before a ray is
  // cast.
  btCollisionWorld* world = nullptr;
  const detail::BodyImpl* self = nullptr;

  // Returning null tells Bullet that the wheel touches nothing. On a hit, the fraction runs from 0
  // at `from` to 1 at `to`.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      const detail::BodyImpl* self;
      Callback(const btVector3& a, const btVector3& b, const detail::BodyImpl* s)
          : ClosestRayResultCallback(a, b), self(s) {}
      // Replaces Bullet's own group and mask test, so only the tags and the project's layer matrix
      // decide. Objects without a tag are ignored.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = static_cast<const detail::ObjectTag*>(o->getUserPointer());
        if (!tag || tag->body == self) return false;
        if (tag->collider && (tag->collider->trigger || tag->collider->body == self)) return false;
        // The collider's layer takes precedence; the body's layer serves when the tag has no
        // collider.
        const int layer = tag->collider ? tag->collider->layer : tag->body->layer;
        return ProjectSettings::current().layersCollide(self->layer, layer);
      }
    } cb(from, to, self);
    world->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }
};
}  // namespace

// Bullet state kept out of the header. The vehicle holds a plain pointer to the raycaster, so it
// is declared after it and destroyed before it.
struct VehicleController::Impl {
  btDiscreteDynamicsWorld* world = nullptr;
  btRigidBody* chassis = nullptr;
  WheelRaycaster raycaster;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<Ref<VehicleWheel>> built;
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>()) {}
VehicleController::~VehicleController() { release(); }

// The finite test comes first because std::clamp lets NaN through. An infinite input therefore
// becomes 0, not full lock; the other setters work the same way.
void VehicleController::setSteerInput(float v) { steer_ = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0; }
void VehicleController::setThrottleInput(float v) { throttle_ = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0; }
void VehicleController::setBrakeInput(float v) { brake_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0; }
void VehicleController::setHandbrakeInput(float v) { handbrake_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0; }

void VehicleController::Fields(FieldVisitor& v) {
  v("maxSteerAngle", maxSteerAngle);
  v("maxMotorForce", maxMotorForce);
  v("maxBrakeForce", maxBrakeForce);
  v("maxHandbrakeForce", maxHandbrakeForce);
  v("topSpeed", topSpeed);
  v("hardImpactSpeed", hardImpactSpeed);
  v("dragSpeed", dragSpeed);
  v("minImpactSpeed", minImpactSpeed);
  v("paused", paused);
  v("engineRunning", engineRunning);
  v("impacts", impacts);
}

void VehicleController::OnEnable() {
  if (VehicleSystem* s = VehicleSystem::current()) s->add(*this);
}

void VehicleController::OnDisable() {
  if (VehicleSystem* s = VehicleSystem::current()) s->remove(*this);
  release();
}

// The world keeps a plain pointer to the vehicle, so it must be taken out before it is freed. A
// repeated call finds no vehicle and just clears the same state again.
void VehicleController::release() {
  if (impl_->vehicle && impl_->world) impl_->world->removeVehicle(impl_->vehicle.get());
  impl_->vehicle.reset();
  impl_->chassis = nullptr;
  impl_->world = nullptr;
  impl_->built.clear();
  // No vehicle is left to update the contact flags, so they are cleared here and
  // groundedWheelCount() drops to 0.
  for (auto& w : wheels_)
    if (w) w->grounded_ = false;
}

float VehicleController::speed() const {
  const Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return 0;
  // Only motion along the forward axis counts, and 3.6 turns m/s into km/h: 10 m/s backwards gives
  // -36.
  return Vector3::Dot(rb->velocity(), transform().forward()) * 3.6f;
}

int VehicleController::groundedWheelCount() const {
  return static_cast<int>(std::count_if(wheels_.begin(), wheels_.end(),
                                        [](const Ref<VehicleWheel>& w) { return w && w->isGrounded(); }));
}

// Gathers the wheels, rebuilds the Bullet vehicle if the body or the wheels differ from the last
// build, then feeds it settings and inputs. The wheel list is collected anew each step, so
// enabling, disabling, adding or removing a wheel shows up as a difference from `built`.
void VehicleController::BeforePhysicsStep() {
  wheels_.clear();
  for (VehicleWheel* w : GetComponentsInChildren<VehicleWheel>())
    if (w->enabled()) wheels_.emplace_back(w);
  Rigidbody* rb = GetComponent<Rigidbody>();
  detail::BodyImpl* bi = rb && rb->isActiveAndEnabled() ? rb->impl() : nullptr;
  btRigidBody* body = bi && bi->inWorld ? bi->body.get() : nullptr;
  // Without a body in the world or an enabled wheel there is nothing to drive, and a vehicle left
  // from earlier steps must go.
  if (!body || wheels_.empty()) {
    release();
    return;
  }
  Impl& m = *impl_;
  // btRaycastVehicle can add wheels but not remove them, so a changed list needs a new vehicle.
  if (body != m.chassis || wheels_ != m.built) {
    // Must come before the assignments below, since it resets the world and chassis pointers.
    release();
    m.world = &PhysicsWorld::current().impl().world;
    m.chassis = body;
    m.raycaster.world = m.world;
    m.raycaster.self = bi;
    m.vehicle = std::make_unique<btRaycastVehicle>(m.tuning, body, &m.raycaster);
    // Axis indices for right, up and forward: x, y and z.
    m.vehicle->setCoordinateSystem(0, 1, 2);
    // Wheels are added in list order, so index i means the same wheel in Bullet and in wheels_.
    // The mount is left at zero because the loop below sets it before the step; the suspension
    // points down and the axle along -x.
    for (auto& w : wheels_)
      m.vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), w->suspensionRestLength,
                          w->radius(), m.tuning, w->steers);
    m.world->addVehicle(m.vehicle.get());
    m.built = wheels_;
  }

  // Wheel mounts in the chassis body's frame (the body sits at the centre of mass).
  const Transform& root = transform();
  // Only position and rotation are undone, not scale, so the mounts keep world-sized distances.
  const Quaternion inv = Quaternion::Inverse(root.rotation());
  const bool drive = engineRunning && !paused;
  const float fwd = speed();
  // The limit holds per direction: above topSpeed going forward, negative throttle still gives
  // force and slows the vehicle.
  const bool overTop = (throttle_ > 0 && fwd >= topSpeed) || (throttle_ < 0 && -fwd >= topSpeed);
  const int drivenCount = static_cast<int>(std::count_if(
      wheels_.begin(), wheels_.end(), [](const Ref<VehicleWheel>& w) { return w->driven; }));
  // The force is shared: half throttle at 6000 N over two driven wheels gives 1500 N each. Testing
  // drivenCount also avoids a division by zero.
  const float engineForce = drive && !overTop && drivenCount ? throttle_ * maxMotorForce / drivenCount : 0;
  const float steerRad = paused ? 0 : steer_ * maxSteerAngle * Mathf::Deg2Rad;
  // Settings are copied at every step, so edits to a wheel take effect without a rebuild. Negative
  // values are raised to 0.
  for (int i = 0; i < static_cast<int>(wheels_.size()); ++i) {
    VehicleWheel& w = *wheels_[i];
    btWheelInfo& info = m.vehicle->getWheelInfo(i);
    const Vector3 local = inv * (w.transform().position() - root.position()) - bi->comLocal;
    info.m_chassisConnectionPointCS = detail::ToBt(local);
    info.m_wheelsRadius = w.radius();
    info.m_suspensionRestLength1 = std::max(0.0f, w.suspensionRestLength);
    // Bullet wants this one in centimetres: a rest length of 0.3 allows 30 of travel, the whole
    // length.
    info.m_maxSuspensionTravelCm = std::max(0.0f, w.suspensionRestLength) * 100.0f;
    info.m_suspensionStiffness = std::max(0.0f, w.suspensionStiffness);
    info.m_wheelsDampingCompression = std::max(0.0f, w.suspensionDamping);
    info.m_wheelsDampingRelaxation = std::max(0.0f, w.suspensionDamping);
    info.m_maxSuspensionForce = std::max(0.0f, w.maxSuspensionForce);
    info.m_frictionSlip = std::max(0.0f, w.frictionSlip);
    info.m_rollInfluence = 0.1f;  // keeps hard cornering from rolling the body over
    info.m_bIsFrontWheel = w.steers;
    m.vehicle->setSteeringValue(w.steers ? steerRad : 0, i);
    m.vehicle->applyEngineForce(w.driven ? engineForce : 0, i);
    float brake = paused ? maxBrakeForce : brake_ * maxBrakeForce;
    // The stronger brake wins rather than the sum: half brake (75) with full handbrake (300) gives
    // 300 at the default limits.
    if (w.handbrake) brake = std::max(brake, handbrake_ * maxHandbrakeForce);
    m.vehicle->setBrake(brake, i);
  }
  // Bullet lets a resting body sleep, and a sleeping chassis would not respond to the new input.
  if (engineForce != 0 || steer_ != 0) body->activate(true);
}

// Copies Bullet's results back to the wheels. It walks `built`, the list whose order matches the
// vehicle's wheel indices.
void VehicleController::AfterPhysicsStep(float dt) {
  if (!impl_->vehicle) return;
  for (int i = 0; i < static_cast<int>(impl_->built.size()); ++i) {
    VehicleWheel* w = impl_->built[i].get();
    // A wheel can disappear between the build and this call.
    if (!w) continue;
    const btWheelInfo& info = impl_->vehicle->getWheelInfo(i);
    w->grounded_ = info.m_raycastInfo.m_isInContact;
    // Bullet's angle keeps growing as the wheel rolls, so it is wrapped into one turn.
    w->rotation_ = Mathf::Repeat(info.m_rotation, kTwoPi);
    // Radians per step become turns per minute: 0.2 rad in 0.02 s is 10 rad/s, about 95.5 rpm. A
    // zero dt gives 0 instead of a division by zero.
    w->rpm_ = dt > 0 ? info.m_deltaRotation / dt * 60.0f / kTwoPi : 0;
  }
}

// Ids count up from 1 and are not handed out again after a removal, so 0 can stand for no
// listener.
int VehicleController::AddImpactListener(ImpactListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void VehicleController::RemoveImpactListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                   listeners_.end());
}

void VehicleController::raise(VehicleImpact kind, Vector3 at) {
  // Because the copy is walked, a listener removed by an earlier one in the same pass still gets
  // this event, and one added during it waits for the next.
  auto copy = listeners_;  // a listener may remove itself
  for (auto& l : copy) l.second(kind, at);
}

void VehicleController::OnCollisionEnter(const Collision& c) {
  if (!impacts || c.contacts.empty()) return;
  const Vector3 n = c.contacts.front().normal;
  // Speed along the first contact's normal, whichever way that points. At the default limits 0.3
  // raises nothing, 3 is soft and 6 is hard.
  const float closing = std::abs(Vector3::Dot(c.relativeVelocity, n));
  if (closing < minImpactSpeed) return;
  raise(closing >= hardImpactSpeed ? VehicleImpact::Hard : VehicleImpact::Soft, c.contacts.front().point);
}

void VehicleController::OnCollisionStay(const Collision& c) {
  if (!impacts || c.contacts.empty()) return;
  const Vector3 n = c.contacts.front().normal;
  // Taking away the part along the normal leaves the sliding: (3, -4, 0) against a normal of (0,
  // 1, 0) leaves (3, 0, 0), so 3 m/s counts as a drag by default. The event is raised again at
  // each call that reaches the limit.
  const Vector3 sliding = c.relativeVelocity - n * Vector3::Dot(c.relativeVelocity, n);
  if (sliding.magnitude() >= dragSpeed) raise(VehicleImpact::Drag, c.contacts.front().point);
}

}  // namespace platform
