// What the player's two mini-marker spheres (object markers and stun timers)
// do alike: the camera a marker is drawn with, the screen placement of a
// marker widget, the re-collection of everything inside the sphere, and the
// clearing on entering or leaving a vehicle and while looking through a scope.
#pragma once
#include <cstdint>
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class Camera;
class Component;
class GameObject;
class SphereCollider;
}

namespace game {

class OSD_toggleButtons;
class ZK_PlayerControls;

namespace minimarker {

// What both spheres find at start: the player's controller on the parent, the
// HUD manager, their own sphere and its authored radius.
struct Neighbours {
  platform::Ref<ZK_PlayerControls> playerControl;
  platform::Ref<OSD_toggleButtons> screenUI;
  platform::Ref<platform::SphereCollider> sCollider;
  float colliderRadius = 0;
  bool drivingReset = false;  // the markers were cleared for the current drive
  uint64_t recollectTween = 0;
  void Find(platform::Component& sphereOwner);
  // Shrinks the sphere to nothing and, after `delay` s of scaled time, back to
  // its radius, so everything inside enters anew.
  void Recollect(platform::GameObject& owner, float delay);
};

// The vehicle camera while driving, else the main camera.
platform::Camera* ActiveCamera(const ZK_PlayerControls* pc, const OSD_toggleButtons* hud);
// Shows the widget at the world point's place on the HUD canvas when the point
// is in front of the camera; hides it when behind.
void Place(platform::GameObject& widget, platform::Vector3 world, const platform::Camera* cam,
           const OSD_toggleButtons* hud);
// Whether every marker is to be cleared this frame: the first frame of
// driving, the first after it, and every frame through a scope.
bool ClearThisFrame(const ZK_PlayerControls* pc, bool& drivingReset);
// Hides and destroys a marker widget.
void Drop(platform::GameObject* widget);

}  // namespace minimarker
}  // namespace game
