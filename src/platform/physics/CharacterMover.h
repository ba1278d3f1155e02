// CharacterMover: an upright capsule moved by code rather than by forces. Move
// slides along what it meets, climbs slopes up to the slope limit and steps up to
// the step offset, keeping the skin width away from surfaces. Other casts and
// triggers see the capsule while collisions are detected.
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class CharacterMover : public Collider {
  HC_COMPONENT(CharacterMover, Collider)

  // Returns what the move touched (CollisionFlags bits).
  int Move(Vector3 motion);
  // Move at a speed for the current delta time, with gravity handled by the caller.
  int SimpleMove(Vector3 speed);

  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }
  Vector3 velocity() const { return velocity_; }

  Vector3 center() const { return center_; }
  void setCenter(Vector3 c) { center_ = c; shapeChanged(); }
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; shapeChanged(); }
  // The height as set. Below 2 x radius the shape is a sphere of the radius
  // around the centre (the radius is never cut to fit the height).
  float height() const { return height_; }
  void setHeight(float h) { height_ = h; shapeChanged(); }
  float slopeLimit() const { return slopeLimit_; }
  void setSlopeLimit(float d) { slopeLimit_ = d; }
  float stepOffset() const { return stepOffset_; }
  void setStepOffset(float s) { stepOffset_ = s; }
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float s) { skinWidth_ = s; }
  float minMoveDistance() const { return minMoveDistance_; }
  void setMinMoveDistance(float d) { minMoveDistance_ = d; }
  bool detectCollisions() const { return detectCollisions_; }
  void setDetectCollisions(bool d);

  ShapeDesc shapeDesc() const override;
  void Fields(FieldVisitor& v) override;

 private:
  float shapeHeight() const;  // the height the shape has: at least 2 x radius
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2;
  float slopeLimit_ = 45;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  bool detectCollisions_ = true;
  bool grounded_ = false;
  int flags_ = 0;
  Vector3 velocity_;
};

}  // namespace platform
