// Small target tests shared by the machines' targeting: whether a hit collider
// is switched on and whether a shooting target still lives.
#pragma once

namespace platform {
class Transform;
}

namespace game {
class A_HitCollissions;
}

namespace game::machines {

// The hit collider and its physics collider are both switched on.
bool HitColliderEnabled(const A_HitCollissions& hit);

// A target with a hit collider lives while that collider is on and its life is
// above 0; one without (a body's root) lives while it is not tagged "DeadTag"; none is dead.
bool IsTargetAlive(const platform::Transform* target);

}  // namespace game::machines
