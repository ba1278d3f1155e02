// PhysicsWorld: the engine module that owns the Bullet world. It steps it in the
// fixed step, keeps bodies and transforms in agreement, and delivers trigger and
// collision calls afterwards to the components of both objects (and of the
// rigid body's object when that is another one).
#pragma once
#include <memory>
#include "platform/core/EngineModule.h"
#include "platform/math/Vector.h"

namespace platform {

class Collider;
class Rigidbody;
class Joint;

namespace detail {
struct WorldImpl;
}

class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& current();

  void onFrameBegin() override;
  void onFixedStep(float dt) override;

  Vector3 gravity() const;
  void setGravity(Vector3 g);
  bool queriesHitTriggers = false;

  // Reads transforms into colliders and bodies; runs at most once per frame
  // unless forced.
  void syncTransforms(bool force = true);

  // Called by the components.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);  // ends its overlaps without exit calls
  void colliderShapeChanged(Collider& c);
  void colliderMoved(Collider& c);   // its transform was written by the engine layer
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  void bodySettingsChanged(Rigidbody& b);
  void addJoint(Joint& j);
  void removeJoint(Joint& j);
  void jointChanged(Joint& j);

  detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace platform
