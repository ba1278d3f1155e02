// Collider base and the box, sphere, capsule and convex shapes.
#include "platform/physics/Collider.h"

#include <nlohmann/json.hpp>
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/LoadResult.h"
#include "platform/data/internal/JsonFields.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Connects collider components to the physics world: enabling adds a collider, disabling or
// destroying removes it, and a changed setting asks for its shape to be rebuilt. The concrete
// kinds only describe themselves through shapeDesc, while the Bullet side sits in ColliderImpl.
// Bounds and closest points are worked out from that live shape and fall back to simple answers
// when there is none. The mesh kind can also fill its points from a JSON asset.
HC_REGISTER_COMPONENT(Collider)
HC_REGISTER_COMPONENT(BoxCollider)
HC_REGISTER_COMPONENT(SphereCollider)
HC_REGISTER_COMPONENT(CapsuleCollider)
HC_REGISTER_COMPONENT(MeshCollider)

Collider::Collider() = default;

// At shutdown the engine or its physics module can be gone before the collider, so both are
// checked before the world is asked to let go of it.
Collider::~Collider() {
  if (impl_ && Engine::hasCurrent())
    if (auto* w = Engine::current().module<PhysicsWorld>()) w->removeCollider(*this);
}

void Collider::setIsTrigger(bool t) {
  if (t == isTrigger_) return;
  isTrigger_ = t;
  shapeChanged();
}

// Without an impl there is no shape to rebuild; the new values simply wait in the fields that
// shapeDesc reads.
void Collider::shapeChanged() {
  if (impl_) PhysicsWorld::current().colliderShapeChanged(*this);
}

void Collider::OnEnable() { PhysicsWorld::current().addCollider(*this); }
void Collider::OnDisable() { PhysicsWorld::current().removeCollider(*this); }

// A collider with an impl answers from it, even when the answer is no body. Otherwise the search
// starts at its own object and climbs the parents, so the nearest body wins.
Rigidbody* Collider::attachedRigidbody() const {
  if (impl_ && impl_->body) return impl_->body->owner;
  if (impl_) return nullptr;
  for (const GameObject* g = &gameObject(); g; g = g->parentObject())
    if (Rigidbody* rb = g->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  if (!impl_ || !impl_->shape) return {transform().position(), Vector3::zero()};
  btVector3 lo, hi;
  impl_->shape->getAabb(detail::ShapeWorldTransform(*impl_), lo, hi);
  // Centre and half extents: corners at 1 and 3 on an axis give 2 and 1.
  return {detail::FromBt((lo + hi) * 0.5f), detail::FromBt((hi - lo) * 0.5f)};
}

Vector3 Collider::ClosestPoint(Vector3 p) const {
  if (!impl_ || !impl_->shape) return p;
  btVector3 bp = detail::ToBt(p);
  float d = detail::SignedDistance(*impl_, bp);
  // A point inside or on the surface is its own answer.
  if (d <= 0) return p;
  // Walk towards the centre until the surface is reached (shapes are convex).
  Vector3 c = detail::FromBt(detail::ShapeWorldTransform(*impl_).getOrigin());
  Vector3 dir = (c - p).normalized();
  // Each step is as long as the distance still left. For a sphere of radius 1 and a point 3 from
  // its centre, the first step of 2 lands on the surface. The loop ends within 1e-4 of it or after
  // 16 steps.
  for (int i = 0; i < 16 && d > 1e-4f; ++i) {
    p += dir * d;
    d = detail::SignedDistance(*impl_, detail::ToBt(p));
    if (d < 0) break;
  }
  return p;
}

void Collider::Fields(FieldVisitor& v) { v("isTrigger", isTrigger_); }

ShapeDesc BoxCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}
void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("center", center_);
  v("size", size_);
}

ShapeDesc SphereCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}
void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("center", center_);
  v("radius", radius_);
}

ShapeDesc CapsuleCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.axis = direction_;
  return d;
}
void CapsuleCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("center", center_);
  v("radius", radius_);
  v("height", height_);
  v("direction", direction_);
}

ShapeDesc MeshCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Convex;
  // Points at the member without copying it, so the description must not outlive this collider.
  d.points = &points_;
  return d;
}

void MeshCollider::Awake() {
  // Points that are already present win over the named asset, which is then not read.
  if (!mesh_.empty() && points_.empty()) setMesh(mesh_);
}

bool MeshCollider::setMesh(const std::string& name) {
  // The name is stored before it is checked, so it stays set even when loading fails.
  mesh_ = name;
  // Names are plain asset names, never paths.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
    Log::Error("MeshCollider: bad mesh name \"" + name + "\"");
    return false;
  }
  std::string path = Application::assetsPath() + "/physics/" + name + ".json";
  std::vector<Vector3> pts;
  try {
    nlohmann::json j = data::ParseJson(data::ReadFileText(path), path);
    // Fills a local list first, so a file that breaks off halfway leaves the current points
    // untouched. A missing key or a wrong type throws and ends up in the handlers below.
    for (const auto& p : j.at("points")) pts.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
  } catch (const LoadError& e) {
    Log::Error(std::string("MeshCollider: ") + e.what());
    return false;
  } catch (const std::exception& e) {
    Log::Error("MeshCollider: " + path + ": " + e.what());
    return false;
  }
  setPoints(std::move(pts));
  return true;
}

void MeshCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("mesh", mesh_);
  v("points", points_);
}

}  // namespace platform
