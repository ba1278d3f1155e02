// Value types of the physics layer: hits, contacts, collisions, bounds, and the
// option enums that rigid bodies, colliders and queries take.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Bit flags; scene data stores the combined int.
enum RigidbodyConstraints : int {
  ConstraintsNone = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

// What a character move touched.
enum CollisionFlags : int { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;
  Rigidbody* rigidbody() const;  // the body the collider belongs to, if any
  Transform* transform() const;  // the collider's transform
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points from the other collider towards this one
  float separation = 0;
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// One side's view of a collision: `collider` and `rigidbody` are the other's.
struct Collision {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Vector3 relativeVelocity;  // the other's velocity minus this one's, before the step
  Vector3 impulse;           // total impulse of the contacts in the last step
  std::vector<ContactPoint> contacts;
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace platform
