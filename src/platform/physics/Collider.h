// Colliders: the shapes of an object for physics. A collider moves with the
// nearest rigid body on its object or above it; without one it is static and
// follows its transform. Triggers report overlaps instead of colliding.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

namespace detail {
struct ColliderImpl;
}
class Rigidbody;

// A collider's shape in its own transform's space, before scaling.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Convex } kind = Kind::Box;
  Vector3 center;
  Vector3 size{1, 1, 1};  // box
  float radius = 0.5f;    // sphere, capsule
  float height = 2;       // capsule, whole length
  int axis = 1;           // capsule: 0 x, 1 y, 2 z
  const std::vector<Vector3>* points = nullptr;  // convex
  bool upright = false;   // ignores the transform's rotation (the character mover)
};

class Collider : public Component {
  HC_COMPONENT(Collider, Component)
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool t);
  Bounds bounds() const;  // world-space box around the shape
  Rigidbody* attachedRigidbody() const;
  Vector3 ClosestPoint(Vector3 p) const;

  virtual ShapeDesc shapeDesc() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

  detail::ColliderImpl* impl() const { return impl_.get(); }
  std::unique_ptr<detail::ColliderImpl>& implSlot() { return impl_; }

 protected:
  // Size, centre or radius changed: the world rebuilds the shape at once.
  void shapeChanged();
  bool isTrigger_ = false;

 private:
  std::unique_ptr<detail::ColliderImpl> impl_;
};

class BoxCollider : public Collider {
  HC_COMPONENT(BoxCollider, Collider)
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c) { center_ = c; shapeChanged(); }
  Vector3 size() const { return size_; }
  void setSize(Vector3 s) { size_ = s; shapeChanged(); }
  ShapeDesc shapeDesc() const override;
  void Fields(FieldVisitor& v) override;

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
  HC_COMPONENT(SphereCollider, Collider)
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c) { center_ = c; shapeChanged(); }
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; shapeChanged(); }
  ShapeDesc shapeDesc() const override;
  void Fields(FieldVisitor& v) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  HC_COMPONENT(CapsuleCollider, Collider)
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c) { center_ = c; shapeChanged(); }
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; shapeChanged(); }
  float height() const { return height_; }
  void setHeight(float h) { height_ = h; shapeChanged(); }
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void setDirection(int d) { direction_ = d; shapeChanged(); }
  ShapeDesc shapeDesc() const override;
  void Fields(FieldVisitor& v) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// A convex hull of points, given in the scene or by name from assets/physics/<mesh>.json
// ({"points": [[x, y, z], ...]}).
class MeshCollider : public Collider {
  HC_COMPONENT(MeshCollider, Collider)
  const std::vector<Vector3>& points() const { return points_; }
  void setPoints(std::vector<Vector3> p) { points_ = std::move(p); shapeChanged(); }
  const std::string& mesh() const { return mesh_; }
  // Loads the named point set; false (and an error logged) when it cannot.
  bool setMesh(const std::string& name);
  ShapeDesc shapeDesc() const override;
  void Awake() override;
  void Fields(FieldVisitor& v) override;

 private:
  std::string mesh_;
  std::vector<Vector3> points_;
};

}  // namespace platform
