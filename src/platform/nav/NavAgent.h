// A character steered over the navigation mesh: destination, path status,
// speed with acceleration and arrival braking to rest at the stopping
// distance, rotation toward the walking direction, warp and direct moves.
// The navigation module advances every agent once per frame.
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/nav/NavMesh.h"

namespace platform {

class NavWorld;

class NavAgent : public Component {
  HC_COMPONENT(NavAgent, Component)

  float speed = 3.5f;            // m/s
  float angularSpeed = 120.0f;   // degrees/s
  float acceleration = 8.0f;     // m/s^2, also the braking rate
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  bool updateRotation = true;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  bool isOnNavMesh() const;
  // False when the agent is off the mesh or no mesh point lies near `target`.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  void ResetPath();
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const { return pathStatus_; }
  float remainingDistance() const { return remaining_; }
  // Stopped agents brake to rest and keep their path.
  bool isStopped() const { return stopped_; }
  void setStopped(bool s) { stopped_ = s; }
  Vector3 velocity() const;
  // Puts the agent at the nearest mesh point to `position`; clears the path.
  bool Warp(Vector3 position);
  // Moves by `offset` along the mesh surface, keeping the path.
  void Move(Vector3 offset);

 private:
  friend class NavWorld;
  void place();                   // joins the crowd at the transform's position
  void leave();
  void preStep();
  void postStep(float dt);
  bool requestPath(Vector3 target, bool force);
  void updateRemaining();

  int slot_ = -1;
  bool stopped_ = false;
  bool wantsPath_ = false;        // a destination was accepted and not reset
  Vector3 destination_;
  Vector3 lastWritten_;
  NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
  float remaining_ = 0;
};

}  // namespace platform
